#include "LatticeManager/VelmoraCharacterRecognizer/BucketTopN.h"

#include <algorithm>
#include <array>

namespace velmora {

int ScoreBucket(std::int32_t score) {
    // int(score / 10,000 + 0.5) in integers: for a positive score the quotient lies at least
    // 1/10,000 from the next integer unless it is one, so rounding cannot move it across; a
    // score of 0 or less falls into bucket 0.
    if (score <= 0) return 0;
    const std::int64_t bucket = (std::int64_t{score} + kScoreBucketWidth / 2) / kScoreBucketWidth;
    return static_cast<int>(std::min<std::int64_t>(bucket, kScoreBucketCount - 1));
}

int BucketTopN(std::span<std::int32_t> ids, std::span<const std::int32_t> scores, int n) {
    std::vector<std::int32_t> buckets;
    return BucketTopN(ids, scores, n, buckets);
}

int BucketTopN(std::span<std::int32_t> ids, std::span<const std::int32_t> scores, int n,
               std::vector<std::int32_t>& buckets) {
    const std::size_t wanted = std::min({scores.size(), ids.size(), static_cast<std::size_t>(std::max(n, 0))});
    if (wanted == 0) return 0;
    // Counting sort by bucket keeps the input order inside each bucket; each entry's bucket is
    // worked out once.
    buckets.resize(scores.size());
    std::array<std::int32_t, kScoreBucketCount + 1> start{};
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const int b = ScoreBucket(scores[i]);
        buckets[i] = b;
        ++start[b + 1];
    }
    for (int b = 0; b < kScoreBucketCount; ++b) start[b + 1] += start[b];
    // Only the buckets up to the one that completes the wanted entries are placed.
    int last = 0;
    while (static_cast<std::size_t>(start[last + 1]) < wanted) ++last;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const int b = buckets[i];
        if (b > last) continue;
        const auto position = static_cast<std::size_t>(start[b]++);
        if (position < wanted) ids[position] = static_cast<std::int32_t>(i);
    }
    return static_cast<int>(wanted);
}

}  // namespace velmora
