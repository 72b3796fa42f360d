#include "LatticeManager/VelmoraCharacterRecognizer/CodebookDot.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velmora {

namespace {

std::int64_t PlainDot(const std::uint8_t* indices, const std::int32_t* codebook, const std::int32_t* d, int from,
                      int count) {
    std::int64_t sum = 0;
    for (int j = from; j < count; ++j) sum += std::int64_t{codebook[indices[j]]} * d[j];
    return sum;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) std::int64_t Avx2Dot(const std::uint8_t* indices, const std::int32_t* codebook,
                                                     const std::int32_t* d, int count) {
    __m256i acc = _mm256_setzero_si256();
    int j = 0;
    for (; j + 8 <= count; j += 8) {
        const __m256i at = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices + j)));
        const __m256i entries = _mm256_i32gather_epi32(reinterpret_cast<const int*>(codebook), at, 4);
        const __m256i values = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + j));
        // Signed 32 x 32 -> 64-bit products of the even lanes, then of the odd ones.
        acc = _mm256_add_epi64(acc, _mm256_mul_epi32(entries, values));
        acc = _mm256_add_epi64(acc, _mm256_mul_epi32(_mm256_srli_epi64(entries, 32), _mm256_srli_epi64(values, 32)));
    }
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    return _mm_cvtsi128_si64(half) + _mm_extract_epi64(half, 1) + PlainDot(indices, codebook, d, j, count);
}
#endif

}  // namespace

std::int64_t CodebookDot(const std::uint8_t* indices, const std::int32_t* codebook, const std::int32_t* d, int count,
                         DistanceKernel kernel) {
#if defined(__x86_64__)
    if (kernel == DistanceKernel::Avx2) return Avx2Dot(indices, codebook, d, count);
#endif
    return PlainDot(indices, codebook, d, 0, count);
}

}  // namespace velmora
