#include <gtest/gtest.h>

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

TEST(CharacterSegmenterAdapter, GivesTheEngineInkWhatSegmentationWrites) {
    InkSet ink;
    segmentation::InkSet direct;
    for (const auto& points : kStrokes) {
        Stroke stroke;
        stroke.points = points;
        ink.strokes.push_back(stroke);
        segmentation::Stroke view;
        for (const InkPoint& p : points) view.points.push_back({p.x, p.y});
        direct.strokes.push_back(view);
    }
    ink.committedBoundaries = {0, 1, 3};
    direct.committedBoundaries = ink.committedBoundaries;

    CharacterSegmenterAdapter adapter(segmentation::testing::WideGapModel());
    ASSERT_FALSE(adapter.Failed());
    adapter.Segment(ink);
    segmentation::CharacterSegmenter segmenter(segmentation::testing::WideGapModel());
    segmenter.Segment(direct);

    ASSERT_EQ(ink.strokes.size(), direct.strokes.size());
    EXPECT_EQ(ink.strokes[0].cutKind, LineStart);
    EXPECT_EQ(ink.strokes[4].cutKind, LineStart);
    for (std::size_t i = 0; i < ink.strokes.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "stroke " << i);
        const Stroke& s = ink.strokes[i];
        const segmentation::Stroke& d = direct.strokes[i];
        ASSERT_EQ(s.points.size(), d.points.size());
        for (std::size_t p = 0; p < s.points.size(); ++p) {
            EXPECT_EQ(s.points[p].x, d.points[p].x);
            EXPECT_EQ(s.points[p].y, d.points[p].y);
        }
        EXPECT_EQ(s.cutKind, d.cutKind);
        EXPECT_EQ(s.boundingBox,
                  (Box{d.boundingBox.left, d.boundingBox.top, d.boundingBox.right, d.boundingBox.bottom}));
        EXPECT_EQ(s.pathLength, d.pathLength);
        EXPECT_EQ(s.gapMeasure, d.gapMeasure);
        EXPECT_EQ(s.crossingMeasure, d.crossingMeasure);
        if (s.cutKind == NoCut) continue;
        EXPECT_EQ(s.blockBox, (Box{d.blockBox.left, d.blockBox.top, d.blockBox.right, d.blockBox.bottom}));
        EXPECT_EQ(s.lineTop, d.lineTop);
        EXPECT_EQ(s.lineBottom, d.lineBottom);
        EXPECT_EQ(s.lineCentre, d.lineCentre);
        EXPECT_EQ(s.characterSize, d.characterSize);
        EXPECT_EQ(s.cutLogProbability, d.cutLogProbability);
        EXPECT_EQ(s.joinLogProbability, d.joinLogProbability);
    }
    EXPECT_EQ(ink.changedStrokes, direct.changedStrokes);
    EXPECT_EQ(ink.committedStart, direct.committedStart);
    EXPECT_EQ(ink.previousCutKinds, direct.previousCutKinds);
    // Every character starts a block, so the block values above were compared.
    for (int i : {1, 3, 5}) EXPECT_NE(ink.strokes[i].cutKind, NoCut) << i;
    EXPECT_GT(ink.strokes[1].characterSize, 0.0);
}

TEST(CharacterSegmenterAdapter, AMissingModelFails) {
    const CharacterSegmenterAdapter adapter(std::string("/nonexistent/") + kSegmentModelFileName);
    EXPECT_TRUE(adapter.Failed());
}

}  // namespace
}  // namespace velmora
