/*
 * Checks the way from raw pen points to character features, stage by stage and then as a whole.
 * Points become strokes, strokes are reduced to feature points and scaled, segments are drawn into
 * eight direction planes, and the planes are sampled into an 8 by 8 grid of cells each. The
 * feature vector holds these 512 cell values followed by 18 more. Expected numbers are mostly
 * worked out by hand in the case tables, so a changed constant or rounding rule in any stage shows
 * up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionPlanes.h"
#include "LatticeManager/VelmoraCharacterRecognizer/FeaturePoints.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MomentNormalizer.h"
#include "PatternFixtures.h"

namespace velmora {
namespace {

using Points = std::vector<PatternPoint>;

using testing::MakePattern;

TEST(BuildPattern, StartsStrokesAtStartPointsAndDropsLeadingPoints) {
    const RawPoint raw[] = {
        {9, 9, kRawPointInside},    {1, 2, kRawPointStrokeStart},  {3, -4, kRawPointInside},
        {5, 6, kRawPointStrokeEnd}, {-7, 8, kRawPointStrokeStart}, {-7, 8, kRawPointStrokeEnd},
    };
    // The leading inside point (9, 9) belongs to no stroke and is dropped. The repeated point (-7,
    // 8) stays, because building a pattern does not remove duplicates.
    const CharacterPattern pattern = BuildPattern({raw, 6});
    ASSERT_EQ(pattern.strokes.size(), 2u);
    EXPECT_EQ(pattern.strokes[0].points, (Points{{1, 2}, {3, -4}, {5, 6}}));
    EXPECT_EQ(pattern.strokes[1].points, (Points{{-7, 8}, {-7, 8}}));
    // Building leaves the box uncomputed; ComputeBoundingBox has to be called before the box is
    // read.
    EXPECT_FALSE(pattern.boxValid);
    EXPECT_TRUE(BuildPattern({raw, 0}).strokes.empty());
}

TEST(CharacterPattern, BoxCopiesAndJoining) {
    CharacterPattern pattern = MakePattern({{{5, 7}, {-3, 2}}, {{10, -1}}});
    // The box spans all strokes and includes its extreme points: left comes from the first stroke,
    // top and right from the second.
    ComputeBoundingBox(pattern);
    EXPECT_TRUE(pattern.boxValid);
    EXPECT_EQ(pattern.box.left, -3);
    EXPECT_EQ(pattern.box.top, -1);
    EXPECT_EQ(pattern.box.right, 10);
    EXPECT_EQ(pattern.box.bottom, 7);

    CharacterPattern copy = pattern;
    // Joining appends the points in stroke order and adds none between them, so 2 and 1 points
    // give one stroke of 3.
    JoinStrokes(copy);
    ASSERT_EQ(copy.strokes.size(), 1u);
    EXPECT_EQ(copy.strokes[0].points, (Points{{5, 7}, {-3, 2}, {10, -1}}));
    EXPECT_EQ(pattern.strokes.size(), 2u);  // the copy is independent

    CharacterPattern empty;
    JoinStrokes(empty);
    EXPECT_TRUE(empty.strokes.empty());
}

TEST(ExtractFeaturePoints, KeepsEndsAndSplitsAtCorners) {
    struct Case {
        const char* name;
        Points stroke;
        Points featurePoints;
    };
    // A run is split at its point farthest from the chord while that distance exceeds the
    // tolerance. In the corner case (70, 0) is 70 from the chord and (35, 0) only 35, so the split
    // falls on the corner and the points on the straight legs vanish. A single point is written
    // twice, as start and end.
    const Case cases[] = {
        {"one point", {{4, 4}}, {{4, 4}, {4, 4}}},
        {"straight two points", {{0, 0}, {70, 0}}, {{0, 0}, {70, 0}}},
        // Tolerance 71/35 ≈ 2.03: a bump of 2 stays inside it.
        {"within tolerance", {{0, 0}, {20, 2}, {40, -2}, {70, 0}}, {{0, 0}, {70, 0}}},
        {"corner", {{0, 0}, {35, 0}, {70, 0}, {70, 35}, {70, 70}}, {{0, 0}, {70, 0}, {70, 70}}},
        // A vertical chord uses the distance in x.
        {"vertical chord", {{0, 0}, {30, 35}, {0, 70}}, {{0, 0}, {30, 35}, {0, 70}}},
        // Two corners: the left run is split before the first corner is appended.
        {"zigzag", {{0, 0}, {70, 0}, {0, 35}, {70, 70}}, {{0, 0}, {70, 0}, {0, 35}, {70, 70}}},
    };
    for (const Case& c : cases) {
        CharacterPattern pattern = MakePattern({c.stroke});
        ExtractFeaturePoints(pattern);
        EXPECT_TRUE(pattern.hasFeaturePoints);
        EXPECT_EQ(pattern.strokes[0].featurePoints, c.featurePoints) << c.name;
    }
}

TEST(ExtractFeaturePoints, FirstOfEqualDistancesIsTheSplitPoint) {
    // Points 1 and 2 lie equally far from the chord; splitting at the first keeps both, splitting
    // at the second would lose point 1.
    CharacterPattern pattern = MakePattern({{{0, 0}, {10, 20}, {20, 20}, {30, 0}}});
    // The chord is flat and both middle points are 20 away from it. After the split at (10, 20)
    // the chord to (30, 0) passes (20, 10), so (20, 20) is still 10 off and is kept as well.
    ExtractFeaturePoints(pattern);
    EXPECT_EQ(pattern.strokes[0].featurePoints, (Points{{0, 0}, {10, 20}, {20, 20}, {30, 0}}));
}

TEST(ScaleLinearly, LongerSideSpans290OrFollowsTheReferenceSize) {
    struct Case {
        std::int16_t reference;
        int width;       // of a character 100 high
        int scaledSide;  // expected span of the longer side, ±1
    };
    const Case cases[] = {
        {0, 50, 287},    // no reference: a side of 100 to 290 units (its 99 steps to 287)
        {150, 50, 191},  // reference above the side: as if the side were 150 (290·99/150)
        {200, 50, 48},   // reference at least twice the side: as if it were 600 (290·99/600)
        {199, 50, 144},  // just below twice: as if it were 199
    };
    for (const Case& c : cases) {
        // The two points are opposite corners of the box. Sizes count both end points, so a height
        // of 100 runs from 2000 to 2099, which is 99 steps.
        CharacterPattern pattern = MakePattern({{{1000, 2000}, {1000 + c.width - 1, 2099}}});
        ScaleLinearly(pattern, c.reference);
        const auto& p = pattern.strokes[0].points;
        // The height is the longer side in every case, so the span in y is the one to compare:
        // without a reference 290 · 99 / 100 = 287.1.
        const int span = p[1].y - p[0].y;
        EXPECT_NEAR(span, c.scaledSide, 2) << c.reference;
        // Centred on 150 in both axes.
        EXPECT_NEAR((p[0].y + p[1].y) / 2.0, 150, 2) << c.reference;
        EXPECT_NEAR((p[0].x + p[1].x) / 2.0, 150, 2) << c.reference;
    }
}

TEST(DirectionFeatureExtractor, HugeReferenceSizesSaturate) {
    // A reference size beyond 16 bits keeps the character small instead of wrapping to a
    // negative size that would scale it to the full 290 units.
    const CharacterPattern pattern = MakePattern({{{0, 0}, {40, 60}, {80, 0}}});
    DirectionFeatureExtractor saturated(8), largest(8);
    // Cut to 16 bits, 40000 would become -25536; it has to act as 32767 instead.
    saturated.SetReferenceSize(40000);
    largest.SetReferenceSize(32767);
    std::vector<std::int16_t> a(kOfflineFeatureCount), b(kOfflineFeatureCount);
    // Extraction rewrites the points of the pattern it is given, so each extractor needs its own
    // copy.
    CharacterPattern first = pattern, second = pattern;
    saturated.ExtractFeatures(first, a.data());
    largest.ExtractFeatures(second, b.data());
    EXPECT_EQ(a, b);
}

TEST(MappingFunction, MapsTheExtentsToZeroAndOne) {
    // left and right are distances from the centroid, not positions: {10, 50, 30} covers 40 to 80.
    struct Case {
        double left, centroid, right;
    };
    const Case cases[] = {{10, 50, 10}, {10, 50, 30}, {30, 50, 10}, {5, 20, 200}};
    for (const Case& c : cases) {
        const MappingFunction f = MappingFunction::Fit(c.left, c.centroid, c.right);
        EXPECT_NEAR(f(c.centroid - c.left), 0.0, 1e-9);
        EXPECT_NEAR(f(c.centroid + c.right), 1.0, 1e-9);
        // Monotone between the extents.
        double previous = -1;
        // The small allowance lets rounding noise pass but no real step downwards.
        for (double x = c.centroid - c.left; x <= c.centroid + c.right; x += 1) {
            EXPECT_GE(f(x), previous - 1e-12);
            previous = f(x);
        }
    }
    // t is the left share of the whole extent, here 15 / (15 + 25) = 0.375. With 10 and 30 it is
    // 0.25, which is clamped, so the centroid no longer lands on 0.5.
    EXPECT_NEAR(MappingFunction::Fit(15, 50, 25)(50), 0.5, 1e-9);            // t = 0.375: centroid to 0.5
    EXPECT_GT(std::fabs(MappingFunction::Fit(10, 50, 30)(50) - 0.5), 0.01);  // t = 0.25 is clamped
    EXPECT_EQ(MappingFunction::Fit(0, 7, 0)(123), 0.5);                      // degenerate stripe
}

TEST(ProfileMoments, CentroidMassAndExtents) {
    // The sum is 4.5 and the centroid 9.5 / 4.5 ≈ 2.11. The mass is reported as 4, without its
    // fraction, yet the centroid is divided by the full 4.5.
    const std::vector<double> profile = {0, 2, 0, 2.5};
    const ProfileMoments moments = ComputeProfileMoments(profile);
    EXPECT_DOUBLE_EQ(moments.centroid, (2 * 1 + 2.5 * 3) / 4.5);
    EXPECT_EQ(moments.mass, 4);
    const ProfileExtents extents = ComputeProfileExtents(profile, moments.centroid, moments.mass);
    const double m = moments.centroid;
    // Each extent uses only the profile on its own side of the centroid and divides by the whole
    // truncated mass 4. That gives about 2.04 below and 1.83 above.
    EXPECT_DOUBLE_EQ(extents.lower, std::sqrt(2 * (1 - m) * (1 - m) / 4) * 2.6);
    EXPECT_DOUBLE_EQ(extents.upper, std::sqrt(2.5 * (3 - m) * (3 - m) / 4) * 2.6);
    // A profile with almost no ink counts as empty: its centroid is 0, although the only value
    // sits at position 1.
    EXPECT_EQ(ComputeProfileMoments({0, 0.00005}).centroid, 0);
}

// Adds up the ink of each direction plane over the whole grid, so a test can compare directions
// without caring where the stroke lies.
std::vector<int> PlaneTotals(const DirectionPlanes& planes) {
    std::vector<int> totals(kDirectionPlaneCount, 0);
    for (int d = 0; d < kDirectionPlaneCount; ++d)
        for (int y = 0; y < planes.GridSize(); ++y)
            for (int x = 0; x < planes.GridSize(); ++x) totals[d] += planes.At(d, x, y);
    return totals;
}

TEST(DirectionPlanes, StraightStrokesGoToTheirOwnPlane) {
    struct Case {
        int x0, y0, x1, y1;
        int plane;
    };
    // y grows downwards, so plane 2 is down and plane 6 up; plane 0 is right and plane 4 left.
    // Drawing the same line backwards must change the plane.
    const Case cases[] = {
        {10, 5, 10, 40, 2},
        {10, 40, 10, 5, 6},
        {5, 20, 40, 20, 0},
        {40, 20, 5, 20, 4},
    };
    for (const Case& c : cases) {
        DirectionPlanes planes(64);
        planes.DrawSegment(c.x0, c.y0, c.x1, c.y1);
        const std::vector<int> totals = PlaneTotals(planes);
        // Each unit move adds 100 to both pixels it joins, hence 200 per move: 35 moves give 7000.
        const int moves = std::abs(c.x1 - c.x0) + std::abs(c.y1 - c.y0);
        for (int d = 0; d < kDirectionPlaneCount; ++d)
            EXPECT_EQ(totals[d], d == c.plane ? 200 * moves : 0) << "plane " << d << " of case to " << c.plane;
    }
}

TEST(DirectionPlanes, DiagonalStrokeMostlyInItsDiagonalPlane) {
    struct Case {
        int x0, y0, x1, y1;
        int plane;
    };
    // The odd planes are the diagonals: 1 down right, 3 down left, 5 up left and 7 up right.
    const Case cases[] = {{5, 5, 30, 30, 1}, {30, 5, 5, 30, 3}, {30, 30, 5, 5, 5}, {5, 30, 30, 5, 7}};
    for (const Case& c : cases) {
        DirectionPlanes planes(64);
        planes.DrawSegment(c.x0, c.y0, c.x1, c.y1);
        const std::vector<int> totals = PlaneTotals(planes);
        const int all = std::accumulate(totals.begin(), totals.end(), 0);
        // Up to a tenth of the ink may fall into the horizontal and vertical planes, but the other
        // three diagonals must stay empty.
        EXPECT_GT(totals[c.plane], all * 9 / 10) << c.plane;
        for (int d = 1; d < kDirectionPlaneCount; d += 2) {
            if (d != c.plane) {
                EXPECT_EQ(totals[d], 0) << d;
            }
        }
    }
}

TEST(DirectionPlanes, PixelsTouchedTwiceAreCapped) {
    DirectionPlanes planes(16);
    planes.DrawSegment(2, 3, 6, 3);
    // An end pixel belongs to one move and gets 100; a pixel inside the line belongs to two and
    // gets 200.
    EXPECT_EQ(planes.At(0, 2, 3), 100);
    EXPECT_EQ(planes.At(0, 4, 3), 200);
    planes.DrawSegment(2, 3, 6, 3);  // overdrawn: 400 inside, 200 at the ends
    // Drawing itself sets no limit. Values pile up until Cap cuts them to 170, so it has to run
    // after the last segment.
    planes.Cap();
    EXPECT_EQ(planes.At(0, 2, 3), 170);
    EXPECT_EQ(planes.At(0, 4, 3), 170);
    EXPECT_EQ(planes.At(0, 7, 3), 0);
    planes.DrawSegment(9, 9, 9, 9);  // no move for a repeated point
    EXPECT_EQ(planes.At(0, 9, 9) + planes.At(2, 9, 9), 0);
}

TEST(CellValueToFeature, SquareRootWithTheStepAt23) {
    struct Case {
        double value;
        int feature;
    };
    // The feature is 12 times the square root, rounded to nearest: 22.9 gives 57.4 and so 57,
    // 22.99 gives 57.54 and so 58. From 23 on it is fixed at 57, so the result drops by one there.
    const Case cases[] = {{0, 0}, {0.001, 0}, {1, 12}, {4, 24}, {22.9, 57}, {22.99, 58}, {23, 57}, {1000, 57}};
    for (const Case& c : cases) EXPECT_EQ(CellValueToFeature(c.value), c.feature) << c.value;
}

TEST(DirectionFeatureExtractor, GridAndKernelFollowTheBlockCount) {
    struct Case {
        int blocks, grid, kernel;
    };
    // The grid is the multiple of the block count nearest to 64, such as 5 · 13 = 65. The kernel
    // has one entry more than a cell is wide: 13 + 1 = 14.
    const Case cases[] = {{8, 64, 9}, {3, 63, 22}, {7, 63, 10}, {5, 65, 14}, {6, 66, 12}, {4, 64, 17}};
    for (const Case& c : cases) {
        const DirectionFeatureExtractor extractor(c.blocks);
        EXPECT_EQ(extractor.GridSize(), c.grid);
        EXPECT_EQ(extractor.KernelSize(), c.kernel);
    }
    const DirectionFeatureExtractor extractor(8);
    // Eight planes of 64 cells make 512, and 18 further features follow them.
    EXPECT_EQ(extractor.FeatureCount(), 530);
    // Spread 25 for n = 8: w(0) = exp(-0.25 / 25).
    EXPECT_DOUBLE_EQ(extractor.Kernel(0, 0), std::exp(-0.25 / 25) * std::exp(-0.25 / 25));
    // The weight is a product of one factor per axis, each taken at the middle of its pixel:
    // distance 2 gives 2.5² = 6.25 and distance 1 gives 1.5² = 2.25.
    EXPECT_DOUBLE_EQ(extractor.Kernel(2, 1), std::exp(-6.25 / 25) * std::exp(-2.25 / 25));
    EXPECT_THROW(DirectionFeatureExtractor(0), std::invalid_argument);
    EXPECT_THROW(DirectionFeatureExtractor(33), std::invalid_argument);
}

TEST(DirectionFeatureExtractor, SamplingWeighsPixelsByTheirDistanceFromTheCellCentres) {
    // n = 8: centres at 4, 12, 20, ...; pixel 3 and pixel 4 are both at distance 0 from centre 4.
    const DirectionFeatureExtractor extractor(8);
    auto K = [&](int i, int j) { return extractor.Kernel(i, j); };
    // Cells are stored plane by plane, then row by row, with 64 to a plane.
    auto cell = [](const std::vector<double>& cells, int plane, int row, int column) {
        return cells[static_cast<std::size_t>(plane * 64 + row * 8 + column)];
    };
    {
        DirectionPlanes planes(64);
        planes.DrawSegment(4, 4, 5, 4);  // plane 0 pixels (4, 4) and (5, 4), 100 each
        // Pixel 11 is at distance 0 from centre 12, so pixels 4 and 5 are at 7 and 6. A pixel
        // value of 100 counts as weight 1.
        const auto cells = extractor.SamplePlanes(planes);
        EXPECT_DOUBLE_EQ(cell(cells, 0, 0, 0), K(0, 0) + K(0, 1));
        EXPECT_DOUBLE_EQ(cell(cells, 0, 0, 1), K(0, 7) + K(0, 6));
        EXPECT_DOUBLE_EQ(cell(cells, 0, 1, 0), K(7, 0) + K(7, 1));
        EXPECT_DOUBLE_EQ(cell(cells, 0, 1, 1), K(7, 7) + K(7, 6));
        // Centre 20 is 14 or more away from these pixels, beyond the 9 kernel entries, so nothing
        // may reach its cells.
        EXPECT_EQ(cell(cells, 0, 0, 2), 0);
        EXPECT_EQ(cell(cells, 0, 2, 0), 0);
    }
    {
        DirectionPlanes planes(64);
        planes.DrawSegment(3, 3, 3, 4);  // plane 2 pixels (3, 3) and (3, 4)
        const auto cells = extractor.SamplePlanes(planes);
        EXPECT_DOUBLE_EQ(cell(cells, 2, 0, 0), 2 * K(0, 0));
        // Pixel 3 is at distance 8 from centre 12, the last entry of the kernel, and must still
        // count.
        EXPECT_DOUBLE_EQ(cell(cells, 2, 0, 1), 2 * K(0, 8));
        EXPECT_DOUBLE_EQ(cell(cells, 2, 1, 0), K(8, 0) + K(7, 0));
        EXPECT_DOUBLE_EQ(cell(cells, 2, 1, 1), K(8, 8) + K(7, 8));
    }
    {
        DirectionPlanes planes(64);
        planes.DrawSegment(10, 10, 11, 11);  // plane 1 pixels (10, 10) and (11, 11)
        const auto cells = extractor.SamplePlanes(planes);
        // Diagonal planes are scaled by about the square root of 2, which the straight planes
        // above are not.
        EXPECT_DOUBLE_EQ(cell(cells, 1, 0, 0), (K(6, 6) + K(7, 7)) * 1.414214);
        EXPECT_DOUBLE_EQ(cell(cells, 1, 1, 1), (K(1, 1) + K(0, 0)) * 1.414214);
        // From centre 20, pixel 11 is at distance 8 and pixel 10 at 9. Only the first lies inside
        // the kernel, so one term remains.
        EXPECT_DOUBLE_EQ(cell(cells, 1, 2, 2), K(8, 8) * 1.414214);
        EXPECT_DOUBLE_EQ(cell(cells, 1, 0, 1), (K(6, 1) + K(7, 0)) * 1.414214);
    }
}

std::vector<std::int16_t> Features(const CharacterPattern& pattern, bool joined = false) {
    DirectionFeatureExtractor extractor(kOfflineBlockCount);
    return testing::ExtractedFeatures(extractor, pattern, joined);
}

// Valid for planes 0 to 7 only; the features from 512 on are not arranged in planes.
int PlaneSum(const std::vector<std::int16_t>& features, int plane) {
    return std::accumulate(features.begin() + plane * 64, features.begin() + (plane + 1) * 64, 0);
}

TEST(DirectionFeatureExtractor, VerticalStrokeFillsOnlyTheDownPlane) {
    const auto features = Features(MakePattern({{{100, 0}, {100, 50}, {100, 100}}}));
    for (int d = 0; d < 8; ++d) {
        if (d == 2) {
            EXPECT_GT(PlaneSum(features, d), 0);
        } else {
            EXPECT_EQ(PlaneSum(features, d), 0) << d;
        }
    }
    // This covers the 18 features after the planes too: each value has to fit into an unsigned
    // byte.
    for (std::int16_t v : features) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 255);
    }
}

TEST(DirectionFeatureExtractor, JoinedFeaturesDrawThePenUpMove) {
    // Two vertical strokes side by side: only the joined pattern has the slanted move from the
    // bottom of the first to the top of the second (smoothed, as the joined stroke has 4 points).
    const auto pattern = MakePattern({{{0, 0}, {0, 100}}, {{60, 0}, {60, 100}}});
    const auto separate = Features(pattern);
    const auto joined = Features(pattern, true);
    // Sums all four diagonal planes, so the check does not depend on which of them takes the
    // slanted move.
    auto diagonal = [](const std::vector<std::int16_t>& f) {
        return PlaneSum(f, 1) + PlaneSum(f, 3) + PlaneSum(f, 5) + PlaneSum(f, 7);
    };
    EXPECT_EQ(diagonal(separate), 0);
    EXPECT_GT(diagonal(joined), 0);
    EXPECT_EQ(PlaneSum(separate, 0) + PlaneSum(separate, 4), 0);
    EXPECT_GT(PlaneSum(separate, 2), 0);
}

TEST(DirectionFeatureExtractor, EmptyPatternWritesNothing) {
    const auto features = Features(CharacterPattern{});
    // Real features are never negative, so -1 marks an entry that extraction has not written.
    EXPECT_TRUE(std::all_of(features.begin(), features.end(), [](std::int16_t v) { return v == -1; }));
}

TEST(DirectionFeatureExtractor, NormalisedPointsStayInsideTheGrid) {
    // A scribble with a one-point stroke and repeated points.
    CharacterPattern pattern = MakePattern(
        {{{3, 900}, {400, 20}, {401, 20}, {401, 20}, {-250, 600}, {800, 800}}, {{77, 77}}, {{0, 0}, {5, 1000}}});
    DirectionFeatureExtractor extractor(kOfflineBlockCount);
    std::vector<std::int16_t> out(kOfflineFeatureCount, -1);
    // Extraction replaces the points by their grid positions, which is what the loop below
    // inspects. The one-point stroke must land inside the 64 by 64 grid as well.
    extractor.ExtractFeatures(pattern, out.data());
    for (const auto& stroke : pattern.strokes)
        for (const auto& p : stroke.points) {
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, 64);
            EXPECT_GE(p.y, 0);
            EXPECT_LT(p.y, 64);
        }
    for (int i = 512; i < 530; ++i) {
        EXPECT_GE(out[i], 0) << i;
        EXPECT_LE(out[i], 255) << i;
    }
    // None of the -1 fill may remain: with ink present, all 530 entries are written.
    EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](std::int16_t v) { return v == -1; }));
}

}  // namespace
}  // namespace velmora
