/*
 * Builds polygons, hulls, curves and curve sets from plain point arrays and checks the geometry
 * derived from them: containment, clipping, distances, resampling and bounding rectangles.
 * Expected values are small enough to work out by hand, and vertex order is checked as well,
 * because callers address vertices by index. Helpers build axis-parallel squares and compare
 * single vertices. The last test swaps the global diagnostics hook to record messages and restores
 * it afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Diagnostics.h"
#include "Common/EngineException.h"
#include "LatticeManager/Segmentation/GeometryShapes.h"

namespace velmora {
namespace {

// Corners run counter-clockwise from the lower left one.
CPolygon Square(float left, float bottom, float side) {
    const CPoint2D corners[4] = {
        {left, bottom}, {left + side, bottom}, {left + side, bottom + side}, {left, bottom + side}};
    return CPolygon(4, corners);
}

// Compares with a tolerance of 1e-5 and does not stop the test; the label tells which vertex or
// case failed.
void ExpectVertex(const CPoint2D& p, float x, float y, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-5) << what;
    EXPECT_NEAR(p.y, y, 1e-5) << what;
}

// Both (0, 0) and (1, 0) are lowest, and the right one wins as start. Index Count() is still valid
// and returns the first vertex again, so edges can be walked as i to i + 1 without wrapping.
TEST(GeometryShapes, HullOfSquareWithCentreStartsAtLowestRightCornerCounterClockwise) {
    const CPoint2D points[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    const CConvexHull hull(5, points);
    ASSERT_EQ(hull.Count(), 4);
    ExpectVertex(hull.GetVertex(0), 1, 0, "start");
    ExpectVertex(hull.GetVertex(1), 1, 1, "second");
    ExpectVertex(hull.GetVertex(2), 0, 1, "third");
    ExpectVertex(hull.GetVertex(3), 0, 0, "fourth");
    ExpectVertex(hull.GetVertex(4), 1, 0, "closing copy");
}

TEST(GeometryShapes, HullDropsCollinearMidpointsAndHandlesFewPoints) {
    const CPoint2D triangle[] = {{0, 0}, {2, 0}, {4, 0}, {2, 3}, {2, 1}};
    // The point (2, 0) lies on the bottom edge and (2, 1) inside, so three of the five remain.
    const CConvexHull hull(5, triangle);
    ASSERT_EQ(hull.Count(), 3);
    ExpectVertex(hull.GetVertex(0), 4, 0, "start");
    ExpectVertex(hull.GetVertex(1), 2, 3, "apex");
    ExpectVertex(hull.GetVertex(2), 0, 0, "left");

    const CPoint2D two[] = {{3, 3}, {1, 1}};
    // With two points the input order stays: (3, 3) comes first although (1, 1) is lower.
    const CConvexHull pair(2, two);
    ASSERT_EQ(pair.Count(), 2);
    ExpectVertex(pair.GetVertex(0), 3, 3, "first");
    ExpectVertex(pair.GetVertex(2), 3, 3, "closing copy");

    const CPoint2D repeated[] = {{1, 1}, {1.0005f, 1.0f}, {1, 1}};
    // Points within the coincidence tolerance collapse into one, even when they are not exactly
    // equal.
    EXPECT_EQ(CConvexHull(3, repeated).Count(), 1);
}

// The boundary belongs to the polygon. The awkward inputs are those whose test ray meets a vertex
// or runs along an edge, where a careless crossing count would flip the answer.
TEST(GeometryShapes, PolygonAreaAndPointContainment) {
    const CPolygon square = Square(0, 0, 2);
    EXPECT_FLOAT_EQ(square.Area(), 4.0f);
    struct {
        float x, y;
        bool inside;
    } cases[] = {
        {1, 1, true},
        {2, 1, true} /* on an edge */,
        {0, 0, true} /* a vertex */,
        {3, 1, false},
        {-1, 1, false},
        {1, 2.5f, false},
        {1, 0.0004f, true},
        {-1, 0, false} /* ray along the bottom edge */,
    };
    for (const auto& c : cases) EXPECT_EQ(square.Contains({c.x, c.y}), c.inside) << c.x << "," << c.y;
    const CPoint2D diamond[] = {{0, -2}, {2, 0}, {0, 2}, {-2, 0}};
    // The ray from (-3, 0) passes through two vertices of the diamond: each counts once.
    EXPECT_FALSE(CPolygon(4, diamond).Contains({-3, 0}));
    EXPECT_TRUE(CPolygon(4, diamond).Contains({-1, 0}));
}

