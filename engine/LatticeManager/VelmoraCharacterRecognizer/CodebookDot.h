#pragma once
// The dot product of a difference vector with one quantized eigenvector, each component read
// from a 256-entry codebook through its index byte. The sum is taken in 64-bit integers, so that
// the four partial sums that keep the loads apart give the same integer as one running sum.
// (Gathering the entries with AVX2 was measured slower than these loads on an EPYC.)
#include <cstdint>

namespace velmora {

inline constexpr int kCodebookEntries = 256;

// Σ_j codebook[indices[j]] · d[j] over j < count; codebook holds kCodebookEntries values (int16
// values widened to 32 bits).
std::int64_t CodebookDot(const std::uint8_t* indices, const std::int32_t* codebook, const std::int32_t* d, int count);

}  // namespace velmora
