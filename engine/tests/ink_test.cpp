/*
 * Checks the ink model from single strokes up to whole ink sets: boxes and centroids, scaling into
 * the 16-bit range, and the assignment of strokes to writing boxes. Scaling changes strokes,
 * writing area and boxes in place, and assignment then reads stroke centroids against those boxes
 * and leaves its result in each stroke's cutKind. Scaling therefore has to come before assignment
 * and must treat strokes and boxes alike. Many expected values depend on truncation toward zero.
 */
#include <gtest/gtest.h>

#include "Recognizer/Ink/InkSet.h"

namespace velmora {
namespace {

// Sets just the points; the stored bounding box stays empty until something computes it.
Stroke MakeStroke(std::vector<InkPoint> points) {
    Stroke stroke;
    stroke.points = std::move(points);
    return stroke;
}

InkSet MakeInk(std::vector<std::vector<InkPoint>> strokes) {
    InkSet ink;
    for (auto& points : strokes) ink.strokes.push_back(MakeStroke(std::move(points)));
    return ink;
}

TEST(Stroke, NewStrokeHoldsTheEmptyBoxAndNoCut) {
    Stroke stroke;
    EXPECT_EQ(stroke.boundingBox, Box::Empty());
    EXPECT_EQ(stroke.cutKind, NoCut);
    EXPECT_EQ(stroke.cutLogProbability, 0.0);
    EXPECT_EQ(stroke.ComputeBoundingBox(), Box::Empty());
}

TEST(Stroke, BoundingBoxCoversEveryPoint) {
    Stroke stroke = MakeStroke({{5, -2}, {-1, 7}, {3, 3}});
    // The box is returned and also stored in the stroke.
    const Box box = stroke.ComputeBoundingBox();
    EXPECT_EQ(box, (Box{-1, -2, 5, 7}));
    EXPECT_EQ(stroke.boundingBox, box);
}

// The mean is truncated, not rounded or floored: -3 / 2 gives -1, and 3 / 2 gives 1.
TEST(Stroke, CentroidTruncatesTowardZero) {
    struct Case {
        std::vector<InkPoint> points;
        InkPoint expected;
    };
    const Case cases[] = {
        {{{0, 0}, {3, 1}}, {1, 0}},
        {{{-3, 0}, {0, 0}}, {-1, 0}},
        {{{-1, -1}, {-2, -2}}, {-1, -1}},
        {{{7, 9}}, {7, 9}},
    };
    for (const Case& c : cases) {
        const InkPoint centre = MakeStroke(c.points).Centroid();
        EXPECT_EQ(centre.x, c.expected.x);
        EXPECT_EQ(centre.y, c.expected.y);
    }
}

TEST(Stroke, UnionOfStrokeBoxes) {
    InkSet ink = MakeInk({{{0, 0}, {10, 2}}, {{-4, 5}, {3, 20}}, {{2, 2}}});
    // No box was computed beforehand, so the union has to work from the points themselves. A count
    // of zero gives the empty box.
    EXPECT_EQ(UnionStrokeBoxes(ink.strokes.data(), 3), (Box{-4, 0, 10, 20}));
    EXPECT_EQ(UnionStrokeBoxes(ink.strokes.data() + 2, 1), (Box{2, 2, 2, 2}));
    EXPECT_EQ(UnionStrokeBoxes(ink.strokes.data(), 0), Box::Empty());
}

TEST(InkSet, WritingAreaCoversWidthTimesHeight) {
    InkSet ink;
    ink.SetWritingArea(100, 50);
    // Edges are inclusive, so the right edge of a width of 100 is 99.
    EXPECT_EQ(ink.writingArea.right, 99);
    EXPECT_EQ(ink.writingArea.bottom, 49);
    EXPECT_EQ(ink.writingArea.width, 100);
    EXPECT_EQ(ink.writingArea.height, 50);
}

// One factor, 32767 divided by the largest absolute coordinate, applies to x and y of the whole
// set, which keeps the shape. For -40000 it is about 0.819, so 10000 becomes 8191 and 1 becomes 0.
// The limit is symmetric: -32768 is already too large.
TEST(InkSet, ScalingShrinksOnlyInkOutsideTheSixteenBitRange) {
    struct Case {
        const char* name;
        std::vector<InkPoint> points;
        std::vector<InkPoint> expected;
    };
    const Case cases[] = {
        {"limits kept", {{32767, -32767}, {1000, 5}}, {{32767, -32767}, {1000, 5}}},
        {"one coordinate over", {{32768, 0}, {1000, -1000}}, {{32767, 0}, {999, -999}}},
        {"negative side dominates", {{-40000, 10000}, {0, 1}}, {{-32767, 8191}, {0, 0}}},
        {"y alone out of range", {{10, -32768}}, {{9, -32767}}},
    };
    for (const Case& c : cases) {
        InkSet ink = MakeInk({c.points});
        ink.ScaleCoordinates();
        ASSERT_EQ(ink.strokes[0].points.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(ink.strokes[0].points[i].x, c.expected[i].x) << c.name << " point " << i;
            EXPECT_EQ(ink.strokes[0].points[i].y, c.expected[i].y) << c.name << " point " << i;
        }
    }
}

TEST(InkSet, ScalingRecomputesTheWritingAreaSizeFromItsEdges) {
    InkSet ink = MakeInk({{{65534, 0}}});
    ink.SetWritingArea(100, 50);
    ink.ScaleCoordinates();
    EXPECT_EQ(ink.strokes[0].points[0].x, 32767);
    EXPECT_EQ(ink.writingArea.right, 49);
    EXPECT_EQ(ink.writingArea.bottom, 24);
    // The factor is 0.5, so the right edge 99 becomes 49. The width is then taken as the
    // difference of the edges, 49 - 0, and not as the inclusive count that SetWritingArea uses.
    EXPECT_EQ(ink.writingArea.width, 49);
    EXPECT_EQ(ink.writingArea.height, 24);
}

// Boxed ink beyond the 16-bit range: the boxes shrink with the strokes, so that every stroke is
// still assigned to the box it was written into.
TEST(InkSet, ScalingShrinksTheWritingBoxesWithTheInk) {
    InkSet ink = MakeInk({{{10000, 10000}, {30000, 30000}}, {{50000, 10000}, {60000, 30000}}, {{55000, 20000}}});
    ink.writingBoxes = {{0, 0, 39999, 39999}, {40000, 0, 79999, 39999}};
    ink.ScaleCoordinates();
    // The factor comes from the strokes, whose largest coordinate is 60000; the box edge at 79999
    // has no say in it.
    const double f = 32767.0 / 60000.0;
    EXPECT_EQ(ink.writingBoxes[1], (Box{static_cast<std::int32_t>(f * 40000), 0, static_cast<std::int32_t>(f * 79999),
                                        static_cast<std::int32_t>(f * 39999)}));
    ink.AssignStrokesToBoxes();
    EXPECT_EQ(ink.strokes[0].cutKind, LineStart);
    EXPECT_EQ(ink.strokes[1].cutKind, CertainCut) << "the second box starts a character";
    EXPECT_EQ(ink.strokes[2].cutKind, NoCut) << "still in the second box";
}

// An empty first stroke switches scaling off for the whole set, even with later points far out of
// range. A set without strokes must also pass through.
TEST(InkSet, NoScalingWhenTheFirstStrokeHasNoPoints) {
    InkSet ink = MakeInk({{}, {{100000, 100000}}});
    ink.ScaleCoordinates();
    EXPECT_EQ(ink.strokes[1].points[0].x, 100000);
    InkSet empty;
    EXPECT_NO_THROW(empty.ScaleCoordinates());
}

// The first stroke is LineStart. A later one is CertainCut when its box index is higher than any
// reached so far, otherwise NoCut, so going back to an earlier box starts nothing new. Strokes
// outside every box count as one further box after the last. In A B A B the indices are 0, 1, 0,
// 1, and just the second stroke is a cut.
TEST(InkSet, StrokesAreAssignedToTheFirstBoxHoldingTheirCentroid) {
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        std::vector<InkPoint> centres;  // one one-point stroke per centre
        std::vector<std::int32_t> kinds;
    };
    const Box a{0, 0, 99, 99}, b{100, 0, 199, 99};
    const Case cases[] = {
        {"A B A B", {a, b}, {{50, 50}, {150, 50}, {50, 50}, {150, 50}}, {LineStart, CertainCut, NoCut, NoCut}},
        {"edge counts as inside", {a, b}, {{99, 99}, {100, 0}}, {LineStart, CertainCut}},
        {"earlier overlapping box wins", {a, {50, 0, 150, 99}}, {{60, 10}, {120, 10}}, {LineStart, CertainCut}},
        {"outside every box follows all boxes", {a, b}, {{500, 500}, {50, 50}, {150, 50}}, {LineStart, NoCut, NoCut}},
        {"outside every box after the last box", {a, b}, {{50, 50}, {150, 50}, {500, 500}},
         {LineStart, CertainCut, CertainCut}},
        {"no boxes: one character", {}, {{1, 1}, {2, 2}}, {LineStart, NoCut}},
    };
    for (const Case& c : cases) {
        InkSet ink;
        ink.writingBoxes = c.boxes;
        // With a single point the centroid is that point, so the table controls the box directly.
        for (const InkPoint& p : c.centres) ink.strokes.push_back(MakeStroke({p}));
        ink.AssignStrokesToBoxes();
        for (std::size_t i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ(ink.strokes[i].cutKind, c.kinds[i]) << c.name << " stroke " << i;
    }
}

}  // namespace
}  // namespace velmora
