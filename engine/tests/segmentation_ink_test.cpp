/*
 * Follows ink through its preparation for segmentation, all of it done in place on an InkSet.
 * Strokes are taken over without the empty ones, and coordinates are brought into the sixteen-bit
 * range together with the writing area and boxes. Strokes are then marked with a cut kind, either
 * from the writing boxes or from detected text lines. Expected values are exact integers, so the
 * direction of rounding is part of what is tested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LatticeManager/Segmentation/SegmentationInk.h"
#include "LatticeManager/Segmentation/TextLineAdapter.h"
#include "SegmentationFixtures.h"

namespace velmora::segmentation {
namespace {

using testing::AddRow;
using testing::Kinds;
using testing::MakeStroke;

TEST(SegmentationInk, EmptyStrokesAreDroppedWhenTaken) {
    std::vector<Stroke> pending{MakeStroke({{1, 1}}), MakeStroke({}), MakeStroke({{2, 2}, {3, 3}})};
    InkSet ink;
    ink.TakeStrokes(pending);
    // Taking empties the caller's list, and the stroke without points disappears, so the two-point
    // stroke moves up to index 1.
    EXPECT_TRUE(pending.empty());
    ASSERT_EQ(ink.strokes.size(), 2u);
    EXPECT_EQ(ink.strokes[1].points.size(), 2u);
}

struct ScaleCase {
    const char* name;
    std::vector<InkPoint> points;
    std::vector<InkPoint> expected;
};

TEST(SegmentationInk, CoordinatesLeavingSixteenBitsAreScaledTowardTheOrigin) {
    // The largest magnitude sets one factor for both axes, and fractions are cut off. For 32768
    // the factor is 32767/32768, so 1000 becomes 999.97 and then 999; for -40000 it is about
    // 0.819, so 10000 becomes 8191.75 and then 8191.
    const ScaleCase cases[] = {
        {"inside the range", {{32767, -32767}, {5, 5}}, {{32767, -32767}, {5, 5}}},
        {"one coordinate of 32768", {{32768, 1000}}, {{32767, 999}}},
        {"negative dominates", {{-40000, 10000}}, {{-32767, 8191}}},
    };
    for (const auto& c : cases) {
        InkSet ink;
        ink.strokes.push_back(MakeStroke(c.points));
        ink.ScaleCoordinates();
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(ink.strokes[0].points[i].x, c.expected[i].x) << c.name;
            EXPECT_EQ(ink.strokes[0].points[i].y, c.expected[i].y) << c.name;
        }
    }
}

TEST(SegmentationInk, ScalingTakesTheWritingAreaAndTheWritingBoxesAlong) {
    InkSet ink;
    ink.strokes.push_back(MakeStroke({{65534, 100}, {40000, 30000}}));
    ink.writingArea = {100, 50, 0, 0, 99, 49};
    ink.writingBoxes.push_back({30000, 20000, 65534, 40000});
    ink.ScaleCoordinates();
    EXPECT_EQ(ink.writingArea.right, 49);
    EXPECT_EQ(ink.writingArea.bottom, 24);
    // The factor is 32767/65534, one half. The right edge 99 becomes 49, and the width agrees with
    // the scaled edges, 49 - 0, where halving the old width of 100 would give 50.
    EXPECT_EQ(ink.writingArea.width, 49);
    EXPECT_EQ(ink.writingArea.height, 24);
    const Box& box = ink.writingBoxes[0];
    EXPECT_EQ(box.left, 15000);
    EXPECT_EQ(box.top, 10000);
    EXPECT_EQ(box.right, 32767);
    EXPECT_EQ(box.bottom, 20000);
    // The scaled stroke still lies in the scaled box.
    ink.AssignStrokesToBoxes();
    EXPECT_EQ(ink.strokes[0].cutKind, LineStart);
}

TEST(SegmentationInk, InkWhoseFirstStrokeHasNoPointsIsNotScaled) {
    InkSet ink;
    ink.strokes.push_back(MakeStroke({}));
    ink.strokes.push_back(MakeStroke({{70000, 0}}));
    ink.ScaleCoordinates();
    // The value stays outside the sixteen-bit range. Ink filled through TakeStrokes does not get
    // into this state, because empty strokes are dropped there.
    EXPECT_EQ(ink.strokes[1].points[0].x, 70000);
}

TEST(SegmentationInk, CentroidTruncatesTowardZero) {
    EXPECT_EQ(MakeStroke({{0, 0}, {3, 1}}).Centroid().x, 1);
    EXPECT_EQ(MakeStroke({{0, 0}, {3, 1}}).Centroid().y, 0);
    // The mean is -1.5, which becomes -1; rounding down would give -2.
    EXPECT_EQ(MakeStroke({{-3, 0}, {0, 0}}).Centroid().x, -1);
}

TEST(SegmentationInk, BoxAssignmentFollowsTheCurrentBox) {
    InkSet ink;
    ink.writingBoxes = {{0, 0, 100, 100}, {100, 0, 200, 100}};
    ink.strokes.push_back(MakeStroke({{50, 50}}));    // A
    ink.strokes.push_back(MakeStroke({{150, 50}}));   // B
    ink.strokes.push_back(MakeStroke({{40, 40}}));    // back in A: joins the current character
    ink.strokes.push_back(MakeStroke({{160, 60}}));   // B again
    ink.strokes.push_back(MakeStroke({{100, 10}}));   // on the shared edge: the earlier box wins
    ink.strokes.push_back(MakeStroke({{500, 500}}));  // outside every box: one box more
    ink.AssignStrokesToBoxes();
    // A cut appears only where the writing moves on to a later box: from A to B, and from B to the
    // extra box. Going back to A leaves B current, so the following stroke in B starts no new
    // character.
    EXPECT_EQ(Kinds(ink), (std::vector<CutKind>{LineStart, CertainCut, NoCut, NoCut, NoCut, CertainCut}));
}

TEST(SegmentationInk, TextLineAdapterMarksTheFirstStrokeOfEveryLine) {
    InkSet ink;
    AddRow(ink, 0, 0, 3, 130);
    AddRow(ink, 0, 600, 3, 130);
    TextLineAdapter adapter;
    adapter.MarkLines(ink.strokes.data(), static_cast<int>(ink.strokes.size()));
    // Two rows of three characters with two strokes each make 12 strokes, so the second row begins
    // at index 6.
    std::vector<CutKind> expected(12, NoCut);
    expected[0] = LineStart;
    expected[6] = LineStart;
    EXPECT_EQ(Kinds(ink), expected);
}

}  // namespace
}  // namespace velmora::segmentation
