// Short marks written as a quick flick: which strokes are flicked, how many points of them the
// send path keeps beside the usual capture, and the table of the counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlickedMarks.h"
#include "QuickFlicks.h"
#include "ReportGroups.h"

namespace velmora::report {
namespace {

using modelbuilder::CharacterClass;

// Sets the drawn character and the truth to the same code point, because MakeReportSamples takes
// the strokes to write from drawingCodePoint.
CharacterClass Kana(char32_t c, std::uint16_t sjis) {
    CharacterClass k;
    k.codePoint = k.drawingCodePoint = c;
    k.sjis = sjis;
    return k;
}

// SampleStroke fills a list that starts empty, so the size is the count of points sent for this
// one stroke.
std::size_t SentSize(const modules::StrokePoints& stroke) {
    std::vector<modules::InkPoint> sent;
    modules::SampleStroke(stroke, sent);
    return sent.size();
}

TEST(QuickFlicks, ADakutenFlickedReachesTheEngineAsOneOrTwoPointsAndNothingElseChanges) {
    // が and ざ end in two dakuten strokes; ぱ's circle and は's strokes are longer than a mark.
    const std::vector<ReportGroup> groups = {{"dakuten", {Kana(U'が', 0x82AA), Kana(U'ざ', 0x82B4)}},
                                             {"handakuten", {Kana(U'ぱ', 0x82CF)}}};
    // The 1 is the number of samples for a kanji and the 12 that for a kana, so three kana give 3
    // × 12 = 36.
    const auto samples = MakeReportSamples(VELMORA_KANJIVG_DIR, groups, 1, 12, kReportSeed);
    ASSERT_EQ(samples.size(), 36u);
    int onePoint = 0, twoPoints = 0;
    FlickGroup dakuten;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const ReportSample& sample = samples[i];
        const FlickedCapture flicked = CaptureWithFlicks(sample.pen, kReportSeed, sample.truth.sjis, int(i));
        const modules::StrokeList captured = CapturedStrokes(sample.pen);
        ASSERT_EQ(flicked.captured.size(), captured.size());
        ASSERT_EQ(flicked.marks.size(), captured.size());
        const bool handakuten = sample.group == 1;
        if (!handakuten) {
            // CountMarks adds only the mark counts; the sample is counted here, which is what
            // makes the 24 expected below come out.
            ++dakuten.samples;
            CountMarks(dakuten, flicked, captured);
        }
        const modules::StrokeList recorded = RecordedStrokes(sample.pen);
        const std::size_t strokes = captured.size();
        // Dakuten are written last, so the last two strokes are taken: of five, numbers 3 and 4.
        // Adding 2 to s, instead of taking 2 from the unsigned stroke count, keeps the test from
        // wrapping round.
        for (std::size_t s = 0; s < strokes; ++s) {
            // The test generator may break a long stroke (a short piece is a mark too), never a dakuten.
            const bool dakutenStroke = !handakuten && s + 2 >= strokes;
            // The expected flag is worked out from the recorded path, not from the captured
            // points, which a flick has already thinned.
            std::vector<modelbuilder::PenPoint> path;
            for (const auto& p : recorded[s]) path.push_back({p.x, p.y});
            EXPECT_EQ(flicked.marks[s], modelbuilder::IsShortMark(path, kWritingArea)) << i << ", stroke " << s;
            if (dakutenStroke) {
                EXPECT_TRUE(flicked.marks[s]) << i << ", stroke " << s;
            }
            if (handakuten && s + 1 == strokes) {
                EXPECT_FALSE(flicked.marks[s]) << i << ": the circle is longer than a mark";
            }
            if (!flicked.marks[s]) {
                EXPECT_TRUE(flicked.captured[s] == captured[s]) << i << ", stroke " << s << " stays as captured";
                continue;
            }
            const std::size_t sent = SentSize(flicked.captured[s]);
            EXPECT_GE(sent, 1u);
            EXPECT_LE(sent, 3u) << i << ", stroke " << s;
            // Short pieces of a broken stroke stop here, so the two counters hold dakuten only, at
            // most 24 × 2 = 48.
            if (!dakutenStroke) continue;
            EXPECT_GE(SentSize(captured[s]), 3u) << "a point every 4 pixels keeps a dakuten's shape";
            onePoint += sent == 1;
            twoPoints += sent == 2;
        }
        // A second call with the same seed, character and index must repeat the flicks exactly, or
        // two runs of the report could not be compared.
        EXPECT_TRUE(flicked.captured == CaptureWithFlicks(sample.pen, kReportSeed, sample.truth.sjis, int(i)).captured)
            << "the same flicks again";
    }
    // Most dakuten reach the engine as one or two points.
    EXPECT_GT(onePoint, 8);
    EXPECT_GT(twoPoints, 8);
    // Of the 48 dakuten strokes more than 40 must shrink to one or two points; the separate bounds
    // above make sure both outcomes occur.
    EXPECT_GT(onePoint + twoPoints, 40);
    EXPECT_EQ(dakuten.samples, 24);
    // At least, not exactly, 48: a short piece of a broken stroke is a mark as well, and
    // CountMarks counts it. The same holds for the two bounds below.
    EXPECT_GE(dakuten.marks, 48);
    EXPECT_GE(dakuten.onePointFlicked, onePoint);
    EXPECT_GE(dakuten.twoPointsFlicked, twoPoints);
    EXPECT_LT(dakuten.onePointCaptured + dakuten.twoPointsCaptured, dakuten.onePointFlicked + dakuten.twoPointsFlicked);
}

TEST(QuickFlicks, TheTableGivesEveryGroupAndTheirSum) {
    // The table needs only the groups' names and their order, so the groups can stay without
    // characters.
    const std::vector<ReportGroup> groups = {{"dakuten", {}}, {"kanji", {}}};
    FlickGroup a;
    a.samples = 4;
    a.marks = 8;
    a.onePointFlicked = 3;
    a.twoPointsFlicked = 5;
    a.checkCaptured = 4;
    a.checkFlicked = 2;
    a.callCaptured = 3;
    a.callFlicked = 1;
    FlickGroup b;
    b.samples = 1;
    b.marks = 1;
    b.twoPointsCaptured = 1;
    b.twoPointsFlicked = 1;
    b.checkCaptured = b.checkFlicked = b.callCaptured = b.callFlicked = 1;
    const std::string table = FlickTable(groups, {a, b});
    // Pairs read captured / flicked. The rates divide by samples, not marks: the check goes from 4
    // of 4 to 2 of 4, the call from 3 of 4 to 1 of 4.
    EXPECT_NE(table.find("| dakuten | 4 | 8 | 0 / 3 | 0 / 5 | 100.0 % / 50.0 % | 75.0 % / 25.0 % |\n"), std::string::npos)
        << table;
    EXPECT_NE(table.find("| kanji | 1 | 1 | 0 / 0 | 1 / 1 | 100.0 % / 100.0 % | 100.0 % / 100.0 % |\n"),
              std::string::npos)
        << table;
    // The sum row adds the counts before dividing: the flicked check is (2 + 1) of 5 = 60.0 %, not
    // the 75 % that averaging the two groups' rates would give.
    EXPECT_NE(table.find("| all | 5 | 9 | 0 / 3 | 1 / 6 | 100.0 % / 60.0 % | 80.0 % / 40.0 % |\n"), std::string::npos)
        << table;
}

}  // namespace
}  // namespace velmora::report
