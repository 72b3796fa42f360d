// Segmentation's shortcuts against the plain computations they replace: the merging of projected
// extents of a text-line run and the crossing sums of a line's gap analysis must give exactly the
// values of the long way, ties and degenerate input included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "LatticeManager/Segmentation/GapFeatures.h"
#include "LatticeManager/Segmentation/ProjectedExtents.h"

namespace velmora {
namespace {

// The merging as written out: exchanges for the order, then every remaining segment against
// every later one.
float PlainLargestGap(std::vector<CSegment> segments, std::vector<float> distance) {
    const std::size_t n = segments.size();
    if (n <= 1) return 0.0f;
    // Both vectors are the function's own copies, and each exchange moves a distance together with
    // its segment so that index i keeps meaning the same extent. The comparison is strict: equal
    // distances cause no exchange, and neither does a NaN on either side.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (distance[j] < distance[i]) {
                std::swap(distance[i], distance[j]);
                std::swap(segments[i], segments[j]);
            }
    std::vector<bool> absorbed(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (absorbed[i]) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (absorbed[j]) continue;
            // The length is taken again for every j because an earlier j may have moved p1
            // outward. With {0,10}, {5,25}, {30,31}, the first pass has c = 10, d = 5, e = 25, so
            // the extent grows to 25; the next has c = 25, d = 30 and leaves the third alone, for
            // a gap of 5.
            const float c = segments[i].Length();
            const float d = segments[i].p0.DistanceTo(segments[j].p0);
            const float e = segments[i].p0.DistanceTo(segments[j].p1);
            if (d < c && c < e) segments[i].p1 = segments[j].p1;
            // An extent starting exactly at the end of this one has d == c and survives as its own
            // extent, which adds a gap of 0 rather than being merged.
            if (d < c) absorbed[j] = true;
        }
    }
    float gap = 0.0f;
    const CSegment* previous = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        if (absorbed[i]) continue;
        // Only neighbouring survivors are compared, and the first one has no predecessor to
        // measure from.
        if (previous) gap = std::max(gap, previous->p1.DistanceTo(segments[i].p0));
        previous = &segments[i];
    }
    return gap;
}

// Parallel vectors: distance[i] belongs to segments[i], so both must be filled in the same order
// and to the same length.
struct Extents {
    std::vector<CSegment> segments;
    std::vector<float> distance;
};

// Extents along a turned axis as a run's projection gives them: starts and ends at offsets
// along the axis, the distance of each start from the smallest endpoint. Offsets are drawn from
// a coarse grid so that starts tie and ends touch later starts.
Extents RandomExtents(std::mt19937& random, int count, float scale) {
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_int_distribution<int> grid(0, 40);
    // A reach of 0 gives extents without length, which cannot absorb anything because no distance
    // is below 0.
    std::uniform_int_distribution<int> reach(0, 6);
    const float a = angle(random);
    const CPoint2D direction(std::cos(a), std::sin(a));
    const CPoint2D origin(scale * 3.0f, -scale * 2.0f);
    Extents e;
    float smallest = std::numeric_limits<float>::max();
    for (int k = 0; k < count; ++k) {
        const float t0 = scale * static_cast<float>(grid(random));
        const float t1 = t0 + scale * static_cast<float>(reach(random));
        e.segments.emplace_back(origin + direction * t0, origin + direction * t1);
        // Tracking the starts alone is enough, since the reach is not negative and no end lies
        // before its own start.
        smallest = std::min(smallest, t0);
    }
    const CPoint2D start = origin + direction * smallest;
    // The distances need a second pass because the smallest start is known only after every extent
    // has been drawn.
    for (const CSegment& s : e.segments) e.distance.push_back(s.p0.DistanceTo(start));
    return e;
}

TEST(SegmentationFastPaths, MergedExtentsGiveThePlainLargestGap) {
    std::mt19937 random(20240611);
    for (const float scale : {0.37f, 1.0f, 25.0f, 4000.0f}) {
        for (int round = 0; round < 300; ++round) {
            // The counts run from 1 to 60 and come round five times per scale, so the
            // single-extent shortcut is covered too.
            const int count = 1 + round % 60;
            const Extents e = RandomExtents(random, count, scale);
            // The comparison is exact, without tolerance, so the fast way must also round its
            // floats as the plain way does.
            EXPECT_EQ(LargestGapBetweenExtents(e.segments, e.distance), PlainLargestGap(e.segments, e.distance))
                << "scale " << scale << ", round " << round;
        }
    }
}

