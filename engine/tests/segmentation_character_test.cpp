/*
 * Checks how a character segmenter turns raw strokes into cut kinds, log-probabilities and block
 * geometry, and the resampling and size estimates beneath it. Most tests build rows of two-stroke
 * characters with a known pitch, run Segment() and compare the fields it writes into the strokes.
 * Segment() also replaces the ink's points with evenly spaced ones, so the measured extents are
 * slightly smaller than the drawn ones, and a repeated experiment needs freshly built ink. Mode
 * switches and earlier results carry over: one-line mode stays on in the segmenter, while
 * committed boundaries and previous cut kinds live in the ink.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Common/Diagnostics.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/Segmentation/CharacterSegmenter.h"
#include "LatticeManager/Segmentation/GapFeatures.h"
#include "SegmentationFixtures.h"

namespace velmora::segmentation {
namespace {

using testing::AddCharacter;
using testing::AddRow;
using testing::Kinds;
using testing::MakeStroke;
using testing::WideGapModel;

// Cut kinds of a row of two-stroke characters: a block start at every character.
std::vector<CutKind> EveryCharacter(int characters, CutKind cut, CutKind first = LineStart) {
    std::vector<CutKind> kinds;
    for (int c = 0; c < characters; ++c) {
        kinds.push_back(c == 0 ? first : cut);
        kinds.push_back(NoCut);
    }
    return kinds;
}

TEST(CharacterSegmentation, FreeLineWithClearGapsGetsCertainCutsAtEveryCharacter) {
    InkSet ink;
    AddRow(ink, 100, 100, 4, 150);  // gaps of about half a character
    CharacterSegmenter segmenter(WideGapModel());
    segmenter.Segment(ink);
    // Size() comes from the strokes as drawn, hence 100 and not the 99 found in the cuts below.
    EXPECT_EQ(segmenter.Size(), 100);
    EXPECT_EQ(Kinds(ink), EveryCharacter(4, CertainCut));
    const Stroke& first = ink.strokes[0];
    // The first stroke always opens a line, so it carries fixed values: 0 for the cut, which means
    // certain, and -30 for the join.
    EXPECT_EQ(first.cutLogProbability, 0.0);
    EXPECT_EQ(first.joinLogProbability, -30.0);
    for (int c = 1; c < 4; ++c) {
        // With two strokes per character, character c begins at stroke 2c.
        const Stroke& cut = ink.strokes[static_cast<std::size_t>(2 * c)];
        EXPECT_GT(cut.cutLogProbability, -0.5) << c;
        EXPECT_LT(cut.joinLogProbability, -5.0) << c;
        // The step is 100 × 8.25 / 250 = 3.3. Thirty steps reach 99 and the next would pass the
        // end at 100, so each bar loses its last unit.
        EXPECT_EQ(cut.characterSize, 99.0) << c;  // measured on the resampled strokes
        EXPECT_EQ(cut.blockBox.left, 100 + 150 * c);
        EXPECT_EQ(cut.blockBox.right, 100 + 150 * c + 99);
        EXPECT_EQ(cut.lineTop, 100);
        EXPECT_EQ(cut.lineBottom, 199);
        // (100 + 199) / 2 is 149.5 and is cut down to 149.
        EXPECT_EQ(cut.lineCentre, 149);
    }
}

TEST(CharacterSegmentation, NarrowGapsStayCandidateCutsWithALowBoundaryProbability) {
    InkSet ink;
    AddRow(ink, 100, 100, 4, 110);  // gaps of a tenth of a character
    CharacterSegmenter segmenter(WideGapModel());
    segmenter.Segment(ink);
    EXPECT_EQ(Kinds(ink), EveryCharacter(4, CandidateCut));
    for (int c = 1; c < 4; ++c) {
        const Stroke& cut = ink.strokes[static_cast<std::size_t>(2 * c)];
        EXPECT_LT(cut.cutLogProbability, cut.joinLogProbability) << c;
        // The pitch of 110 less the resampled width of 99 leaves a gap of 11, which is 11 percent
        // of the character size in whole numbers.
        EXPECT_EQ(cut.gapMeasure, 100 * 11 / 99) << c;
        EXPECT_EQ(cut.crossingMeasure, 100 * 11 / 99) << c;
    }
    // Inside a character the bars cross over half their length: strongly negative crossing.
    EXPECT_LT(ink.strokes[1].crossingMeasure, -40);
}

TEST(CharacterSegmentation, GapFeaturesOfAFreeLineFollowItsGeometry) {
    InkSet ink;
    AddRow(ink, 100, 100, 3, 150);
    CharacterSegmenter segmenter(WideGapModel());
    const auto features = segmenter.ExtractGapFeatures(ink);
    // Three characters have two gaps, and each row of features names the stroke that follows its
    // gap.
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(features[0].stroke, 2);
    EXPECT_EQ(features[1].stroke, 4);
    // After resampling a character spans 99 units; the gap to the next is 51; the pen moves
    // from (x + 50, 199) to (x + 150, 150).
    const double pen = std::hypot(100.0, 49.0) + 1.0 / 99.0;
    // Lengths are percentages of the character size, truncated toward zero: 100 × 51 / 99 = 51.5
    // becomes 51, and 100 × -49 / 99 = -49.49 becomes -49. The two values divided by the pen
    // distance give the direction of the pen's move instead.
    const std::array<std::int32_t, kGapFeatureCount> expected = {
        static_cast<std::int32_t>(100.0 * 51 / 99),   static_cast<std::int32_t>(100.0 * 149 / 99),
        static_cast<std::int32_t>(100.0 * 1 / 99),    static_cast<std::int32_t>(100.0 * 149 / 99),
        static_cast<std::int32_t>(100.0 * pen / 99),  static_cast<std::int32_t>(100.0 * -49 / pen),
        static_cast<std::int32_t>(100.0 * 100 / pen), 100,
        static_cast<std::int32_t>(100.0 * 100 / 99),  static_cast<std::int32_t>(100.0 * -49 / 99),
        static_cast<std::int32_t>(100.0 * 249 / 99),
    };
    EXPECT_EQ(features[0].values, expected);
    EXPECT_EQ(features[1].values, expected);
    // Extraction works on a copy: the caller's ink keeps its points.
    EXPECT_EQ(ink.strokes[0].points.size(), 2u);
}

TEST(CharacterSegmentation, HeavySegmentationAcceptsDeeperOverlaps) {
    // Two characters whose boxes overlap by 30 % of the size, without crossing strokes.
    auto build = [] {
        InkSet ink;
        ink.strokes.push_back(MakeStroke({{100, 100}, {100, 200}}));
        ink.strokes.push_back(MakeStroke({{200, 100}, {200, 200}}));
        // The first pair spans x 100 to 200 and this one 170 to 270, which makes an overlap of 30
        // on a size of 100.
        ink.strokes.push_back(MakeStroke({{170, 210}, {170, 310}}));  // lower, overlapping in x
        ink.strokes.push_back(MakeStroke({{270, 210}, {270, 310}}));
        return ink;
    };
    InkSet normal = build();
    CharacterSegmenter segmenter(WideGapModel());
    // The second pair lies lower, so one-line mode keeps it from being taken for a new line. The
    // mode stays on for the heavy run, and only the heavy setting differs between the two.
    segmenter.SetOneLineRecognition(true);
    segmenter.Segment(normal);
    EXPECT_EQ(normal.strokes[2].cutKind, NoCut);
    InkSet heavy = build();
    segmenter.SetHeavySegmentation(true);
    segmenter.Segment(heavy);
    EXPECT_NE(heavy.strokes[2].cutKind, NoCut);
}

TEST(CharacterSegmentation, BoxedInkHasOneBlockPerBox) {
    InkSet ink;
    for (int b = 0; b < 3; ++b) ink.writingBoxes.push_back({b * 150, 0, b * 150 + 140, 140});
    for (int b = 0; b < 3; ++b) AddCharacter(ink, b * 150 + 20, 20);
    // A late stroke back in the first box joins the character being written.
    ink.strokes.push_back(MakeStroke({{40, 40}, {60, 60}}));
    CharacterSegmenter segmenter(WideGapModel());
    segmenter.Segment(ink);
    // The last stroke lies in box 0 but was written after box 2 was begun. Stroke order decides,
    // so it gets NoCut and does not reopen the first character.
    EXPECT_EQ(Kinds(ink), (std::vector<CutKind>{LineStart, NoCut, CertainCut, NoCut, CertainCut, NoCut, NoCut}));
    EXPECT_EQ(ink.strokes[0].joinLogProbability, -30.0);
    for (std::size_t k : {2u, 4u}) {
        EXPECT_EQ(ink.strokes[k].cutLogProbability, 0.0);
        // At a box boundary both log-probabilities are 0, unlike at the first stroke, whose join
        // stays at -30.
        EXPECT_EQ(ink.strokes[k].joinLogProbability, 0.0);
        EXPECT_EQ(ink.strokes[k].lineTop, 20);
        EXPECT_EQ(ink.strokes[k].lineBottom, 119);
    }
    // The second box starts at 150 and its character is drawn 20 units in: the block box follows
    // the strokes, not the writing box.
    EXPECT_EQ(ink.strokes[2].blockBox.left, 170);
    EXPECT_EQ(ink.strokes[4].blockBox.right, 300 + 20 + 99);
}

TEST(CharacterSegmentation, TwoRowsBecomeTwoLinesUnlessInOneLineMode) {
    InkSet ink;
    AddRow(ink, 100, 100, 3, 150);
    AddRow(ink, 100, 400, 3, 150);
    CharacterSegmenter segmenter(WideGapModel());
    segmenter.Segment(ink);
    // Three characters of two strokes fill indexes 0 to 5, so the second row starts at stroke 6.
    EXPECT_EQ(ink.strokes[6].cutKind, LineStart);
    EXPECT_EQ(ink.strokes[7].lineTop, 0);  // not a block start: untouched
    EXPECT_EQ(ink.strokes[6].lineTop, 400);
    EXPECT_EQ(ink.strokes[0].lineBottom, 199);

    InkSet single;
    AddRow(single, 100, 100, 3, 150);
    AddRow(single, 100, 400, 3, 150);
    segmenter.SetOneLineRecognition(true);
    segmenter.Segment(single);
    // Stroke 0 is left out of the loop because it opens the line in every mode.
    for (std::size_t k = 1; k < single.strokes.size(); ++k) EXPECT_NE(single.strokes[k].cutKind, LineStart) << k;
}

TEST(CharacterSegmentation, PenJumpWithinOneRowIsJoinedBackIntoOneLine) {
    InkSet ink;
    AddCharacter(ink, 100, 100);
    AddCharacter(ink, 600, 100);  // 400 units after the first: more than 3 sizes
    CharacterSegmenter segmenter(WideGapModel());
    segmenter.Segment(ink);
    // A character boundary, not a new line. The gap lies far beyond the model's support vectors,
    // so the classifier is unsure and the cut stays a candidate.
    EXPECT_EQ(Kinds(ink), EveryCharacter(2, CandidateCut));
}

TEST(CharacterSegmentation, CommittedBoundariesSettleAllButTheLastFive) {
    InkSet ink;
    AddRow(ink, 100, 100, 8, 110);
    // Seven boundaries less the last five leave 0 and 2 settled.
    ink.committedBoundaries = {0, 2, 4, 6, 8, 10, 12};
    CharacterSegmenter segmenter(WideGapModel());
    segmenter.Segment(ink);
    // With gaps this narrow the classifier alone leaves candidate cuts, so a certain cut at stroke
    // 2 can only come from the committed boundary.
    EXPECT_EQ(ink.strokes[2].cutKind, CertainCut);
    EXPECT_EQ(ink.strokes[4].cutKind, CandidateCut);
    EXPECT_EQ(ink.committedStart, 2);         // the sixth boundary from the end
    EXPECT_TRUE(ink.changedStrokes.empty());  // no earlier run to compare with
    // Each run stores its kinds, one per stroke, for the next run to compare with.
    ASSERT_EQ(ink.previousCutKinds.size(), 16u);
    EXPECT_EQ(ink.previousCutKinds[2], CertainCut);

    // Another stroke of the last character: strokes before the committed start keep their
    // kinds, and the run reports what changed against the last one.
    ink.strokes.push_back(MakeStroke({{880, 300}, {990, 300}}));  // far below: a new line
    segmenter.Segment(ink);
    EXPECT_EQ(ink.strokes[0].cutKind, LineStart);
    EXPECT_EQ(ink.strokes[2].cutKind, CertainCut);
    EXPECT_EQ(ink.strokes[16].cutKind, LineStart);
    EXPECT_EQ(ink.previousCutKinds.size(), 17u);
    // Strokes before the committed start of 2 are frozen and so cannot turn up as changed.
    for (int changed : ink.changedStrokes) EXPECT_GE(changed, 2);
}

TEST(CharacterSegmentation, SmallInkNeverMovesTheCommittedStart) {
    InkSet ink;
    AddRow(ink, 100, 100, 2, 110);
    ink.committedBoundaries = {0, 1, 2, 3, 3, 3, 3};
    // These kinds put the cut at stroke 1, inside the first character. Even so, ink this small
    // reports no changes, and the sixth boundary from the end, 1, is not taken as the committed
    // start.
    ink.previousCutKinds = {LineStart, CandidateCut, NoCut, NoCut};
    CharacterSegmenter segmenter(WideGapModel());
    segmenter.Segment(ink);
    EXPECT_EQ(ink.committedStart, 0);
    EXPECT_TRUE(ink.changedStrokes.empty());
}

TEST(CharacterSegmentation, ChangedStrokesListKindsThatDiffer) {
    InkSet ink;
    AddRow(ink, 100, 100, 4, 150);
    // Only stroke 2 differs from what a row with this pitch yields, which is CertainCut at strokes
    // 2, 4 and 6.
    ink.previousCutKinds = {LineStart, NoCut, NoCut, NoCut, CertainCut, NoCut, CertainCut, NoCut};
    CharacterSegmenter segmenter(WideGapModel());
    segmenter.Segment(ink);
    EXPECT_EQ(ink.changedStrokes, (std::vector<std::int32_t>{2}));
}

TEST(CharacterSegmentation, FailedModelLeavesTheInkAlone) {
    InkSet ink;
    AddRow(ink, 100, 100, 2, 150);
    CharacterSegmenter segmenter(std::string("/nonexistent/") + kSegmentModelFileName);
    EXPECT_TRUE(segmenter.ModelFailed());
    segmenter.Segment(ink);
    // NoCut is what the strokes held before the call, and their two points show that resampling
    // was skipped as well.
    EXPECT_EQ(Kinds(ink), std::vector<CutKind>(4, NoCut));
    EXPECT_EQ(ink.strokes[0].points.size(), 2u);
}

TEST(CharacterSegmentation, AllTapInkIsSegmentedWithoutDividingByZero) {
    InkSet ink;
    for (int i = 0; i < 8; ++i) ink.strokes.push_back(MakeStroke({{100 + 10 * i, 100}}));
    CharacterSegmenter segmenter(WideGapModel());
    segmenter.Segment(ink);
    // A stroke of one point has no extent, so the size is 0 and must not be used as a divisor.
    // Each tap still comes out with two points, which later stages can treat as a line.
    EXPECT_EQ(segmenter.Size(), 0);
    EXPECT_EQ(ink.strokes[0].cutKind, LineStart);
    for (const auto& stroke : ink.strokes) EXPECT_EQ(stroke.points.size(), 2u);
}

// One polyline, the step to walk along it and the points that should remain.
struct ResampleCase {
    const char* name;
    std::vector<InkPoint> input;
    double step;
    std::vector<InkPoint> expected;
};

TEST(CharacterSegmentation, ResamplingKeepsEvenStepsAndRoundsCoordinates) {
    // The walk keeps the start and then one point per full step; a remainder shorter than a step
    // is dropped, as 99 to 100 in the first case. A stroke shorter than one step keeps its two
    // ends instead, so a result has at least two points. A step below 1 is raised to 1: a step of
    // 0.2 over 3 units gives 4 points, not 16.
    const ResampleCase cases[] = {
        {"horizontal", {{0, 0}, {100, 0}}, 33, {{0, 0}, {33, 0}, {66, 0}, {99, 0}}},
        {"vertical upward", {{5, 100}, {5, 0}}, 40, {{5, 100}, {5, 60}, {5, 20}}},
        {"diagonal rounding", {{0, 0}, {30, 40}}, 20, {{0, 0}, {12, 16}, {24, 32}}},
        {"one point", {{7, 9}}, 10, {{7, 9}, {7, 9}}},
        {"shorter than a step", {{0, 0}, {3, 0}, {5, 1}}, 10, {{0, 0}, {5, 1}}},
        {"close points passed over", {{0, 0}, {4, 0}, {8, 0}, {12, 0}}, 5, {{0, 0}, {5, 0}, {10, 0}}},
        {"step below one", {{0, 0}, {3, 0}}, 0.2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    };
    for (const auto& c : cases) {
        Stroke stroke = MakeStroke(c.input);
        CharacterSegmenter::Resample(stroke, c.step);
        ASSERT_EQ(stroke.points.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(stroke.points[i].x, c.expected[i].x) << c.name << " " << i;
            EXPECT_EQ(stroke.points[i].y, c.expected[i].y) << c.name << " " << i;
        }
    }
}

TEST(CharacterSegmentation, ResamplingStopsAtItsCapacityWithAMessage) {
    std::vector<std::string> messages;
    auto previous = SetDiagnosticsHook(
        [&](const std::string& text, const std::string& caption) { messages.push_back(text + "|" + caption); });
    Stroke wide = MakeStroke({{0, 0}, {5000, 10}});
    CharacterSegmenter::Resample(wide, 1.0);
    Stroke tall = MakeStroke({{0, 0}, {0, 3000}});
    CharacterSegmenter::Resample(tall, 1.0);
    // The hook writes to a local vector by reference, so it is restored before the checks and well
    // before the vector goes out of scope.
    SetDiagnosticsHook(previous);
    // The start and 1000 steps are kept; the rest of the stroke is lost. The two strokes reach the
    // limit through different messages, which is why both directions are tried.
    EXPECT_EQ(wide.points.size(), 1001u);
    EXPECT_EQ(tall.points.size(), 1001u);
    EXPECT_EQ(messages, (std::vector<std::string>{"d:5000 dth:1 n:5000|", "k error2|"}));
}

TEST(CharacterSegmentation, StrokeSizeIsTheMeanExtentOfTheLargerHalfOfTheStrokes) {
    struct SizeCase {
        const char* name;
        std::vector<std::vector<InkPoint>> strokes;
        std::int32_t expected;
    };
    // A stroke's extent is the larger of its width and height, and half of the strokes is rounded
    // up. Three strokes with extents 10, 101 and 40 use two: (101 + 40) / 2 = 70.5, cut to 70.
    // Four with 10, 100, 30 and 20 use 100 and 30, which gives 65.
    const SizeCase cases[] = {
        {"no strokes", {}, 0},
        {"one tap", {{{3, 4}}}, 0},
        {"larger of width and height", {{{0, 0}, {40, 10}}}, 40},
        {"two of three, truncated", {{{0, 0}, {10, 0}}, {{0, 0}, {0, 101}}, {{5, 5}, {45, 20}}}, 70},
        {"two of four", {{{0, 0}, {10, 0}}, {{0, 0}, {0, 100}}, {{0, 0}, {30, 0}}, {{0, 0}, {0, 20}}}, 65},
    };
    for (const auto& c : cases) {
        std::vector<Stroke> strokes;
        for (const auto& points : c.strokes) strokes.push_back(MakeStroke(points));
        std::vector<std::int32_t> scratch;
        EXPECT_EQ(CharacterSegmenter::EstimateSize(strokes.data(), static_cast<int>(strokes.size()), scratch),
                  c.expected)
            << c.name;
        for (const auto& stroke : strokes) {
            // The estimate also fills in each stroke's bounding box. In these cases the first
            // point is the leftmost, so it gives the expected edge.
            EXPECT_EQ(stroke.boundingBox.left, stroke.points.front().x) << c.name << ": the box is stored";
        }
    }
}

TEST(CharacterSegmentation, CharacterResamplingStepsByTheSizeOfTheWholeInk) {
    // Sizes 250, 250 and 0: the size is 250 and the step 250 × 8.25 / 250 = 8.25.
    std::vector<Stroke> strokes{MakeStroke({{0, 0}, {250, 0}}), MakeStroke({{300, 0}, {300, 250}}),
                                MakeStroke({{400, 400}})};
    CharacterSegmenter::ResampleCharacter(strokes);
    // Thirty steps of 8.25 reach 247.5 and a further one would reach 255.75, past the end at 250.
    // With the start that makes 31 points.
    ASSERT_EQ(strokes[0].points.size(), 31u);
    EXPECT_EQ(strokes[0].points[1].x, 8);     // 8.25 rounded
    EXPECT_EQ(strokes[0].points[2].x, 17);    // 16.5 rounded up
    EXPECT_EQ(strokes[0].points[30].x, 248);  // 247.5 rounded up; the end 250 is not kept
    ASSERT_EQ(strokes[1].points.size(), 31u);
    EXPECT_EQ(strokes[1].points[30].x, 300);
    EXPECT_EQ(strokes[1].points[30].y, 248);
    ASSERT_EQ(strokes[2].points.size(), 2u) << "a tap becomes two equal points";
    EXPECT_EQ(strokes[2].points[1].x, 400);

    // The same strokes in a segmentation run: the lattice sees the same points.
    InkSet ink;
    ink.strokes = {MakeStroke({{0, 0}, {250, 0}}), MakeStroke({{300, 0}, {300, 250}}), MakeStroke({{400, 400}})};
    CharacterSegmenter segmenter(WideGapModel());
    // Both ways of resampling must agree point for point, so a change to the step or the rounding
    // in one has to reach the other too.
    segmenter.Segment(ink);
    ASSERT_EQ(segmenter.Size(), 250);
    for (std::size_t s = 0; s < strokes.size(); ++s) {
        ASSERT_EQ(ink.strokes[s].points.size(), strokes[s].points.size()) << s;
        for (std::size_t i = 0; i < strokes[s].points.size(); ++i) {
            EXPECT_EQ(ink.strokes[s].points[i].x, strokes[s].points[i].x) << s << " " << i;
            EXPECT_EQ(ink.strokes[s].points[i].y, strokes[s].points[i].y) << s << " " << i;
        }
    }
}

TEST(CharacterSegmentation, EstimatedSizeIsTheMeanOfTheLargestThird) {
    // At least one box is used even when a third of the count rounds down to 0.
    EXPECT_EQ(EstimateCharacterSize({{0, 0, 40, 10}}), 40);
    // An empty box gives 1 rather than 0, so the result can be used as a divisor.
    EXPECT_EQ(EstimateCharacterSize({{0, 0, 0, 0}}), 1);
    // Sizes 10, 20, 30, 40, 50, 60: the largest two average to 55.
    std::vector<Box> boxes;
    for (int s = 10; s <= 60; s += 10) boxes.push_back({0, 0, s, 5});
    EXPECT_EQ(EstimateCharacterSize(boxes), 55);
    // A third of two boxes rounds to 0 and is raised to one: the larger extent, the height of 9,
    // stands alone and is not averaged with 5.
    EXPECT_EQ(EstimateCharacterSize({{0, 0, 5, 0}, {0, 0, 0, 9}}), 9);
}

}  // namespace
}  // namespace velmora::segmentation
