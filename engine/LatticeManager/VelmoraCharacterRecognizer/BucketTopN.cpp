#include "LatticeManager/VelmoraCharacterRecognizer/BucketTopN.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmora {

namespace {
int BucketOf(std::int32_t score) {
    const int bucket = static_cast<int>(score / kScoreBucketWidth + 0.5);
    return std::clamp(bucket, 0, kScoreBucketCount - 1);
}
}  // namespace

int BucketTopN(std::span<std::int32_t> ids, std::span<const std::int32_t> scores, int n) {
    const std::size_t wanted = std::min({scores.size(), ids.size(), static_cast<std::size_t>(std::max(n, 0))});
    if (wanted == 0) return 0;
    // Counting sort by bucket keeps the input order inside each bucket.
    std::array<std::int32_t, kScoreBucketCount + 1> start{};
    for (std::int32_t score : scores) ++start[BucketOf(score) + 1];
    for (int b = 0; b < kScoreBucketCount; ++b) start[b + 1] += start[b];
    std::vector<std::int32_t> order(scores.size());
    for (std::size_t i = 0; i < scores.size(); ++i)
        order[start[BucketOf(scores[i])]++] = static_cast<std::int32_t>(i);
    std::copy_n(order.begin(), wanted, ids.begin());
    return static_cast<int>(wanted);
}

}  // namespace velmora
