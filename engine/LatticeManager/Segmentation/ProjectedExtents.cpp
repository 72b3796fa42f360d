#include "LatticeManager/Segmentation/ProjectedExtents.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velmora {

namespace {

// Orders the segments as the exchanges do. Without equal distances that is plain ascending
// order, which a sort finds in n log n; the exchanges, quadratic in a run's length, are needed
// only to place equal distances as they place them. False when a distance is NaN: the distances
// then need not ascend.
bool OrderByDistance(std::vector<CSegment>& segments, std::vector<float>& distance) {
    const std::size_t n = segments.size();
    const bool comparable = std::none_of(distance.begin(), distance.end(), [](float d) { return std::isnan(d); });
    bool distinct = comparable;
    std::vector<std::size_t> order(n);
    for (std::size_t k = 0; k < n; ++k) order[k] = k;
    if (distinct)
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return distance[a] < distance[b]; });
    for (std::size_t k = 1; k < n && distinct; ++k) distinct = distance[order[k - 1]] < distance[order[k]];
    if (distinct) {
        std::vector<CSegment> sortedSegments;
        std::vector<float> sortedDistance;
        for (std::size_t k : order) {
            sortedSegments.push_back(segments[k]);
            sortedDistance.push_back(distance[k]);
        }
        segments = std::move(sortedSegments);
        distance = std::move(sortedDistance);
        return true;
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (distance[j] < distance[i]) {
                std::swap(distance[i], distance[j]);
                std::swap(segments[i], segments[j]);
            }
    return comparable;
}

// True when the segment at distance `later` from the start, and every one after it (the
// distances ascend), begins at least `length` away from the first endpoint of the one at
// `earlier`, so that none of them can be absorbed by it. The triangle inequality bounds that
// distance from below by the difference of the two distances; the margin covers their rounding
// (a few units in the last place) many times over, so the answer agrees with measuring.
bool FarBeyond(float earlier, float later, float length) {
    constexpr float kMargin = 1e-4f;
    return later * (1.0f - kMargin) - earlier * (1.0f + kMargin) > length * (1.0f + kMargin);
}

}  // namespace

float LargestGapBetweenExtents(std::vector<CSegment> segments, std::vector<float> distance) {
    const std::size_t n = segments.size();
    if (n <= 1) return 0.0f;
    const bool ascending = OrderByDistance(segments, distance);
    std::vector<bool> absorbed(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (absorbed[i]) continue;
        float c = segments[i].Length();
        for (std::size_t j = i + 1; j < n; ++j) {
            // Without this the merging is quadratic in the run's length for extents that do not
            // overlap, the common case; with it, it stops where the overlaps end.
            if (ascending && FarBeyond(distance[i], distance[j], c)) break;
            if (absorbed[j]) continue;
            const float d = segments[i].p0.DistanceTo(segments[j].p0);
            if (!(d < c)) continue;
            const float e = segments[i].p0.DistanceTo(segments[j].p1);
            if (c < e) {
                segments[i].p1 = segments[j].p1;
                c = segments[i].Length();
            }
            absorbed[j] = true;
        }
    }
    float gap = 0.0f;
    const CSegment* previous = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        if (absorbed[i]) continue;
        if (previous) gap = std::max(gap, previous->p1.DistanceTo(segments[i].p0));
        previous = &segments[i];
    }
    return gap;
}

}  // namespace velmora
