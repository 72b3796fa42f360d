// Short marks as a quick mouse flick and the send path's every third point leave them: one or
// two points, which the training ink shows only for the share asked.
#include <gtest/gtest.h>

#include <algorithm>

#include "FlickedMarks.h"
#include "SamplePoints.h"
#include "SampleSynthesizer.h"

namespace velmora::modelbuilder {
namespace {

using testing::PointsOf;

std::vector<PenPoint> Line(PenPoint from, PenPoint to) {
    std::vector<PenPoint> line;
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    for (int i = 0; i <= steps; ++i)
        line.push_back({from.x + (to.x - from.x) * i / std::max(1, steps), from.y + (to.y - from.y) * i / std::max(1, steps)});
    return line;
}

TEST(FlickedMarks, AFlickKeepsItsEndsAndTheSendPathEveryThirdMove) {
    struct Case {
        std::vector<PenPoint> stroke;
        double step;
        std::vector<PenPoint> captured;
        std::vector<PenPoint> sent;
    };
    const Case cases[] = {
        // 60 pixels in moves of 21.6: three moves, and the send path keeps the first and the last.
        {Line({0, 0}, {60, 0}), 21.6, {{0, 0}, {20, 0}, {40, 0}, {60, 0}}, {{0, 0}, {60, 0}}},
        // 40 pixels: two moves, one point sent.
        {Line({0, 0}, {0, 40}), 21.6, {{0, 0}, {0, 20}, {0, 40}}, {{0, 0}}},
        // A slower flick of the same 60 pixels: six moves, three points sent.
        {Line({0, 0}, {60, 0}), 10, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}},
         {{0, 0}, {30, 0}, {60, 0}}},
        // A dot does not move.
        {{{5, 5}, {5, 5}}, 21.6, {{5, 5}}, {{5, 5}}},
    };
    for (const auto& c : cases) {
        const auto captured = FlickedStroke(c.stroke, c.step);
        EXPECT_EQ(captured, c.captured) << c.stroke.size() << " points at a step of " << c.step;
        EXPECT_EQ(SentPoints(captured), c.sent) << c.stroke.size() << " points at a step of " << c.step;
    }
}

TEST(FlickedMarks, OnlyStrokesUpToTheShareOfTheBoxAreMarks) {
    EXPECT_TRUE(IsShortMark(Line({0, 0}, {60, 0}), 400));
    EXPECT_FALSE(IsShortMark(Line({0, 0}, {61, 0}), 400));
    EXPECT_FALSE(IsShortMark({}, 400));

    DeterministicRandom random(5);
    const PenCharacter pen{400, {Line({0, 0}, {300, 0}), Line({10, 10}, {50, 40})}};
    const PenCharacter sent = WithSentFlicks(pen, random);
    ASSERT_EQ(sent.strokes.size(), 2u);
    EXPECT_EQ(sent.strokes[0], pen.strokes[0]) << "a long stroke stays as it is";
    // 50 pixels in moves of 8 to 20 pixels: two to six moves, so one to three points sent.
    EXPECT_GE(sent.strokes[1].size(), 1u);
    EXPECT_LE(sent.strokes[1].size(), 3u);
    EXPECT_EQ(sent.strokes[1].front(), (PenPoint{10, 10}));
}

// A kana with a dakuten: two long strokes and two marks of about ten units at the upper right.
StrokeSet KanaWithDakuten() {
    return {{{20, 40}, {55, 38}, {90, 42}},
            {{50, 15}, {48, 60}, {45, 100}},
            {{84, 12}, {89, 21}},
            {{95, 8}, {100, 17}}};
}

bool DoesNotMove(const PatternStroke& stroke) {
    return std::ranges::all_of(stroke.points, [&](const PatternPoint& p) { return p == stroke.points.front(); });
}

TEST(FlickedMarks, TrainingSendsTheMarksAsOneOrTwoPointsForItsShareOnly) {
    const StrokeSet model = KanaWithDakuten();
    // No generator distortion: it rescales the whole pattern by its box, which a mark's end moves.
    const SynthesisSettings plain{60, 13, SampleKind::Training, 0.0, 0.0, {}};
    SynthesisSettings half = plain, all = plain;
    half.flickShare = 0.5;
    all.flickShare = 1.0;
    const auto a = SynthesizeSamples(model, 0x82AA, plain);
    const auto b = SynthesizeSamples(model, 0x82AA, half);
    const auto c = SynthesizeSamples(model, 0x82AA, all);
    ASSERT_EQ(a.size(), plain.count);
    ASSERT_EQ(b.size(), a.size());
    ASSERT_EQ(c.size(), a.size());

    // A broken long stroke's short piece is flicked too, as the task would send it.
    int stillMarks = 0, flickedMarks = 0, stillPlain = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& plainStrokes = a[i].pattern.strokes;
        const auto& flicked = c[i].pattern.strokes;
        ASSERT_EQ(flicked.size(), plainStrokes.size()) << i;
        for (std::size_t s = 0; s < flicked.size(); ++s) {
            stillPlain += DoesNotMove(plainStrokes[s]);
            std::vector<PenPoint> pen;
            for (const auto& p : plainStrokes[s].points) pen.push_back({p.x, p.y});
            if (i == 0 || !IsShortMark(pen, a[i].referenceSize)) {
                EXPECT_EQ(flicked[s].points, plainStrokes[s].points) << i << ", stroke " << s << " stays";
                continue;
            }
            // A one-point stroke holds its point twice.
            EXPECT_LE(flicked[s].points.size(), 3u) << i << ", stroke " << s;
            stillMarks += DoesNotMove(flicked[s]);
            flickedMarks += 1;
        }
    }
    EXPECT_GE(flickedMarks, 2 * (plain.count - 1)) << "both marks of every sample but the clean model";
    EXPECT_EQ(stillPlain, 0) << "without the share no training stroke stays on one point";
    EXPECT_EQ(c.front().pattern.strokes[2].points, a.front().pattern.strokes[2].points) << "the clean model stays";
    EXPECT_GT(stillMarks, flickedMarks / 4) << "a good part of the marks reach the engine as one point";
    EXPECT_LT(stillMarks, flickedMarks) << "and some as two";

    const auto pa = PointsOf(a), pb = PointsOf(b), pc = PointsOf(c);
    int halfDiffers = 0;
    for (std::size_t i = 1; i < pa.size(); ++i) {
        if (pb[i] == pa[i]) continue;
        ++halfDiffers;
        EXPECT_EQ(pb[i], pc[i]) << i << ": a sample that takes it is the same at either share";
    }
    EXPECT_GT(halfDiffers, 15);
    EXPECT_LT(halfDiffers, 45);

    SynthesisSettings test = plain, testWithShare = all;
    test.kind = testWithShare.kind = SampleKind::Test;
    EXPECT_EQ(PointsOf(SynthesizeSamples(model, 0x82AA, test)), PointsOf(SynthesizeSamples(model, 0x82AA, testWithShare)))
        << "the test samples stay as they were";
}

}  // namespace
}  // namespace velmora::modelbuilder
