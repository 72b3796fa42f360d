#pragma once
// The projection of a difference vector onto an eigenvector stored as codebook indices (one index
// byte per component, the fine dictionary's usual form): Σ_j codebook[indices[j]] · d[j]. Where
// the processor has AVX2 and every |d[j]| fits 16 bits, eight components are gathered and
// multiplied at a time; the integer sum is the plain one either way.
#include <cstdint>

#include "LatticeManager/VelmoraCharacterRecognizer/SquaredDistanceKernels.h"

namespace velmora {

// The codebook entries a vector step reads: every index byte's entry and the one after it.
inline constexpr int kGatheredCodebookLength = 257;

// codebook: at least kGatheredCodebookLength entries (pad with zeros). narrow: every |d[j]| is at
// most 32,767 (otherwise, and without AVX2, the plain loop runs).
std::int64_t CodebookDotProduct(const std::int16_t* codebook, const std::uint8_t* indices, const std::int32_t* d,
                                int count, bool narrow, DistanceKernel kernel = BestDistanceKernel());

}  // namespace velmora
