/*
 * Computes the sum of squared differences between one int16 target vector and each of several
 * rows, held as bytes or as int16 words, writing one int64 per row. Two entry points, one per row
 * type, hand the work to a plain, SSE2 or AVX2 version according to the kernel the caller passes.
 * The vector versions take whole blocks of elements and leave the remainder to the plain loop.
 * Callers pick the kernel beforehand, either with the availability test or by taking the best one.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/SquaredDistanceKernels.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velmora {

namespace {

// Sums from element `from` up to count, so a vector kernel can hand over the tail its blocks did
// not cover; the result is 0 when nothing is left.
template <typename Row>
std::int64_t PlainRow(const std::int16_t* target, const Row* row, int from, int count) {
    std::int64_t sum = 0;
    for (int j = from; j < count; ++j) {
        // Widened before subtracting: two int16 values can differ by 65535, whose square no longer
        // fits a signed 32-bit integer.
        const std::int64_t d = std::int64_t{target[j]} - row[j];
        sum += d * d;
    }
    return sum;
}

template <typename Row>
void Plain(const std::int16_t* target, int count, const Row* const* rows, int rowCount, std::int64_t* out) {
    for (int r = 0; r < rowCount; ++r) out[r] = PlainRow(target, rows[r], 0, count);
}

#if defined(__x86_64__)

// Adds the four int32 lanes; they are partial sums of squares, so none is negative.
std::int64_t LaneSum32(__m128i v) {
    // Adds the swapped 64-bit halves, then the swapped neighbours: lanes 1, 2, 3, 4 become 4, 6,
    // 4, 6 and then 10 in each lane.
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    // Going through uint32 keeps a total of 2^31 or more positive when it is widened to int64.
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
}

std::int64_t LaneSum64(__m128i v) { return _mm_cvtsi128_si64(v) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)); }

// Two squares per int32 lane, widened to int64 before they are added up.
__m128i AddSquares64(__m128i acc, __m128i d) {
    // With both differences at -32768 a lane holds 2 * 2^30 = 2^31, which is negative as a signed
    // int32. Interleaving with zero widens the lanes as unsigned, so the value stays right.
    const __m128i pairs = _mm_madd_epi16(d, d);
    const __m128i zero = _mm_setzero_si128();
    acc = _mm_add_epi64(acc, _mm_unpacklo_epi32(pairs, zero));
    return _mm_add_epi64(acc, _mm_unpackhi_epi32(pairs, zero));
}

// Accumulates in 32-bit lanes, so the total over the full blocks of a row must stay below 2^32,
// and each difference must fit int16, for the result to equal that of the plain loop.
void Sse2Bytes(const std::int16_t* target, int count, const std::uint8_t* const* rows, int rowCount,
               std::int64_t* out) {
    const __m128i zero = _mm_setzero_si128();
    for (int r = 0; r < rowCount; ++r) {
        const std::uint8_t* row = rows[r];
        __m128i acc = zero;
        int j = 0;
        for (; j + 8 <= count; j += 8) {
            // Interleaving with zero bytes turns eight unsigned bytes into eight 16-bit values
            // from 0 to 255.
            const __m128i means = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + j)), zero);
            const __m128i d = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(target + j)), means);
            acc = _mm_add_epi32(acc, _mm_madd_epi16(d, d));
        }
        out[r] = LaneSum32(acc) + PlainRow(target, row, j, count);
    }
}

// Word differences can be far larger than byte ones, so each block's squares go into 64-bit lanes.
// The subtraction itself is still 16-bit and wraps when a difference lies outside int16.
void Sse2Words(const std::int16_t* target, int count, const std::int16_t* const* rows, int rowCount,
               std::int64_t* out) {
    for (int r = 0; r < rowCount; ++r) {
        const std::int16_t* row = rows[r];
        __m128i acc = _mm_setzero_si128();
        int j = 0;
        for (; j + 8 <= count; j += 8) {
            const __m128i d = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(target + j)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j)));
            acc = AddSquares64(acc, d);
        }
        out[r] = LaneSum64(acc) + PlainRow(target, row, j, count);
    }
}

// The target attribute lets this one function use AVX2 while the rest of the file is built for the
// baseline processor, so it may run only where KernelAvailable accepts Avx2. The 32-bit total has
// the same limit as in Sse2Bytes.
__attribute__((target("avx2"))) void Avx2Bytes(const std::int16_t* target, int count, const std::uint8_t* const* rows,
                                               int rowCount, std::int64_t* out) {
    for (int r = 0; r < rowCount; ++r) {
        const std::uint8_t* row = rows[r];
        __m256i acc = _mm256_setzero_si256();
        int j = 0;
        for (; j + 16 <= count; j += 16) {
            const __m256i means = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j)));
            const __m256i d = _mm256_sub_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + j)), means);
            acc = _mm256_add_epi32(acc, _mm256_madd_epi16(d, d));
        }
        // Folds the upper four lanes onto the lower four, so one 8-element block can still be
        // added in 128 bits. A count of 30 runs as 16 + 8 elements here and 6 in PlainRow.
        __m128i half = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
        if (j + 8 <= count) {
            const __m128i means = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + j)));
            const __m128i d = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(target + j)), means);
            half = _mm_add_epi32(half, _mm_madd_epi16(d, d));
            j += 8;
        }
        out[r] = LaneSum32(half) + PlainRow(target, row, j, count);
    }
}

__attribute__((target("avx2"))) void Avx2Words(const std::int16_t* target, int count, const std::int16_t* const* rows,
                                               int rowCount, std::int64_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    for (int r = 0; r < rowCount; ++r) {
        const std::int16_t* row = rows[r];
        __m256i acc = zero;
        int j = 0;
        for (; j + 16 <= count; j += 16) {
            const __m256i d = _mm256_sub_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + j)),
                                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + j)));
            const __m256i pairs = _mm256_madd_epi16(d, d);
            // The 256-bit unpacks work within each 128-bit half, so pairs are not taken in memory
            // order; that does not matter, as all lanes are added up in the end.
            acc = _mm256_add_epi64(acc, _mm256_unpacklo_epi32(pairs, zero));
            acc = _mm256_add_epi64(acc, _mm256_unpackhi_epi32(pairs, zero));
        }
        __m128i half = _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
        if (j + 8 <= count) {
            const __m128i d = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(target + j)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j)));
            half = AddSquares64(half, d);
            j += 8;
        }
        out[r] = LaneSum64(half) + PlainRow(target, row, j, count);
    }
}

#endif

}  // namespace

bool KernelAvailable(DistanceKernel kernel) {
    switch (kernel) {
        case DistanceKernel::Plain:
            return true;
#if defined(__x86_64__)
        // SSE2 belongs to the x86-64 baseline, so no processor check is needed.
        case DistanceKernel::Sse2:
            return true;
        case DistanceKernel::Avx2:
            return __builtin_cpu_supports("avx2");
#else
        case DistanceKernel::Sse2:
        case DistanceKernel::Avx2:
            break;
#endif
    }
    return false;
}

DistanceKernel BestDistanceKernel() {
    // Chosen once per process; the processor does not change under it.
    static const DistanceKernel best = KernelAvailable(DistanceKernel::Avx2)   ? DistanceKernel::Avx2
                                       : KernelAvailable(DistanceKernel::Sse2) ? DistanceKernel::Sse2
                                                                               : DistanceKernel::Plain;
    return best;
}

void SquaredDistancesToBytes(const std::int16_t* target, int count, const std::uint8_t* const* rows, int rowCount,
                             std::int64_t* out, DistanceKernel kernel) {
#if defined(__x86_64__)
    // The kernel is not checked against the processor here; the caller must pass one that
    // KernelAvailable accepts. On other architectures this choice is compiled out and every kernel
    // value runs the plain loop.
    if (kernel == DistanceKernel::Avx2) return Avx2Bytes(target, count, rows, rowCount, out);
    if (kernel == DistanceKernel::Sse2) return Sse2Bytes(target, count, rows, rowCount, out);
#endif
    Plain(target, count, rows, rowCount, out);
}

void SquaredDistancesToWords(const std::int16_t* target, int count, const std::int16_t* const* rows, int rowCount,
                             std::int64_t* out, DistanceKernel kernel) {
#if defined(__x86_64__)
    if (kernel == DistanceKernel::Avx2) return Avx2Words(target, count, rows, rowCount, out);
    if (kernel == DistanceKernel::Sse2) return Sse2Words(target, count, rows, rowCount, out);
#endif
    Plain(target, count, rows, rowCount, out);
}

}  // namespace velmora
