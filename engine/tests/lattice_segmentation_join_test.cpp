#include <gtest/gtest.h>

#include <cmath>

#include "Common/ModelFileNames.h"
#include "LatticeManager/CharacterSegmenterAdapter.h"
#include "SegmentationFixtures.h"

namespace velmora {
namespace {

// Three characters on a line, the middle one of two strokes, and a second line below.
const std::vector<std::vector<InkPoint>> kStrokes = {
    {{0, 0}, {10, 50}, {20, 100}}, {{150, 0}, {160, 100}}, {{175, 10}, {195, 90}},
    {{320, 0}, {380, 100}},        {{0, 300}, {60, 400}},  {{200, 300}, {260, 410}},
};

InkSet TwoLines() {
    InkSet ink;
    for (const auto& points : kStrokes) ink.strokes.push_back(segmentation::testing::MakeStroke(points));
    ink.committedBoundaries = {0, 1, 3};
    return ink;
}

TEST(CharacterSegmenterAdapter, SegmentsTheEngineInkInPlace) {
    InkSet ink = TwoLines();
    CharacterSegmenterAdapter adapter(segmentation::testing::WideGapModel());
    ASSERT_FALSE(adapter.Failed());
    adapter.Segment(ink);

    ASSERT_EQ(ink.strokes.size(), kStrokes.size());
    EXPECT_EQ(ink.strokes[0].cutKind, LineStart);
    EXPECT_EQ(ink.strokes[4].cutKind, LineStart);
    // Every character starts a block and gets the block values.
    for (int i : {1, 3, 5}) EXPECT_NE(ink.strokes[i].cutKind, NoCut) << i;
    EXPECT_GT(ink.strokes[1].characterSize, 0.0);
    // The first stroke, 100 high, is resampled in steps of a few units.
    EXPECT_GT(ink.strokes[0].points.size(), kStrokes[0].size());

    // Worked out from the strokes: a block of one stroke covers it from its first point to its
    // last, which resampling falls short of by less than one step of the stroke; its line runs
    // from the top of the line's ink to about its bottom, with the centre between.
    struct Block {
        int stroke;
        Box box;
        std::int32_t lineTop, lineBottom;
    };
    const Block blocks[] = {
        {0, {0, 0, 20, 100}, 0, 100},
        {3, {320, 0, 380, 100}, 0, 100},
        {4, {0, 300, 60, 400}, 300, 410},
        {5, {200, 300, 260, 410}, 300, 410},
    };
    for (const Block& block : blocks) {
        SCOPED_TRACE(::testing::Message() << "block at stroke " << block.stroke);
        const Stroke& stroke = ink.strokes[static_cast<std::size_t>(block.stroke)];
        ASSERT_GE(stroke.points.size(), 2u);
        const InkPoint a = stroke.points[0], b = stroke.points[1];
        const double step = std::hypot(b.x - a.x, b.y - a.y) + 1;  // rounding of the points
        EXPECT_EQ(stroke.blockBox.left, block.box.left);
        EXPECT_EQ(stroke.blockBox.top, block.box.top);
        EXPECT_LE(stroke.blockBox.right, block.box.right);
        EXPECT_GT(stroke.blockBox.right, block.box.right - step);
        EXPECT_LE(stroke.blockBox.bottom, block.box.bottom);
        EXPECT_GT(stroke.blockBox.bottom, block.box.bottom - step);
        EXPECT_EQ(stroke.lineTop, block.lineTop);
        EXPECT_LE(stroke.lineBottom, block.lineBottom);
        EXPECT_GT(stroke.lineBottom, block.lineBottom - step);
        EXPECT_GT(stroke.lineCentre, stroke.lineTop);
        EXPECT_LT(stroke.lineCentre, stroke.lineBottom);
    }
}

TEST(CharacterSegmenterAdapter, PassesOneLineModeOn) {
    InkSet ink = TwoLines();
    CharacterSegmenterAdapter adapter(segmentation::testing::WideGapModel());
    adapter.SetOneLineRecognition(true);
    adapter.Segment(ink);
    EXPECT_EQ(ink.strokes[0].cutKind, LineStart);
    for (std::size_t i = 1; i < ink.strokes.size(); ++i) EXPECT_NE(ink.strokes[i].cutKind, LineStart) << i;
}

TEST(CharacterSegmenterAdapter, AMissingModelFails) {
    const CharacterSegmenterAdapter adapter(std::string("/nonexistent/") + kSegmentModelFileName);
    EXPECT_TRUE(adapter.Failed());
}

}  // namespace
}  // namespace velmora