// The result is 1 for a segment inside, 0 for one outside and -1 for one that is partly inside.
// Lying on an edge counts as inside.
TEST(GeometryShapes, SegmentAgainstPolygon) {
    const CPolygon square = Square(0, 0, 4);
    EXPECT_EQ(CSegment(1, 1, 3, 3).AgainstPolygon(square), 1);
    EXPECT_EQ(CSegment(5, 5, 6, 6).AgainstPolygon(square), 0);
    EXPECT_EQ(CSegment(2, 2, 6, 2).AgainstPolygon(square), -1);
    EXPECT_EQ(CSegment(4, 1, 4, 3).AgainstPolygon(square), 1);  // lying on an edge
}

// Against uses the same three codes but is not symmetric: it describes the first polygon relative
// to the second. To detect enclosure either way, a caller has to ask in both directions.
TEST(GeometryShapes, PolygonAgainstPolygonAndConvexIntersection) {
    const CPolygon big = Square(0, 0, 4);
    const CPolygon small = Square(1, 1, 1);
    const CPolygon shifted = Square(2, 2, 4);
    const CPolygon apart = Square(10, 10, 1);
    EXPECT_EQ(small.Against(big), 1);
    EXPECT_EQ(big.Against(small), 0);  // big encloses small: none of its edges is inside
    EXPECT_EQ(shifted.Against(big), -1);
    EXPECT_EQ(apart.Against(big), 0);

    CPolygon common;
    ASSERT_TRUE(shifted.IntersectConvex(big, common));
    EXPECT_FLOAT_EQ(common.Area(), 4.0f);  // the square [2,4] x [2,4]
    const CBox box = common.BoundingBox();
    EXPECT_FLOAT_EQ(box.left, 2.0f);
    EXPECT_FLOAT_EQ(box.top, 4.0f);
    EXPECT_FALSE(apart.IntersectConvex(big, common));

    const CPoint2D triangle[] = {{2, -1}, {7, -1}, {2, 4}};
    // The output polygon is reused and its old vertices must be replaced. The slanted side lies on
    // x + y = 6, so the part in the square is a 2 by 4 strip of area 8 less a corner of area 2.
    ASSERT_TRUE(CPolygon(3, triangle).IntersectConvex(big, common));
    EXPECT_FLOAT_EQ(common.Area(), 6.0f);  // the quadrilateral (2,0) (4,0) (4,2) (2,4)
}

TEST(GeometryShapes, CurveLengthBoxDistanceAndCrossing) {
    const CPoint2D l[] = {{0, 0}, {3, 0}, {3, 4}};
    const CCurve curve(3, l);
    EXPECT_FLOAT_EQ(curve.Length(), 7.0f);
    const CBox box = curve.BoundingBox();
    EXPECT_FLOAT_EQ(box.right, 3.0f);
    EXPECT_FLOAT_EQ(box.top, 4.0f);
    // The centroid is the mean of the vertices, (0 + 3 + 3) / 3 = 2; weighting by length would
    // give about 2.36.
    EXPECT_FLOAT_EQ(curve.Centroid().x, 2.0f);

    const CPoint2D crossing[] = {{1, -1}, {1, 1}};
    const CPoint2D apart[] = {{6, 0}, {6, 4}};
    EXPECT_TRUE(curve.Crosses(CCurve(2, crossing)));
    EXPECT_FLOAT_EQ(curve.DistanceTo(CCurve(2, crossing)), 0.0f);
    EXPECT_FLOAT_EQ(curve.DistanceTo(CCurve(2, apart)), 3.0f);
    // An empty curve has no nearest point and answers with a huge distance, so it loses any search
    // for a minimum.
    EXPECT_FLOAT_EQ(CCurve().DistanceTo(CPoint2D(1, 1)), 1e10f);
    const CPoint2D single[] = {{0, 5}};
    EXPECT_FLOAT_EQ(CCurve(1, single).DistanceTo(CPoint2D(0, 2)), 3.0f);
    EXPECT_TRUE(CSegment(2, -1, 2, 1).CrossesCurve(curve));
    EXPECT_FALSE(CSegment(2, 1, 2, 3).CrossesCurve(curve));
}

