// The report's bookkeeping: which characters fall into which group, how one answer is counted,
// and the tables made of the counts.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ClassList.h"
#include "FontGlyphs.h"
#include "GlyphStrokeMatch.h"
#include "ModelStrokes.h"
#include "ReportGroups.h"
#include "ReportTally.h"

namespace velmora::report {
namespace {

using modelbuilder::CharacterClass;

// Leaves drawingCodePoint alone, which is enough for grouping and scoring; a test that draws
// samples has to set it afterwards.
CharacterClass Class(char32_t codePoint, std::uint16_t sjis) {
    CharacterClass k;
    k.codePoint = codePoint;
    k.sjis = sjis;
    return k;
}

// Holds members of every group along with near misses: ０, ゑ and 弌 belong to none of the six. 一 and
// 口 belong to two groups at once. The order matters, since the groups keep it.
const std::vector<CharacterClass> kClasses = {
    Class(U'０', 0x824F), Class(U'あ', 0x82A0), Class(U'ぁ', 0x829F), Class(U'が', 0x82AA), Class(U'ゑ', 0x82EE),
    Class(U'ア', 0x8341), Class(U'ァ', 0x8340), Class(U'ロ', 0x838D), Class(U'ヴ', 0x8394), Class(U'亜', 0x889F),
    Class(U'一', 0x88EA), Class(U'口', 0x8CFB), Class(U'弌', 0x9898),
};

// Joining the characters into one string lets a single comparison check both which characters a
// group holds and their order.
std::u32string CodePoints(const ReportGroup& group) {
    std::u32string out;
    for (const CharacterClass& k : group.characters) out += k.codePoint;
    return out;
}

TEST(ReportGroups, EachGroupTakesItsCharactersInClassOrder) {
    // A limit of 0 keeps every character of a group.
    const std::vector<ReportGroup> groups = MakeReportGroups(kClasses, 0);
    ASSERT_EQ(groups.size(), 6u);
    EXPECT_EQ(groups[0].name, "basic hiragana");
    EXPECT_EQ(CodePoints(groups[0]), U"あ") << "no small, voiced or obsolete kana";
    EXPECT_EQ(CodePoints(groups[1]), U"がヴ");
    EXPECT_EQ(CodePoints(groups[2]), U"ぁァ");
    EXPECT_EQ(CodePoints(groups[3]), U"アロ");
    EXPECT_EQ(CodePoints(groups[4]), U"一口") << "school-grade kanji only; 亜 and the level-2 弌 are not";
    EXPECT_EQ(CodePoints(groups[5]), U"亜一口") << "level 1 ends before 弌";
}

TEST(ReportGroups, ALimitKeepsCharactersSpreadOverTheGroup) {
    std::vector<CharacterClass> hiragana;
    // Every second code point is a plain kana here, as each small form directly precedes its large
    // one. The sjis code runs in step with the code point, so あ, one after ぁ, gets 0x82A0.
    for (char32_t c = U'あ'; c <= U'お'; c += 2)
        hiragana.push_back(Class(c, static_cast<std::uint16_t>(0x829F + (c - U'ぁ'))));
    // A second loop is needed because the pattern shifts: from か on, the voiced form follows the
    // plain one. Carrying on in twos from お would land on が.
    for (char32_t c = U'か'; c <= U'こ'; c += 2)
        hiragana.push_back(Class(c, static_cast<std::uint16_t>(0x829F + (c - U'ぁ'))));
    const std::vector<ReportGroup> groups = MakeReportGroups(hiragana, 4);
    ASSERT_EQ(groups[0].characters.size(), 4u);
    const std::size_t n = hiragana.size();
    // With ten characters and a limit of 4, the places 10 × i / 4 round down to 0, 2, 5 and 7,
    // that is あ, う, か and く. Taking the first four would have left out the whole か row.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(groups[0].characters[i].codePoint, hiragana[n * i / 4].codePoint) << i;
    // A group that gets no characters still keeps its place, so group indices mean the same for
    // any class list.
    EXPECT_TRUE(groups[1].characters.empty());
}

// Has no ink and no real sjis code: scoring compares the truth's code point with the answer's text
// and files the result under the group index.
ReportSample SampleOf(char32_t truth, int group = 0) {
    ReportSample sample;
    sample.group = group;
    sample.truth = Class(truth, 0);
    return sample;
}

// Kana may take more samples than kanji; a kana's first samples stay what they were.
TEST(ReportGroups, KanaTakeTheirOwnNumberOfSamples) {
    std::vector<ReportGroup> groups = {{"kana", {Class(U'あ', 0x82A0)}}, {"kanji", {Class(U'一', 0x88EA)}}};
    for (auto& group : groups) group.characters[0].drawingCodePoint = group.characters[0].codePoint;
    // One sample for each kanji and three for each kana give 3 + 1 = 4, in the order of the
    // groups.
    const auto samples = MakeReportSamples(VELMORA_KANJIVG_DIR, groups, 1, 3, kReportSeed);
    ASSERT_EQ(samples.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(samples[i].truth.codePoint, U'あ') << i;
    EXPECT_EQ(samples[3].truth.codePoint, U'一');
    EXPECT_EQ(samples[3].group, 1);
    const auto fewer = MakeReportSamples(VELMORA_KANJIVG_DIR, groups, 1, 1, kReportSeed);
    ASSERT_EQ(fewer.size(), 2u);
    // A sample's strokes must not depend on how many samples were asked for, or raising the kana
    // count would change results already reported.
    EXPECT_EQ(fewer[0].pen.strokes, samples[0].pen.strokes);
    // Samples of one character must also differ from each other; if they were all alike, the
    // equality above would prove nothing.
    EXPECT_NE(samples[1].pen.strokes, samples[0].pen.strokes);
}

// Over a font left out of training, the samples take the font's shapes, in KanjiVG's stroke order
// where the glyph matches its strokes (十: the bar first, left to right); a character the font
// lacks is passed over.
TEST(ReportGroups, FontSamplesAreWrittenOverTheFontsGlyphs) {
    if (modelbuilder::InstalledTrainingFonts().size() != modelbuilder::TrainingFonts().size())
        GTEST_SKIP() << "tools/install-debian-packages.sh installs the fonts";
    // The second class has a private-use code point but is drawn as 十. KanjiVG can therefore
    // supply strokes for it, while the font has no glyph under its own code point.
    std::vector<ReportGroup> groups = {{"kanji", {Class(U'十', 0x8F5C), Class(U'\U0010FFFD', 0x8F5C)}}};
    for (auto& k : groups[0].characters) k.drawingCodePoint = U'十';
    // Without a font name both characters are drawn, giving 2 × 2 = 4 samples; with the font only
    // 十 remains, giving 2.
    const auto drawn = MakeReportSamples(VELMORA_KANJIVG_DIR, groups, 2, 2, kReportSeed);
    const auto klee = MakeReportSamples(VELMORA_KANJIVG_DIR, groups, 2, 2, kReportSeed, false, "klee");
    ASSERT_EQ(drawn.size(), 4u);
    ASSERT_EQ(klee.size(), 2u) << "the font has no glyph for the second character";
    // 十 comes first in both lists, so the same index means the same character and variant, and a
    // difference in strokes comes from the font's shape.
    for (std::size_t i = 0; i < klee.size(); ++i) {
        EXPECT_EQ(klee[i].truth.codePoint, U'十');
        EXPECT_NE(klee[i].pen.strokes, drawn[i].pen.strokes);
        ASSERT_GE(klee[i].pen.strokes.size(), 2u);
        const auto& bar = klee[i].pen.strokes[0];
        // Wider than tall, and ending to the right of its start: this is the horizontal bar,
        // written left to right, and not the upright.
        EXPECT_GT(std::abs(bar.back().x - bar.front().x), std::abs(bar.back().y - bar.front().y));
        EXPECT_LT(bar.front().x, bar.back().x);
    }
    // An unknown font name has to throw; an empty list would look like a font that lacks all the
    // characters.
    EXPECT_THROW(MakeReportSamples(VELMORA_KANJIVG_DIR, groups, 1, 1, kReportSeed, false, "arial"),
                 std::invalid_argument);
}

// With fontMatchedOnly a glyph whose skeleton does not match KanjiVG's strokes gives no samples (its
// traced order is no writer's); a matched glyph gives the same samples as without it.
TEST(ReportGroups, FontMatchedOnlyPassesOverGlyphsThatDoNotMatch) {
    if (modelbuilder::InstalledTrainingFonts().size() != modelbuilder::TrainingFonts().size())
        GTEST_SKIP() << "tools/install-debian-packages.sh installs the fonts";
    std::vector<ReportGroup> groups = {{"mixed", {}}};
    // The classes come from the real list, not from Class(), so they carry all the fields that
    // loading their strokes may need.
    for (const CharacterClass& k : modelbuilder::ListClasses(VELMORA_KANJIVG_DIR, modelbuilder::ClassSet::Small))
        if (std::u32string_view(U"あきぬをん一三口川水金").find(k.codePoint) != std::u32string_view::npos)
            groups[0].characters.push_back(k);
    // Makes sure the small set holds all eleven characters, since a missing one would quietly
    // shrink the test.
    ASSERT_EQ(groups[0].characters.size(), 11u);
    const modelbuilder::FontGlyphs klee(modelbuilder::TrainingFonts()[0],
                                        modelbuilder::KanjiVgFittingBounds(VELMORA_KANJIVG_DIR));
    // The test takes the font by index and MakeReportSamples takes it by name; both must mean the
    // same font for the matches below to be comparable.
    ASSERT_EQ(modelbuilder::TrainingFonts()[0].name, "klee");
    // Works out the expected characters independently, in group order: an empty result from
    // MatchToKanjiVgStrokes means that the glyph did not match.
    std::u32string matched;
    for (const CharacterClass& k : groups[0].characters) {
        const auto strokes = modelbuilder::MatchToKanjiVgStrokes(modelbuilder::LoadModelStrokes(VELMORA_KANJIVG_DIR, k),
                                                                 klee.Strokes(k.codePoint));
        if (!strokes.empty()) matched += k.codePoint;
    }
    ASSERT_FALSE(matched.empty());
    // Together with the check above, this demands at least one matched and one unmatched glyph, so
    // that the option has something to keep and something to drop.
    ASSERT_LT(matched.size(), groups[0].characters.size()) << "every glyph matched: the case shows nothing";

    const auto all = MakeReportSamples(VELMORA_KANJIVG_DIR, groups, 2, 2, kReportSeed, false, "klee");
    const auto onlyMatched = MakeReportSamples(VELMORA_KANJIVG_DIR, groups, 2, 2, kReportSeed, false, "klee", true);
    ASSERT_EQ(all.size(), 2 * groups[0].characters.size());
    ASSERT_EQ(onlyMatched.size(), 2 * matched.size());
    // Walks the full list, passes over unmatched characters and compares the rest one by one with
    // the filtered list. As the sizes were checked, every filtered sample gets its partner. Equal
    // strokes show that dropping a character does not disturb the samples of those after it.
    std::size_t next = 0;
    for (const ReportSample& sample : all) {
        if (matched.find(sample.truth.codePoint) == std::u32string::npos) continue;
        ASSERT_LT(next, onlyMatched.size());
        EXPECT_EQ(onlyMatched[next].truth.codePoint, sample.truth.codePoint);
        EXPECT_EQ(onlyMatched[next].pen.strokes, sample.pen.strokes);
        ++next;
    }

    // The option is off by default, and TakeOption must both accept the word and turn the field
    // on.
    SampleChoice choice;
    EXPECT_FALSE(choice.fontMatchedOnly);
    EXPECT_TRUE(choice.TakeOption("--font-matched-only", [] { return std::string(); }));
    EXPECT_TRUE(choice.fontMatchedOnly);
}

TEST(ReportTally, AnAnswerCountsByTheRankOfTheTruth) {
    struct Case {
        const char* what;
        char32_t truth;
        std::vector<std::string> answer;
        int top1, top10, sameShape;
    };
    // Eleven entries: ten wrong kana and then the truth, which puts あ just past the last rank that
    // counts for the top ten.
    const std::vector<std::string> tenOthers = {"か", "き", "く", "け", "こ", "さ", "し", "す", "せ", "そ", "あ"};
    // The same-shape count looks at the first candidate only and does not exclude a top-ten hit: や
    // answered by ゃ and then や scores 0, 1, 1.
    const Case cases[] = {
        {"first", U'あ', {"あ", "お"}, 1, 1, 0},
        {"second", U'あ', {"お", "あ"}, 0, 1, 0},
        {"eleventh is outside the top ten", U'あ', tenOthers, 0, 0, 0},
        {"nothing recognised", U'あ', {}, 0, 0, 0},
        {"small for large kana is the shape traced", U'や', {"ゃ", "や"}, 0, 1, 1},
        {"large for small kana too", U'ッ', {"ツ"}, 0, 0, 1},
        {"a small form of the other script is a plain error", U'ャ', {"ゃ"}, 0, 0, 0},
        {"katakana ro for the kanji mouth", U'口', {"ロ"}, 0, 0, 1},
        {"a plain error", U'口', {"日"}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ColumnScores column;
        // Scoring into group 1 of a fresh column has to grow the list to two groups and leave
        // group 0 at zero.
        Score(column, SampleOf(c.truth, 1), c.answer);
        ASSERT_EQ(column.groups.size(), 2u) << c.what;
        const GroupScore& score = column.groups[1];
        EXPECT_EQ(score.samples, 1) << c.what;
        EXPECT_EQ(score.top1, c.top1) << c.what;
        EXPECT_EQ(score.top10, c.top10) << c.what;
        EXPECT_EQ(score.sameShapeErrors, c.sameShape) << c.what;
        // The map has one entry per confused pair, so a single answer leaves one entry or none.
        EXPECT_EQ(column.sameShapes.size(), static_cast<std::size_t>(c.sameShape)) << c.what;
        EXPECT_EQ(column.groups[0].samples, 0) << c.what;
    }
}

TEST(ReportTally, SameShapeConfusionsAreCountedByPairAndTheTotalSumsTheGroups) {
    ColumnScores column;
    Score(column, SampleOf(U'へ', 0), {"ヘ"});
    Score(column, SampleOf(U'へ', 0), {"ヘ"});
    // Group 2 follows group 0 directly, so group 1 stays empty and the total has to cope with a
    // group that has no samples.
    Score(column, SampleOf(U'カ', 2), {"力"});
    Score(column, SampleOf(U'カ', 2), {"カ"});
    // The key is the truth followed by the answer. The extra parentheses keep the macro from
    // splitting its argument at the comma inside the braces.
    EXPECT_EQ((column.sameShapes[{"へ", "ヘ"}]), 2);
    EXPECT_EQ((column.sameShapes[{"カ", "力"}]), 1);
    const GroupScore total = column.Total();
    EXPECT_EQ(total.samples, 4);
    EXPECT_EQ(total.top1, 1);
    EXPECT_EQ(total.top10, 1);
    // Two へ and one カ were answered in the other script's shape; the fourth answer was right and
    // adds to top1 and top10 instead.
    EXPECT_EQ(total.sameShapeErrors, 3);
}

TEST(ReportTally, EveryTopOneErrorIsListedByFallingCountWhenAsked) {
    ReportTables tables;
    tables.groups = MakeReportGroups(kClasses, 0);
    ColumnScores column;
    column.name = "engine";
    // A truth further down the candidates does not save the answer: only the first candidate
    // decides whether there is a confusion, so ン before ソ counts like ン alone.
    Score(column, SampleOf(U'ソ', 1), {"ン", "ソ"});
    Score(column, SampleOf(U'ソ', 1), {"ン"});
    Score(column, SampleOf(U'ソ', 1), {"ソ"});
    Score(column, SampleOf(U'へ', 0), {"ヘ"});
    Score(column, SampleOf(U'シ', 1), {});
    EXPECT_EQ((column.confusions[{"ソ", "ン"}]), 2) << "errors of another shape count too";
    EXPECT_EQ((column.confusions[{"へ", "ヘ"}]), 1) << "same-shape errors count too";
    EXPECT_EQ((column.confusions[{"シ", "-"}]), 1) << "nothing recognised";
    EXPECT_EQ(column.confusions.size(), 3u) << "right answers are no confusions";
    tables.columns = {column};

    EXPECT_EQ(FormatMarkdown(tables).find("All top-1 errors"), std::string::npos) << "listed only when asked";
    tables.listConfusions = true;
    const std::string markdown = FormatMarkdown(tables);
    const std::size_t most = markdown.find("| ソ | ン | 2 |");
    // The search starts at the heading because へ / ヘ is a same-shape pair too, and its row could
    // be found earlier in the table of those.
    const std::size_t fewer = markdown.find("| へ | ヘ | 1 |", markdown.find("All top-1 errors"));
    ASSERT_NE(most, std::string::npos) << markdown;
    ASSERT_NE(fewer, std::string::npos) << markdown;
    EXPECT_LT(most, fewer) << "the most frequent confusion comes first";
    EXPECT_NE(markdown.find("| シ | - | 1 |"), std::string::npos) << markdown;
}

// A stroke counts as outside when its centre (mean of its points) is: the engine assigns strokes
// to boxes by that centre, edges inclusive.
TEST(ReportGroups, ASampleSpillsOutOfItsBoxByAStrokeCentreOutsideIt) {
    using Stroke = std::vector<modelbuilder::PenPoint>;
    struct Case {
        const char* what;
        std::vector<Stroke> strokes;
        bool spills;
    };
    // A box of 100 covers 0 to 99. The crossing stroke has its centre at (80 + 110) / 2 = 95 and
    // stays inside; the one past the right edge has (95 + 106) / 2 = 100.5 and spills; the one
    // above has a centre of -5.
    const Case cases[] = {
        {"inside", {{{10, 10}, {90, 10}}, {{50, 5}, {50, 95}}}, false},
        {"centres on the edges", {{{0, 0}, {0, 99}}, {{99, 50}, {99, 50}}}, false},
        {"a stroke crossing the edge with its centre inside", {{{80, 50}, {110, 50}}}, false},
        {"a stroke centred past the right edge", {{{10, 10}, {90, 10}}, {{95, 40}, {106, 40}}}, true},
        {"a stroke centred above the box", {{{40, -8}, {60, -2}}}, true},
        {"empty strokes are passed over", {{}, {{50, 50}}}, false},
    };
    for (const Case& c : cases) {
        modelbuilder::PenCharacter pen;
        pen.boxSize = 100;
        pen.strokes = c.strokes;
        EXPECT_EQ(SpillsOutOfBox(pen), c.spills) << c.what;
    }
}

TEST(ReportTally, SamplesThatSpillOutOfTheBoxAreLeftOutOfTheInsideCount) {
    ReportTables tables;
    tables.groups = MakeReportGroups(kClasses, 0);
    ColumnScores column;
    column.name = "engine";
    ReportSample spilling = SampleOf(U'あ', 0);
    // Set by hand, as this sample has no strokes from which the spill could be worked out.
    spilling.spillsOutOfBox = true;
    Score(column, spilling, {"お"});
    Score(column, SampleOf(U'あ', 0), {"あ"});
    Score(column, SampleOf(U'ア', 1), {"マ"});
    EXPECT_EQ(column.Total().samples, 3);
    // The spilling sample still counts in the total of 3 but not here. One right of two inside
    // makes the 50.0 % in the table, where all three would give 33.3 %.
    EXPECT_EQ(column.InsideTotal().samples, 2);
    EXPECT_EQ(column.InsideTotal().top1, 1);
    tables.columns = {column};
    const std::string markdown = FormatMarkdown(tables);
    EXPECT_NE(markdown.find("| 2 | 1 | 50.0 % |"), std::string::npos) << markdown;
}

TEST(ReportTally, TheSummaryPutsTheChecksVerdictBesideTheCallsPerGroup) {
    ReportTables tables;
    tables.groups = MakeReportGroups(kClasses, 0);
    ColumnScores check, call, other;
    check.name = "check";
    call.name = "call";
    other.name = "other";
    // Every column gets an entry for every group, so that groups without samples have zero counts
    // for the table to read.
    for (ColumnScores* column : {&check, &call, &other}) column->groups.resize(tables.groups.size());
    // Basic hiragana: the check reads one right and one in its small form, the call one of two.
    Score(check, SampleOf(U'あ', 0), {"あ"});
    // The small form is no top-1 hit, but it counts as right in the summary, because the writer
    // traced the same shape.
    Score(check, SampleOf(U'や', 0), {"ゃ"});
    Score(call, SampleOf(U'あ', 0), {"あ"});
    Score(call, SampleOf(U'や', 0), {"か"});
    // One whose stroke is centred outside the box: the check reads it wrong, the call right.
    ReportSample spilling = SampleOf(U'う', 0);
    spilling.spillsOutOfBox = true;
    Score(check, spilling, {"ら"});
    Score(call, spilling, {"う"});
    // A kanji group: the check one of two, the call both.
    Score(check, SampleOf(U'一', 4), {"一"});
    Score(check, SampleOf(U'二', 4), {"三"});
    // The long vowel mark has the shape of 一, so this counts for the call just as ゃ does for the
    // check.
    Score(call, SampleOf(U'一', 4), {"ー"});
    Score(call, SampleOf(U'二', 4), {"二"});
    // The two columns stand in reverse order behind an unrelated one, so the summary has to find
    // them by name and not by position.
    tables.columns = {other, call, check};

    EXPECT_EQ(FormatMarkdown(tables).find("beside the one-character call"), std::string::npos)
        << "no summary without its two columns named";
    tables.checkColumn = "check";
    tables.callColumn = "call";
    const std::string markdown = FormatMarkdown(tables);
    const auto summary = markdown.find(
        "| Group | Samples | check verdict | call verdict | Difference (points) | Samples inside the box | check "
        "inside | call inside | Difference inside (points) |");
    ASSERT_NE(summary, std::string::npos) << markdown;
    EXPECT_LT(summary, markdown.find("## Accuracy")) << "the summary comes first";
    // Hiragana: both have 2 of 3, but without the spilling う the check has 2 of 2 and the call 1
    // of 2, a difference of 50.0. The sum row divides summed counts: 3 of 5 against 4 of 5, and
    // inside the box 3 of 4 each. A group without samples shows dashes.
    const std::string rows[] = {
        "| " + tables.groups[0].name + " | 3 | 66.7 % | 66.7 % | 0.0 | 2 | 100.0 % | 50.0 % | 50.0 |",
        "| " + tables.groups[1].name + " | 0 | - | - | - | 0 | - | - | - |",
        "| " + tables.groups[4].name + " | 2 | 50.0 % | 100.0 % | -50.0 | 2 | 50.0 % | 100.0 % | -50.0 |",
        "| all | 5 | 60.0 % | 80.0 % | -20.0 | 4 | 75.0 % | 75.0 % | 0.0 |",
    };
    for (const std::string& row : rows) EXPECT_NE(markdown.find(row), std::string::npos) << row << "\n" << markdown;
}

TEST(ReportTally, TheMarkdownHoldsEveryGroupTheTotalAndEveryColumn) {
    ReportTables tables;
    tables.groups = MakeReportGroups(kClasses, 0);
    ColumnScores first;
    first.name = "first";
    first.candidateCount = 1;
    // Six entries, one for each group, including those that get no sample below.
    first.groups.resize(6);
    Score(first, SampleOf(U'あ', 0), {"あ"});
    Score(first, SampleOf(U'へ', 0), {"ヘ"});
    Score(first, SampleOf(U'一', 4), {"二"});
    first.seconds = 0.5;
    // A copy, so both columns hold the same counts and differ only in name and number of
    // candidates; this is why へ / ヘ shows 1 twice.
    ColumnScores second = first;
    second.name = "second";
    second.candidateCount = 10;
    tables.columns = {first, second};
    tables.resources.push_back({"engine", 0.25, 1.5, 12.0, 8.4});
    tables.notes.push_back("a note");
    const std::string markdown = FormatMarkdown(tables);

    // One character and two samples; あ is right and へ has the right shape. That gives top-1 50.0
    // %, one same-shape error and 100.0 % with it counted as right. The second column repeats this
    // with a top-10 rate in between.
    EXPECT_NE(markdown.find("| basic hiragana | 1 | 2 | 50.0 % | 1 | 100.0 % | 50.0 % | 50.0 % | 1 | 100.0 % |"),
              std::string::npos)
        << markdown;
    EXPECT_NE(markdown.find("| basic katakana | 2 | 0 | - | 0 | - | - | - | 0 | - |"), std::string::npos)
        << "no samples, no rate";
    // The 12 adds up the group sizes 1 + 2 + 2 + 2 + 2 + 3, so 一 and 口 are counted twice. Of three
    // samples one is right, and two are with the same-shape answer.
    EXPECT_NE(markdown.find("| all | 12 | 3 | 33.3 % | 1 | 66.7 % |"), std::string::npos) << markdown;
    EXPECT_NE(markdown.find("first top-1 | first same-shape errors |"), std::string::npos)
        << "no top-10 for one candidate";
    EXPECT_NE(markdown.find("second top-10"), std::string::npos);
    EXPECT_NE(markdown.find("| へ | ヘ | 1 | 1 |"), std::string::npos) << markdown;
    // Three samples in 0.5 seconds make 6.0 per second.
    EXPECT_NE(markdown.find("| first | 3 | 0.50 | 6.0 |"), std::string::npos) << markdown;
    // The first figure is given in seconds and printed in thousandths: 0.25 becomes 250.0.
    EXPECT_NE(markdown.find("| engine | 250.0 | 1.50 | 12.0 | 8.4 |"), std::string::npos) << markdown;
    EXPECT_NE(markdown.find("a note\n"), std::string::npos);
}

}  // namespace
}  // namespace velmora::report
