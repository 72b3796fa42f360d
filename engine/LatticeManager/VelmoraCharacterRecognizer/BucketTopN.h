#pragma once
// Stable top-n selection of the coarse matching: scores fall into 10,000-wide buckets (rounded,
// clamped to 0..2,198) and the first n entries are read bucket by bucket, each bucket in input
// order. Entries whose scores round to the same bucket keep their input order even when a later
// one is smaller; the dictionaries were tuned with this ranking.
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

constexpr int kScoreBucketCount = 2199;
constexpr std::int32_t kScoreBucketWidth = 10000;

// The bucket of a score: int(score / 10,000 + 0.5) clamped to 0..2,198.
int ScoreBucket(std::int32_t score);

// Writes the positions (into scores) of the first min(scores.size(), n, ids.size()) entries to
// ids and returns how many were written.
int BucketTopN(std::span<std::int32_t> ids, std::span<const std::int32_t> scores, int n);
// The same with a caller's work list for the entries' buckets, so that a repeated call allocates
// nothing.
int BucketTopN(std::span<std::int32_t> ids, std::span<const std::int32_t> scores, int n,
               std::vector<std::int32_t>& buckets);

}  // namespace velmora