TEST(GeometryShapes, RemovingVertices) {
    // The first three points lie within the tolerance of each other and (1, 1) comes twice, so six
    // vertices shrink to three.
    const CPoint2D p[] = {{0, 0}, {0.0f, 0.0004f}, {0, 0}, {1, 1}, {1, 1}, {2, 2}};
    CCurve curve(6, p);
    curve.RemoveRepeatedVertices();
    ASSERT_EQ(curve.Count(), 3);
    ExpectVertex(curve.GetVertex(1), 1, 1, "second");
    curve.RemoveVertex(0);
    ExpectVertex(curve.GetVertex(0), 1, 1, "after removal");
    CCurve one(1, p);
    // The last remaining vertex cannot be removed; the call leaves the curve as it is.
    one.RemoveVertex(0);
    EXPECT_EQ(one.Count(), 1);
}

struct ResampleCase {
    const char* name;
    std::vector<CPoint2D> input;
    float step;
    std::vector<CPoint2D> expected;
};

// Each new point is where the polyline leaves a circle of radius step around the previous one, so
// spacing is straight-line distance, not length along the path. In the corner case (4, 0) is 4
// away and is skipped, and (4, 3) is exactly 5 away. The end point is added if it is more than
// half a step from the last point: with step 4, a rest of 3 is kept and a rest of 2 dropped. A
// step longer than the whole line still keeps both ends.
TEST(GeometryShapes, ResamplingWalksACircleAlongThePolyline) {
    const ResampleCase cases[] = {
        {"straight line", {{0, 0}, {10, 0}}, 3, {{0, 0}, {3, 0}, {6, 0}, {9, 0}}},
        {"last point kept beyond half a step", {{0, 0}, {11, 0}}, 4, {{0, 0}, {4, 0}, {8, 0}, {11, 0}}},
        {"last point dropped at half a step", {{0, 0}, {10, 0}}, 4, {{0, 0}, {4, 0}, {8, 0}}},
        {"step longer than the polyline", {{0, 0}, {1, 0}, {2, 0}}, 50, {{0, 0}, {2, 0}}},
        {"all points coincide", {{5, 5}, {5, 5}, {5.0f, 5.0002f}}, 1, {{5, 5}}},
        {"corner", {{0, 0}, {4, 0}, {4, 6}}, 5, {{0, 0}, {4, 3}, {4, 6}}},
        {"repeated middle points", {{0, 0}, {2, 0}, {2, 0}, {4, 0}}, 2, {{0, 0}, {2, 0}, {4, 0}}},
        {"zero step leaves it", {{0, 0}, {1, 0}}, 0, {{0, 0}, {1, 0}}},
    };
    for (const auto& c : cases) {
        CCurve curve(static_cast<int>(c.input.size()), c.input.data());
        curve.Resample(c.step);
        ASSERT_EQ(curve.Count(), static_cast<int>(c.expected.size())) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            ExpectVertex(curve.GetVertex(static_cast<int>(i)), c.expected[i].x, c.expected[i].y, c.name);
    }
}

// With a step of 0.0001, neighbouring new points would coincide under the tolerance, so the walk
// could stop advancing. The test asks that it ends and reaches the end point, and leaves the exact
// count open.
TEST(GeometryShapes, ResamplingWithAStepBelowTheToleranceStillEnds) {
    const CPoint2D p[] = {{0, 0}, {0.01f, 0.0f}};
    CCurve curve(2, p);
    curve.Resample(0.0001f);
    EXPECT_GE(curve.Count(), 2);
    ExpectVertex(curve.GetVertex(curve.Count() - 1), 0.01f, 0, "end");
}

TEST(GeometryShapes, CurveSetCurvesHullAndResampling) {
    // The counts cut the flat point array into consecutive curves: the first takes two points, the
    // second the next three. The gap between curves adds no length, so the total is 6 + 3 + 6 =
    // 15.
    const int counts[] = {2, 3};
    const CPoint2D p[] = {{0, 0}, {6, 0}, {0, 3}, {0, 6}, {6, 6}};
    CCurveSet set(2, counts, p);
    EXPECT_EQ(set.Total(), 5);
    EXPECT_FLOAT_EQ(set.TotalLength(), 15.0f);
    const CCurve second = set.GetCurve(1);
    ASSERT_EQ(second.Count(), 3);
    ExpectVertex(second.GetVertex(0), 0, 3, "second curve");
    // The hull covers the points of both curves; (0, 3) lies on its left side and drops out.
    EXPECT_EQ(set.ConvexHull().Count(), 4);
    set.Resample(3);
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.PointCounts()[0], 3);  // 0, 3, 6
    EXPECT_EQ(set.PointCounts()[1], 4);  // (0,3) (0,6) (3,6) (6,6)
    EXPECT_EQ(set.Total(), 7);
}