TEST(SegmentationFastPaths, MergedExtentsByHand) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> extents;  // on the x axis
        float gap;
    };
    const Case cases[] = {
        {"one extent", {{0, 10}}, 0.0f},
        {"apart", {{0, 10}, {15, 20}, {40, 41}}, 20.0f},
        {"given out of order", {{40, 41}, {0, 10}, {15, 20}}, 20.0f},
        {"a later one inside is absorbed", {{0, 30}, {5, 10}, {40, 50}}, 10.0f},
        {"an overlap reaches further", {{0, 10}, {5, 25}, {30, 31}}, 5.0f},
        {"touching extents stay apart", {{0, 10}, {10, 20}, {26, 30}}, 6.0f},
        {"equal starts", {{0, 4}, {0, 12}, {20, 21}}, 8.0f},
    };
    for (const Case& c : cases) {
        Extents e;
        for (const auto& [from, to] : c.extents) {
            e.segments.emplace_back(from, 0.0f, to, 0.0f);
            // The start itself serves as the distance because every case has an extent beginning
            // at 0.
            e.distance.push_back(from);
        }
        EXPECT_EQ(LargestGapBetweenExtents(e.segments, e.distance), c.gap) << c.name;
        // The plain way is held to the hand values as well; otherwise an error common to both ways
        // would pass the random comparison.
        EXPECT_EQ(PlainLargestGap(e.segments, e.distance), c.gap) << c.name;
    }
}

TEST(SegmentationFastPaths, ExtentsWithANaNDistanceAreMergedAsThePlainWayDoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Extents e;
    for (float from : {0.0f, 30.0f, 5.0f, 50.0f}) {
        e.segments.emplace_back(from, 0.0f, from + 8.0f, 0.0f);
        e.distance.push_back(from);
    }
    // The NaN compares false with everything, so the exchanges leave the order 0, 30, 5, 50. The
    // extent at 5 is still absorbed by the first, which grows to 13, and the largest gap is 30 -
    // 13 = 17.
    e.distance[2] = nan;
    EXPECT_EQ(LargestGapBetweenExtents(e.segments, e.distance), PlainLargestGap(e.segments, e.distance));
}

// The crossing sums as written out: for each needed i, every pair around it, each pair's
// penalty asked once.
std::vector<std::int64_t> PlainSpanningSums(int n, const std::vector<bool>& needed,
                                            const std::vector<std::vector<bool>>& overlap,
                                            const std::vector<std::vector<int>>& penalty,
                                            std::set<std::pair<int, int>>& asked) {
    std::vector<std::int64_t> sums(static_cast<std::size_t>(n), 0);
    // Index 0 has nothing before it to pair with, so its sum stays 0.
    for (int i = 1; i < n; ++i) {
        if (!needed[i]) continue;
        // A pair spans i when p < i <= q. For n = 4 and i = 2 these are (0,2), (0,3), (1,2) and
        // (1,3).
        for (int p = 0; p < i; ++p)
            for (int q = i; q < n; ++q) {
                if (!overlap[p][q]) continue;
                // One pair can span several needed i; the set keeps it once, as the fast way may
                // ask for it only once.
                asked.insert({p, q});
                sums[i] += penalty[p][q];
            }
    }
    return sums;
}

TEST(SegmentationFastPaths, SpanningPairSumsEqualThePlainSumsAndAskTheSamePairs) {
    std::mt19937 random(7);
    std::bernoulli_distribution coin(0.5);
    std::uniform_int_distribution<int> value(-100, 0);
    for (int round = 0; round < 200; ++round) {
        // The sizes run from 0 to 39, so inputs with no pair at all are included.
        const int n = round % 40;
        std::vector<bool> needed(static_cast<std::size_t>(n));
        // Two coins make about a quarter of the positions needed, which leaves pairs that no
        // needed position asks for.
        for (int i = 0; i < n; ++i) needed[i] = coin(random) && coin(random);
        std::vector<std::vector<bool>> overlap(n, std::vector<bool>(n));
        std::vector<std::vector<int>> penalty(n, std::vector<int>(n));
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                overlap[p][q] = coin(random);
                penalty[p][q] = value(random);
            }
        std::set<std::pair<int, int>> plainAsked, fastAsked;
        const auto plain = PlainSpanningSums(n, needed, overlap, penalty, plainAsked);
        // The casts turn the proxy that vector<bool> returns into a plain bool before it leaves
        // the lambda.
        const auto fast = segmentation::SumOverSpanningPairs(
            n, [&](int i) { return static_cast<bool>(needed[i]); }, [&](int p, int q) { return static_cast<bool>(overlap[p][q]); },
            [&](int p, int q) {
                EXPECT_TRUE(fastAsked.insert({p, q}).second) << "asked twice: " << p << "," << q;
                return penalty[p][q];
            });
        EXPECT_EQ(fast, plain) << "round " << round;
        // Equal sums alone would not show a penalty requested for nothing, for example one that is
        // 0 or belongs to a pair around no needed position.
        EXPECT_EQ(fastAsked, plainAsked) << "round " << round;
    }
}

}  // namespace
}  // namespace velmora
