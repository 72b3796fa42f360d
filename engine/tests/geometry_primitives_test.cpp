/*
 * Pins down the numeric conventions of the 2D primitives: points used as vectors, lines, segments,
 * circles and boxes. Small inputs with results that can be worked out by hand go in, and the tests
 * check coordinates, tolerances and the integer codes by which intersections report their outcome.
 * Callers branch on those codes and on the -1 angle of a zero vector, so a change in either shows
 * up here first. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LatticeManager/Segmentation/GeometryPrimitives.h"

namespace velmora {
namespace {

struct AngleCase {
    float x, y, expected;
};

// Angles are in radians and run counter-clockwise from 0 up to 2 pi, so (1, -1) gives -0.785 +
// 6.283 = 5.498 rather than a negative value. That leaves -1 free to mark a vector without
// direction, and a length of 5e-7 already counts as zero.
TEST(GeometryPrimitives, VectorAngleCoversEveryQuadrantAndTheZeroVector) {
    const AngleCase cases[] = {
        {1, 0, 0.0f},
        {0, 1, 1.5707963f},
        {-1, 0, 3.1415925f},
        {0, -1, 4.712389f},
        {1, -1, std::atan(-1.0f) + 6.283185f},
        {1, 1, std::atan(1.0f)},
        {-1, -1, std::atan(1.0f) + 3.1415925f},
        {0, 0, -1.0f},
        {0, 5e-7f, -1.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(CPoint2D(c.x, c.y).Angle(), c.expected) << c.x << "," << c.y;
}

TEST(GeometryPrimitives, AngleBetweenClampsNearlyParallelVectors) {
    // The true angle is about 0.0001, yet the result must be 0: a cosine this close to 1 is
    // treated as parallel.
    EXPECT_FLOAT_EQ(CPoint2D(1.0f, 0.0f).AngleTo(CPoint2D(0.9999999f, 0.0001f)), 0.0f);
    EXPECT_FLOAT_EQ(CPoint2D(1.0f, 0.0f).AngleTo(CPoint2D(-2.0f, 0.0f)), std::acos(-1.0f));
    EXPECT_NEAR(CPoint2D(1.0f, 0.0f).AngleTo(CPoint2D(0.0f, 3.0f)), 1.5707963f, 1e-6);
    EXPECT_FLOAT_EQ(CPoint2D(0.0f, 0.0f).AngleTo(CPoint2D(1.0f, 0.0f)), -1.0f);
}

// The tolerance applies to each coordinate by itself. Offsets of 0.0009 in both x and y pass
// although the distance is about 0.00127, while 0.0011 in x alone fails.
TEST(GeometryPrimitives, CoincidenceAndBoxContainmentUseTheLooseTolerance) {
    EXPECT_TRUE(CPoint2D(1.0f, 1.0f).Coincides(CPoint2D(1.0009f, 0.9991f)));
    EXPECT_FALSE(CPoint2D(1.0f, 1.0f).Coincides(CPoint2D(1.0011f, 1.0f)));
    // (x - r)(x - l) <= 0.001: just outside the right edge still counts for a wide box.
    EXPECT_TRUE(CPoint2D(10.00009f, 5.0f).InsideBox(0, 10, 0, 10));
    // Here the product is 0.1 * 10.1 = 1.01, far above the limit; at 10.00009 it was about 0.0009.
    EXPECT_FALSE(CPoint2D(10.1f, 5.0f).InsideBox(0, 10, 0, 10));
    EXPECT_TRUE(CPoint2D(0.0f, 10.0f).InsideBox(0, 10, 0, 10));
}

TEST(GeometryPrimitives, UnitVectorsOfZeroVectorsAreZero) {
    const CPoint2D zero = CPoint2D(0.0f, 5e-7f).Unit();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    // The perpendicular is the vector turned clockwise: (3, 4) becomes (4, -3), divided by its
    // length 5.
    const CPoint2D perp = CPoint2D(3.0f, 4.0f).UnitPerpendicular();
    EXPECT_FLOAT_EQ(perp.x, 0.8f);
    EXPECT_FLOAT_EQ(perp.y, -0.6f);
}

// Intersect returns 1 for a single point, 0 for parallel lines and -1 for the same line. The point
// is written in the first case, so callers must look at the code before they use it.
TEST(GeometryPrimitives, LineIntersectionDistinguishesParallelAndSameLines) {
    CPoint2D p(-7.0f, -7.0f);
    const CLine xAxis = CLine::Through({0.0f, 0.0f}, {1.0f, 0.0f});
    EXPECT_EQ(xAxis.Intersect(CLine::Through({2.0f, -1.0f}, {2.0f, 3.0f}), p), 1);
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6);
    // Reset to a value no intersection here could give, so that a stray write in the next two
    // calls would be noticed.
    p = {-7.0f, -7.0f};
    EXPECT_EQ(xAxis.Intersect(CLine::Through({0.0f, 1.0f}, {5.0f, 1.0f}), p), 0);
    EXPECT_EQ(xAxis.Intersect(CLine::Through({3.0f, 0.0f}, {7.0f, 0.0f}), p), -1);
    EXPECT_EQ(p.x, -7.0f);  // no point is produced
}

TEST(GeometryPrimitives, FootAndDistancesToLinesAndSegments) {
    const CLine diagonal = CLine::Through({0.0f, 0.0f}, {2.0f, 2.0f});
    const CPoint2D foot = diagonal.Foot({2.0f, 0.0f});
    EXPECT_FLOAT_EQ(foot.x, 1.0f);
    EXPECT_FLOAT_EQ(foot.y, 1.0f);
    EXPECT_FLOAT_EQ(CPoint2D(2.0f, 0.0f).DistanceToLine(diagonal), std::sqrt(2.0f));
    // Points mirrored in the line get opposite signs. Which side is positive is left open by this
    // check.
    EXPECT_FLOAT_EQ(CPoint2D(2.0f, 0.0f).SignedDistanceToLine(diagonal),
                    -CPoint2D(0.0f, 2.0f).SignedDistanceToLine(diagonal));
    const CPoint2D a(0.0f, 0.0f), b(4.0f, 0.0f);
    // Past an end the distance is taken to that end: from (-3, 4) to A it is 5, while the infinite
    // line is just 4 away.
    EXPECT_FLOAT_EQ(CPoint2D(-3.0f, 4.0f).DistanceToSegment(a, b), 5.0f);  // before A
    EXPECT_FLOAT_EQ(CPoint2D(7.0f, 4.0f).DistanceToSegment(a, b), 5.0f);   // beyond B
    EXPECT_FLOAT_EQ(CPoint2D(2.0f, -3.0f).DistanceToSegment(a, b), 3.0f);  // over the inside
    // A degenerate segment measures to its one point.
    EXPECT_FLOAT_EQ(CPoint2D(3.0f, 4.0f).DistanceToSegment(a, a), 5.0f);
}

TEST(GeometryPrimitives, PointOnSegment) {
    const CPoint2D a(0.0f, 0.0f), b(4.0f, 2.0f);
    EXPECT_TRUE(CPoint2D(2.0f, 1.0f).LiesOnSegment(a, b));
    EXPECT_TRUE(CPoint2D(4.0005f, 2.0f).LiesOnSegment(a, b));  // coincides with B
    EXPECT_FALSE(CPoint2D(6.0f, 3.0f).LiesOnSegment(a, b));    // on the line, outside the box
    // This point is inside the box of the segment but about 0.09 off the line, so both conditions
    // are needed.
    EXPECT_FALSE(CPoint2D(2.0f, 1.1f).LiesOnSegment(a, b));
}

struct SegmentPairCase {
    const char* name;
    CSegment s, t;
    bool intersects;
    float x, y;  // the intersection point when intersecting
};

// Collinear segments that overlap have no single crossing, so the middle of the shared part is
// returned: [0, 2] and [1, 3] share [1, 2], which gives 1.5. A segment of zero length acts as a
// point and still intersects when it lies on the other one.
TEST(GeometryPrimitives, SegmentIntersectionPoints) {
    const SegmentPairCase cases[] = {
        {"crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, true, 1.0f, 1.0f},
        {"shared endpoint", {0, 0, 1, 0}, {1, 0, 1, 1}, true, 1.0f, 0.0f},
        {"collinear overlap", {0, 0, 2, 0}, {1, 0, 3, 0}, true, 1.5f, 0.0f},
        {"collinear contained", {0, 0, 4, 0}, {1, 0, 2, 0}, true, 1.5f, 0.0f},
        {"collinear apart", {0, 0, 1, 0}, {2, 0, 3, 0}, false, 0, 0},
        {"parallel", {0, 0, 2, 0}, {0, 1, 2, 1}, false, 0, 0},
        {"touching T", {0, 0, 2, 0}, {1, 0, 1, 5}, true, 1.0f, 0.0f},
        {"short of each other", {0, 0, 1, 1}, {3, 0, 2, 0.9f}, false, 0, 0},
        {"degenerate first", {1, 0, 1, 0}, {0, 0, 2, 0}, true, 1.0f, 0.0f},
        {"degenerate second", {0, 0, 2, 0}, {1.5f, 0, 1.5f, 0}, true, 1.5f, 0.0f},
    };
    for (const auto& c : cases) {
        CPoint2D p;
        // The yes/no query and the point computation are asked separately and have to agree for
        // the same pair.
        EXPECT_EQ(c.s.Intersects(c.t), c.intersects) << c.name;
        ASSERT_EQ(c.s.IntersectionPoint(c.t, p), c.intersects) << c.name;
        if (!c.intersects) continue;
        EXPECT_NEAR(p.x, c.x, 1e-5) << c.name;
        EXPECT_NEAR(p.y, c.y, 1e-5) << c.name;
    }
}

TEST(GeometryPrimitives, SegmentDistanceIsZeroOnlyWhenTheyIntersect) {
    EXPECT_FLOAT_EQ(CSegment(0, 0, 2, 2).DistanceTo(CSegment(0, 2, 2, 0)), 0.0f);
    EXPECT_FLOAT_EQ(CSegment(0, 0, 2, 0).DistanceTo(CSegment(0, 3, 2, 3)), 3.0f);
    // The nearest pair is the end (2, 0) and the start (5, 4), with differences 3 and 4, hence 5.
    EXPECT_FLOAT_EQ(CSegment(0, 0, 2, 0).DistanceTo(CSegment(5, 4, 9, 9)), 5.0f);
}

// The code is the number of crossing points minus one: 1 for two, 0 for one or a tangent, -1 for
// none. For a segment, just the points that lie on it count, and a single one is placed in the
// first output.
TEST(GeometryPrimitives, CircleCrossingsOfLinesAndSegments) {
    const CCircle unit({0.0f, 0.0f}, 1.0f);
    CPoint2D a, b;
    EXPECT_EQ(CLine::Through({-5.0f, 0.0f}, {5.0f, 0.0f}).CrossCircle(unit, a, b), 1);
    EXPECT_FLOAT_EQ(std::fabs(a.x), 1.0f);
    // The order of the two points is not fixed, so the test asks for opposite x values instead of
    // naming which is which.
    EXPECT_FLOAT_EQ(a.x, -b.x);
    EXPECT_EQ(CLine::Through({-5.0f, 1.0f}, {5.0f, 1.0f}).CrossCircle(unit, a, b), 0);  // tangent
    EXPECT_NEAR(a.x, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(a.y, 1.0f);
    EXPECT_EQ(CLine::Through({-5.0f, 2.0f}, {5.0f, 2.0f}).CrossCircle(unit, a, b), -1);

    EXPECT_EQ(CSegment(0, 0, 5, 0).CrossCircle(unit, a, b), 0);  // from the centre outward
    EXPECT_FLOAT_EQ(a.x, 1.0f);
    EXPECT_EQ(CSegment(-5, 0, 5, 0).CrossCircle(unit, a, b), 1);
    EXPECT_EQ(CSegment(0, 0, 0.5f, 0).CrossCircle(unit, a, b), -1);  // wholly inside
    // The carrying line y = 1 touches the circle at (0, 1), but the segment starts at x = 2.
    EXPECT_EQ(CSegment(2, 1, 5, 1).CrossCircle(unit, a, b), -1);     // tangent point outside the segment
}

TEST(GeometryPrimitives, StraddlingAllowsTouchingButNotOneSide) {
    const CSegment base(0, 0, 10, 0);
    EXPECT_TRUE(CSegment(5, -1, 5, 1).Straddles(base));
    EXPECT_TRUE(CSegment(5, 0, 5, 1).Straddles(base));  // an end on the line
    EXPECT_FALSE(CSegment(5, 0.5f, 5, 1).Straddles(base));
}

TEST(GeometryPrimitives, BoxesFromCornersAndOverlap) {
    // Opposite corners may come in either order and are sorted. Y points up here, so top is the
    // larger y.
    const CBox box = CBox::FromCorners(4, -1, 1, 3);
    EXPECT_EQ(box.left, 1.0f);
    EXPECT_EQ(box.right, 4.0f);
    EXPECT_EQ(box.top, 3.0f);
    EXPECT_EQ(box.bottom, -1.0f);
    // Size is the longer of the two sides, 3 and 4.
    EXPECT_FLOAT_EQ(box.Size(), 4.0f);
    EXPECT_TRUE(box.Overlaps(CBox(4.0005f, 9, 3, 0)));  // touching within the tolerance
    EXPECT_FALSE(box.Overlaps(CBox(4.01f, 9, 3, 0)));
    EXPECT_FALSE(box.Overlaps(CBox(0, 9, -2, -5)));
}

TEST(GeometryPrimitives, SegmentRatioPointsAndProjection) {
    const CSegment s(0, 0, 6, 0);
    EXPECT_FLOAT_EQ(s.Midpoint().x, 3.0f);
    // The ratio is the first part to the second, not a fraction of the length: 2 means 2:1, so (0
    // + 2 * 6) / (1 + 2) = 4.
    EXPECT_FLOAT_EQ(s.PointAtRatio(2.0f).x, 4.0f);
    // Each end is projected separately and the order of the ends is kept.
    const CSegment projected = CSegment(1, 5, 4, -2).ProjectOnto(CLine::Through({0, 0}, {1, 0}));
    EXPECT_FLOAT_EQ(projected.p0.x, 1.0f);
    EXPECT_NEAR(projected.p0.y, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(projected.p1.x, 4.0f);
}

}  // namespace
}  // namespace velmora
