#pragma once
// The dot product of a difference vector with one quantized eigenvector, each component read
// from a 256-entry codebook through its index byte: plain loops, or AVX2 gathers where the
// processor has them (the kernels of SquaredDistanceKernels.h decide). The sum is taken in 64-bit
// integers, so every kernel gives the same integer in any order.
#include <cstdint>

#include "LatticeManager/VelmoraCharacterRecognizer/SquaredDistanceKernels.h"

namespace velmora {

inline constexpr int kCodebookEntries = 256;

// Σ_j codebook[indices[j]] · d[j] over j < count; codebook holds kCodebookEntries values (int16
// values widened to 32 bits, so that a gather reads whole entries).
std::int64_t CodebookDot(const std::uint8_t* indices, const std::int32_t* codebook, const std::int32_t* d, int count,
                         DistanceKernel kernel = BestDistanceKernel());

}  // namespace velmora
