/*
 * Projects a difference vector through codebook indices, either with a plain loop or, on x86-64,
 * eight components at a time with AVX2. The public function takes the AVX2 path only if the caller
 * declares the differences narrow and the kernel is Avx2; that path hands its last count % 8
 * components to the plain loop.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/CodebookDotProduct.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velmora {

namespace {

std::int64_t PlainDotProduct(const std::int16_t* codebook, const std::uint8_t* indices, const std::int32_t* d, int from,
                             int count) {
    std::int64_t sum = 0;
    for (int j = from; j < count; ++j) sum += std::int64_t{codebook[indices[j]]} * d[j];
    return sum;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) std::int64_t Avx2DotProduct(const std::int16_t* codebook, const std::uint8_t* indices,
                                                             const std::int32_t* d, int count) {
    // Clearing the upper half of each lane cancels the sign half of d: -5 splits into -5 and -1,
    // so entry 7 gives 7 · -5 + 0 · -1 = -35.
    const __m256i lowHalf = _mm256_set1_epi32(0xFFFF);
    __m256i acc = _mm256_setzero_si256();
    int j = 0;
    for (; j + 8 <= count; j += 8) {
        const __m256i offsets = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices + j)));
        // Each lane reads entries b and b + 1; keeping the low half leaves entry b over a zero.
        const __m256i entries = _mm256_and_si256(
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(codebook), offsets, 2), lowHalf);
        // entry · low half of d + 0 · high half: the exact product while d fits 16 bits.
        const __m256i products =
            _mm256_madd_epi16(entries, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + j)));
        // Products are widened before they are added, since each can reach about 1.07 billion in
        // size and three of those would overflow 32 bits.
        acc = _mm256_add_epi64(acc, _mm256_cvtepi32_epi64(_mm256_castsi256_si128(products)));
        acc = _mm256_add_epi64(acc, _mm256_cvtepi32_epi64(_mm256_extracti128_si256(products, 1)));
    }
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    const std::int64_t sum = _mm_cvtsi128_si64(half) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half));
    return sum + PlainDotProduct(codebook, indices, d, j, count);
}
#endif

}  // namespace

std::int64_t CodebookDotProduct(const std::int16_t* codebook, const std::uint8_t* indices, const std::int32_t* d,
                                int count, bool narrow, DistanceKernel kernel) {
#if defined(__x86_64__)
    if (narrow && kernel == DistanceKernel::Avx2) return Avx2DotProduct(codebook, indices, d, count);
#endif
    return PlainDotProduct(codebook, indices, d, 0, count);
}

}  // namespace velmora
