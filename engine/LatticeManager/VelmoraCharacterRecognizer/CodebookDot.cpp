/*
 * Sums four products per step in separate accumulators and adds the last count % 4 to the first: a
 * count of 10 takes two steps, then components 8 and 9. A count of 0 gives 0.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/CodebookDot.h"

namespace velmora {

std::int64_t CodebookDot(const std::uint8_t* indices, const std::int32_t* codebook, const std::int32_t* d, int count) {
    std::int64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int j = 0;
    for (; j + 4 <= count; j += 4) {
        s0 += std::int64_t{codebook[indices[j]]} * d[j];
        s1 += std::int64_t{codebook[indices[j + 1]]} * d[j + 1];
        s2 += std::int64_t{codebook[indices[j + 2]]} * d[j + 2];
        s3 += std::int64_t{codebook[indices[j + 3]]} * d[j + 3];
    }
    for (; j < count; ++j) s0 += std::int64_t{codebook[indices[j]]} * d[j];
    return (s0 + s1) + (s2 + s3);
}

}  // namespace velmora
