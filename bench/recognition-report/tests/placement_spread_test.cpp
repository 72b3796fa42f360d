// The tracing check across placements: which samples keep their verdict, the table made of the
// counts, and the placed samples themselves (the same writing, only its place and size changed).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlacementSpread.h"
#include "ReportGroups.h"
#include "ReportTally.h"

namespace velmora::report {
namespace {

using modelbuilder::CharacterClass;

// Checks the range the placements cover rather than each entry: fills from 0.85 to 1, and shifts
// of no more than 0.05 of the box in either direction.
TEST(PlacementSpread, TheTracingPlacementsSpanTheFillAndTheShiftsOfATracing) {
    const auto& placements = TracingPlacements();
    ASSERT_EQ(placements.size(), 10u);
    double smallest = 1, largest = 0, widestShift = 0;
    for (const auto& p : placements) {
        smallest = std::min(smallest, p.fill);
        largest = std::max(largest, p.fill);
        widestShift = std::max({widestShift, std::abs(p.shiftX), std::abs(p.shiftY)});
    }
    EXPECT_DOUBLE_EQ(smallest, 0.85);
    EXPECT_DOUBLE_EQ(largest, 1.0);
    EXPECT_DOUBLE_EQ(widestShift, 0.05);
    EXPECT_DOUBLE_EQ(placements[0].fill, 1.0) << "the first is the model filling the area, centred";
    EXPECT_DOUBLE_EQ(placements[0].shiftX, 0.0);
}

// Three samples in one group and one in another cover the three outcomes: right at every
// placement, at some and at none.
TEST(PlacementSpread, ASampleRightOnlySomewhereCountsAsChanged) {
    PlacementScores scores;
    CountPlacements(scores, 1, {true, true, true});
    CountPlacements(scores, 1, {true, false, true});
    CountPlacements(scores, 1, {false, false, false});
    CountPlacements(scores, 0, {false, true, true});
    // The next lines index group 1, so a missing group stops the test here.
    ASSERT_EQ(scores.groups.size(), 2u);
    const PlacementGroupScore& g = scores.groups[1];
    EXPECT_EQ(g.samples, 3);
    EXPECT_EQ(g.rightEverywhere, 1);
    EXPECT_EQ(g.changed, 1) << "wrong everywhere is no change";
    // One count per placement, read down the three calls for group 1: the first and third
    // placements are right in two samples, the second in one.
    EXPECT_EQ(g.rightAt, (std::vector<int>{2, 1, 2}));
    const PlacementGroupScore total = scores.Total();
    EXPECT_EQ(total.samples, 4);
    EXPECT_EQ(total.changed, 2);
    // The sample of group 0 adds 0, 1 and 1 to the counts 2, 1 and 2.
    EXPECT_EQ(total.rightAt, (std::vector<int>{2, 2, 3}));

    const std::vector<ReportGroup> groups = {{"kana", {}}, {"kanji", {}}};
    const std::string table = PlacementSpreadTable(groups, scores);
    // kanji: 1 of 3 right everywhere, 1 of 3 changed, worst placement 1 of 3, best 2 of 3.
    EXPECT_NE(table.find("| kanji | 3 | 33.3 % | 33.3 % | 33.3 % | 66.7 % |"), std::string::npos) << table;
    // The one sample is right at two of its three placements: not right everywhere, so changed,
    // with 0 of 1 at the worst placement and 1 of 1 at the best.
    EXPECT_NE(table.find("| kana | 1 | 0.0 % | 100.0 % | 0.0 % | 100.0 % |"), std::string::npos) << table;
    // Worst and best come from the summed counts 2, 2 and 3 out of 4, not from the groups' own
    // extremes: the worst is 50 % although kana alone has 0 %.
    EXPECT_NE(table.find("| all | 4 | 25.0 % | 50.0 % | 50.0 % | 75.0 % |"), std::string::npos) << table;
}

// Only the first candidate decides, and an empty list counts as wrong. In the third case the right
// character comes second, behind a katakana, and the verdict is false.
TEST(PlacementSpread, TheVerdictTakesTheCharacterOrTheShapeTraced) {
    ReportSample sample;
    sample.truth.codePoint = U'つ';
    EXPECT_TRUE(TaskVerdict(sample, {"つ", "っ"}));
    EXPECT_TRUE(TaskVerdict(sample, {"っ"})) << "a kana and its small form";
    EXPECT_FALSE(TaskVerdict(sample, {"ッ", "つ"}));
    EXPECT_FALSE(TaskVerdict(sample, {}));
}

// Starts inside out, so the first point sets all four edges; without any point, left stays greater
// than right.
struct InkBounds {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
};

InkBounds BoundsOf(const modelbuilder::PenCharacter& pen) {
    InkBounds b;
    for (const auto& stroke : pen.strokes)
        for (const auto& p : stroke) {
            b.left = std::min(b.left, p.x);
            b.top = std::min(b.top, p.y);
            b.right = std::max(b.right, p.x);
            b.bottom = std::max(b.bottom, p.y);
        }
    return b;
}

// Where the model box lands is pen = box * (0.5 + shift) + (model - 54.5) * box * fill / 109, so
// the ink measured back in model units is the same at every placement.
TEST(PlacementSpread, EveryPlacementHoldsTheSameWritingMovedAndScaled) {
    CharacterClass k;
    k.codePoint = k.drawingCodePoint = U'永';
    k.sjis = 0x8969;
    const std::vector<ReportGroup> groups = {{"kanji", {k}}};
    // Both sets use the same seed and counts and differ only in the last argument, which asks for
    // the placed copies, so their pens can be compared stroke by stroke.
    const auto samples = MakeReportSamples(VELMORA_KANJIVG_DIR, groups, 2, 2, kReportSeed, true);
    const auto plain = MakeReportSamples(VELMORA_KANJIVG_DIR, groups, 2, 2, kReportSeed);
    ASSERT_EQ(samples.size(), 2u);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_TRUE(plain[0].placed.empty());
    for (std::size_t s = 0; s < samples.size(); ++s) {
        EXPECT_EQ(samples[s].pen.strokes, plain[s].pen.strokes) << "the generator's own placement stays";
        ASSERT_EQ(samples[s].placed.size(), TracingPlacements().size());
        std::vector<double> left, width;
        for (std::size_t p = 0; p < samples[s].placed.size(); ++p) {
            const auto& placement = TracingPlacements()[p];
            const auto& pen = samples[s].placed[p];
            ASSERT_EQ(pen.boxSize, samples[s].pen.boxSize);
            ASSERT_EQ(pen.strokes.size(), samples[s].pen.strokes.size()) << "no stroke more or less";
            const InkBounds b = BoundsOf(pen);
            const double scale = pen.boxSize * placement.fill / 109.0;
            // Undoes the placement and leaves the left edge in model units from the model's
            // centre. In a box of 109 with fill 0.85 and no shift, model x 20 lands at 54.5 - 34.5
            // * 0.85 = 25.175, and (25.175 - 54.5) / 0.85 gives back -34.5. The width needs no
            // centre, since a shift moves both edges alike.
            left.push_back((b.left - pen.boxSize * (0.5 + placement.shiftX)) / scale);
            width.push_back((b.right - b.left) / scale);
        }
        // Pen points are whole pixels, so the values differ slightly between placements. The width
        // depends on two such edges and the left value on one, which is why its margin is wider.
        for (std::size_t p = 1; p < left.size(); ++p) {
            EXPECT_NEAR(left[p], left[0], 1.5) << s << " placement " << p;
            EXPECT_NEAR(width[p], width[0], 2.0) << s << " placement " << p;
        }
        // The comparisons above allow a margin, so this one makes sure that two placements give
        // really different points.
        EXPECT_NE(samples[s].placed[0].strokes, samples[s].placed[5].strokes);
    }
}

// Compares three sets made from one seed: the mouse ink has to repeat itself exactly, yet differ
// from the plain samples.
TEST(PlacementSpread, MouseSamplesComeInTheWritingAreaFromStreamsOfTheirOwn) {
    CharacterClass k;
    k.codePoint = k.drawingCodePoint = U'あ';
    k.sjis = 0x82A0;
    const std::vector<ReportGroup> groups = {{"kana", {k}}};
    const auto mouse = MakeMouseSamples(VELMORA_KANJIVG_DIR, groups, 1, 3, kReportSeed);
    const auto again = MakeMouseSamples(VELMORA_KANJIVG_DIR, groups, 1, 3, kReportSeed);
    const auto plain = MakeReportSamples(VELMORA_KANJIVG_DIR, groups, 1, 3, kReportSeed);
    ASSERT_EQ(mouse.size(), 3u);
    ASSERT_EQ(plain.size(), 3u);
    for (std::size_t s = 0; s < mouse.size(); ++s) {
        // This equals kWritingArea, so RecordedStrokes scales such ink by exactly 1 and leaves its
        // points where they are.
        EXPECT_EQ(mouse[s].pen.boxSize, 720);
        EXPECT_EQ(mouse[s].pen.strokes, again[s].pen.strokes);
        EXPECT_NE(mouse[s].pen.strokes, plain[s].pen.strokes);
        EXPECT_EQ(mouse[s].truth.codePoint, U'あ');
    }
}

}  // namespace
}  // namespace velmora::report
