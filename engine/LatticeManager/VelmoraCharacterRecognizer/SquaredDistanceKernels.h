#pragma once
// Squared Euclidean distances of one target vector to many stored mean rows, in 16-bit integer
// lanes: SSE2 on every x86-64, AVX2 where the processor has it (checked once at run time), plain
// loops elsewhere. Every kernel gives exactly the plain integer sums, because the callers keep
// each difference inside the bounds below.
#include <cstdint>

namespace velmora {

// With every |target[j]| at most this, a difference to a byte (0..255) stays below 2^11 in
// magnitude and a sum over up to 500 components fits 32 bits.
inline constexpr std::int32_t kByteTargetLimit = 2047 - 255;
// The largest difference magnitude the word rows take: two squares still fit one int32 lane.
inline constexpr std::int32_t kWordDifferenceLimit = 32767;

enum class DistanceKernel { Plain, Sse2, Avx2 };

bool KernelAvailable(DistanceKernel kernel);
// The fastest kernel of this processor.
DistanceKernel BestDistanceKernel();

// out[r] = Σ_j (target[j] − rows[r][j])² over j < count (at most 500), for r < rowCount.
void SquaredDistancesToBytes(const std::int16_t* target, int count, const std::uint8_t* const* rows, int rowCount,
                             std::int64_t* out, DistanceKernel kernel = BestDistanceKernel());
// The same for int16 rows; every |target[j] − rows[r][j]| must be at most kWordDifferenceLimit.
void SquaredDistancesToWords(const std::int16_t* target, int count, const std::int16_t* const* rows, int rowCount,
                             std::int64_t* out, DistanceKernel kernel = BestDistanceKernel());

}  // namespace velmora