TEST(GeometryShapes, ExtremePointsAndBoundingRectangle) {
    const CPoint2D p[] = {{1, 1}, {5, 2}, {3, 0}, {0.0f, 1.5f}, {4, 3}};
    // The results are indices into the array. The direction (0, 2) is normalised first, otherwise
    // the spread would be 6 instead of 3.
    const ExtremeResult up = ExtremePoints(5, p, {0, 2});
    EXPECT_EQ(up.largest, 4);
    EXPECT_EQ(up.smallest, 2);
    EXPECT_FLOAT_EQ(up.spread, 3.0f);

    // Thickness is measured along the given normal and length across it.
    const RectangleResult r = BoundingRectangle(5, p, {0, 1});
    EXPECT_FLOAT_EQ(r.thickness, 3.0f);
    EXPECT_FLOAT_EQ(r.length, 5.0f);
    // Along (n_y, -n_x) = (1, 0): far point x = 5, near point x = 0; upper line y = 3.
    ExpectVertex(r.rectangle.GetVertex(0), 5, 3, "R0");
    ExpectVertex(r.rectangle.GetVertex(1), 0, 3, "R1");
    ExpectVertex(r.rectangle.GetVertex(2), 0, 0, "R2");
    ExpectVertex(r.rectangle.GetVertex(3), 5, 0, "R3");
    EXPECT_FLOAT_EQ(r.rectangle.Area(), 15.0f);
}

// Form 1 extends the side in the given direction, 2 * 3 = 6; form 2 extends it both ways, 2 * 6 =
// 12. The direction is normalised, so (2, 0) still moves the corner by 3 and not 6.
TEST(GeometryShapes, ParallelogramForms) {
    const CSegment side(0, 0, 0, 2);
    const CPolygon one = side.Parallelogram(3, {2, 0}, 1);
    EXPECT_FLOAT_EQ(one.Area(), 6.0f);
    ExpectVertex(one.GetVertex(0), 3, 0, "form 1");
    const CPolygon two = side.Parallelogram(3, {2, 0}, 2);
    EXPECT_FLOAT_EQ(two.Area(), 12.0f);
    ExpectVertex(two.GetVertex(1), -3, 0, "form 2");
}

TEST(GeometryShapes, IndexLists) {
    int values[] = {4, 7, 9, 7};
    int count = 4;
    EXPECT_EQ(FindInIndexList(count, values, 7), 1);
    EXPECT_EQ(FindInIndexList(count, values, 5), -1);
    EXPECT_FALSE(RemoveFromIndexList(count, values, 5));
    EXPECT_EQ(count, 4);
    // The first match is removed, later entries move up in order and count is reduced through the
    // reference: 4, 7, 9, 7 becomes 4, 9, 7.
    EXPECT_TRUE(RemoveFromIndexList(count, values, 7));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(values[1], 9);
    EXPECT_EQ(values[2], 7);
}

TEST(GeometryShapes, FlipPointsY) {
    CPoint2D p[] = {{1, 2}, {3, -4}};
    FlipPointsY(2, p);
    EXPECT_EQ(p[0].y, -2.0f);
    EXPECT_EQ(p[1].y, 4.0f);
}

TEST(GeometryShapes, IndexErrorsReportTheirMessageAndRaise) {
    std::vector<std::string> messages;
    // The lambda refers to the local vector, so the previous hook must be back before this test
    // returns.
    auto previous = SetDiagnosticsHook([&](const std::string& text, const std::string&) { messages.push_back(text); });
    const CPoint2D p[] = {{0, 0}, {1, 0}};
    EXPECT_THROW(CCurve(2, p).GetVertex(2), RecognizerException);
    EXPECT_THROW(CPolygon(2, p).GetVertex(3), RecognizerException);
    EXPECT_THROW(CPolygon().GetVertex(0), RecognizerException);
    EXPECT_THROW(CConvexHull(2, p).GetVertex(-1), RecognizerException);
    EXPECT_THROW(CCurveSet().GetCurve(0), RecognizerException);
    EXPECT_THROW(CSegment(0, 0, 1, 0).Parallelogram(1, {0, 1}, 3), RecognizerException);
    SetDiagnosticsHook(previous);
    // One message per failing call, in call order; the fixed indices below depend on that order.
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0], "Index over range or NULL pointer in CCurve::GetVertex() !\n");
    EXPECT_EQ(messages[4], "Index over range or NULL pointer in CCurveSet::GetCurve()!\n");
    EXPECT_EQ(messages[5], "Error in CPolygon CSegment::Parallelogram()!\n");
}

}  // namespace
}  // namespace velmora
