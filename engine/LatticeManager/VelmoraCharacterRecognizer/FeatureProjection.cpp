/*
 * Projects a feature vector through a transposed copy of a compression matrix, eight output rows
 * at a time. The constructor lays the weights out by feature, and Apply lists the nonzero features
 * once, then runs every block of rows over that list with AVX, SSE2 or plain code. All three
 * multiply, then add in the same feature order, so the chosen path does not change the sums.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/FeatureProjection.h"

#include <algorithm>
#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {

namespace {
// The vector code spells this width out as two registers of four doubles or four of two, so a new
// value needs new kernels as well.
constexpr int kBlock = 8;
#if defined(__x86_64__)
// Eight row sums in two AVX vectors: per lane the same multiply and add as the SSE2 loop (AVX
// alone has no fused step the compiler could take).
__attribute__((target("avx"))) void AvxBlock(const double* const* column, const double* value, std::size_t used, int i,
                                             double* sum) {
    __m256d s0 = _mm256_setzero_pd(), s1 = s0;
    for (std::size_t u = 0; u < used; ++u) {
        const __m256d f = _mm256_set1_pd(value[u]);
        // Reads eight weights from row i on. That stays inside the column because i is a multiple
        // of 8 below the padded stride, even when fewer real rows remain.
        const double* w = column[u] + i;
        s0 = _mm256_add_pd(s0, _mm256_mul_pd(f, _mm256_loadu_pd(w)));
        s1 = _mm256_add_pd(s1, _mm256_mul_pd(f, _mm256_loadu_pd(w + 4)));
    }
    _mm256_storeu_pd(sum, s0);
    _mm256_storeu_pd(sum + 4, s1);
}

bool HasAvx() {
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}
#endif

}  // namespace

// Rounding up gives the last block full columns: 50 rows make (50 + 7) / 8 * 8 = 56, and the 6
// extra entries per feature keep the zeros assigned here.
FeatureProjection::FeatureProjection(const CompressionMatrix& matrix)
    : rows_(matrix.rows), stride_((matrix.rows + kBlock - 1) / kBlock * kBlock) {
    byFeature_.assign(static_cast<std::size_t>(stride_) * kOfflineFeatureCount, 0.0);
    for (int i = 0; i < rows_; ++i) {
        const std::span<const double> row = matrix.Row(i);
        for (int j = 0; j < kOfflineFeatureCount; ++j) byFeature_[static_cast<std::size_t>(j) * stride_ + i] = row[j];
    }
}

void FeatureProjection::Apply(std::span<const std::int16_t> features, std::span<std::int16_t> out) const {
    // Entries of out beyond the matrix's rows are left as they were.
    const int rows = std::min(static_cast<int>(out.size()), rows_);
    // Zero features are left out as in Project: their terms are signed zeros.
    std::array<const double*, kOfflineFeatureCount> column{};
    std::array<double, kOfflineFeatureCount> value{};
    std::size_t used = 0;
    for (std::size_t j = 0; j < features.size() && j < kOfflineFeatureCount; ++j) {
        if (features[j] == 0) continue;
        column[used] = byFeature_.data() + j * static_cast<std::size_t>(stride_);
        // The list stays in ascending feature order, which the bit-for-bit match with Project
        // depends on.
        value[used++] = features[j];
    }
#if defined(__x86_64__)
    const bool avx = HasAvx();
#endif
    for (int i = 0; i < rows; i += kBlock) {
        // _mm_store_pd needs 16-byte alignment; the AVX kernel stores unaligned and does not.
        alignas(16) std::array<double, kBlock> sum{};
#if defined(__x86_64__)
        if (avx) {
            AvxBlock(column.data(), value.data(), used, i, sum.data());
            for (int b = 0; b < kBlock && i + b < rows; ++b)
                out[static_cast<std::size_t>(i + b)] = RoundProjection(sum[b]);
            continue;
        }
#endif
#if defined(__SSE2__)
        __m128d s0 = _mm_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
        for (std::size_t u = 0; u < used; ++u) {
            const __m128d f = _mm_set1_pd(value[u]);
            const double* w = column[u] + i;
            // Multiply, then add: the same two roundings as the plain sum (no fused step).
            s0 = _mm_add_pd(s0, _mm_mul_pd(f, _mm_loadu_pd(w)));
            s1 = _mm_add_pd(s1, _mm_mul_pd(f, _mm_loadu_pd(w + 2)));
            s2 = _mm_add_pd(s2, _mm_mul_pd(f, _mm_loadu_pd(w + 4)));
            s3 = _mm_add_pd(s3, _mm_mul_pd(f, _mm_loadu_pd(w + 6)));
        }
        _mm_store_pd(sum.data(), s0);
        _mm_store_pd(sum.data() + 2, s1);
        _mm_store_pd(sum.data() + 4, s2);
        _mm_store_pd(sum.data() + 6, s3);
#else
        for (std::size_t u = 0; u < used; ++u)
            for (int b = 0; b < kBlock; ++b) sum[b] += value[u] * column[u][i + b];
#endif
        // The last block may hold sums of padding rows, so the copy also stops at rows.
        for (int b = 0; b < kBlock && i + b < rows; ++b) out[static_cast<std::size_t>(i + b)] = RoundProjection(sum[b]);
    }
}

}  // namespace velmora
