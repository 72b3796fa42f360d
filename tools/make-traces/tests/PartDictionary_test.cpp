#include "kanjivg/KanjiVgReader.h"
#include "make-traces/PartDictionary.h"
#include "make-traces/StrokeBlocks.h"
#include "make-traces/TraceGenerator.h"
#include "make-traces/tests/ShippedTables.h"
#include "modules/shared/PickerCharacters.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::traces {
namespace {

using platform::StringList;

TEST(Kanjidic, WholeWordKunReadingElseOnReadingInHiragana) {
    // Fields as kanjidic writes them: codes, then on (katakana) and kun (hiragana) readings, names
    // after T1, meanings in braces.
    const KanjiReadings readings = ParseKanjidic(
        "# comment line\n"
        "木 4C5A U6728 B75 G1 S4 ボク モク き こ- T1 ぐ も {tree}\n"
        "化 323D U5316 B9 G3 S4 カ ケ ば.ける ば.かす {change}\n"
        "日 467C U65e5 B72 G1 S4 ニチ ジツ -び ひ -か {day}\n"
        "交 3872 U4ea4 B8 G2 S6 コウ まじ.わる まじ.える か.う {mingle}\n"
        "丁 437A U4e01 B1 G3 S2 テイ チョウ T1 よ {street}\n"
        "乂 U4e42 B4 S2 {mow}\n");
    const struct {
        const char* kanji;
        const char* reading;
    } cases[] = {
        {"木", "き"},
        {"化", "か"},    // every kun reading needs okurigana: the on reading
        {"日", "ひ"},    // suffix readings are passed over
        {"交", "こう"},
        {"丁", "てい"},  // no kun reading, and names are not read
    };
    for (const auto& c : cases) EXPECT_EQ(readings.at(c.kanji), c.reading) << c.kanji;
    EXPECT_EQ(readings.count("乂"), 0u);
}

TEST(PartNameTables, PositionedLinesWinOverLinesForAnyPosition) {
    const PartNameTables names = PartNameTables::Parse(
        "# comment\n木,left,きへん\n木,,き\n⺍+冖,,つかんむり\n", "金,2,おうとてんてん\n");
    EXPECT_EQ(names.Component("木", "left"), "きへん");
    EXPECT_EQ(names.Component("木", "right"), "き");
    EXPECT_EQ(names.Component("木", ""), "き");
    EXPECT_EQ(names.Component("⺍+冖", "top"), "つかんむり");
    EXPECT_FALSE(names.Component("水", "").has_value());
    EXPECT_EQ(names.KanjiPart("金", 2), "おうとてんてん");
    EXPECT_FALSE(names.KanjiPart("金", 1).has_value());
}

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

TEST(PartNameTables, RefuseLinesThatCannotNameAPart) {
    const std::string nine = "木,," + Repeated("き", 9) + "\n";  // runs into the next column
    const struct {
        std::string components;
        std::string kanjiParts;
    } cases[] = {
        {"木,き\n", ""},                 // two fields
        {"木,,き,き\n", ""},             // four fields
        {"木,,\n", ""},                  // empty name
        {"木,,木\n", ""},                // a kanji in the name
        {"原,,CDP-8BC4\n", ""},          // a code
        {nine, ""},
        {"木,,き\n木,,こ\n", ""},        // named twice
        {"", "金,0,かね\n"},             // part numbers begin at 1
        {"", "金,x,かね\n"},
        {"", "金,1,かね\n金,1,かな\n"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(PartNameTables::Parse(c.components, c.kanjiParts), std::runtime_error) << c.components << c.kanjiParts;
    EXPECT_TRUE(IsClueWord(Repeated("き", 8)));
    EXPECT_TRUE(IsClueWord("ノとコとコ"));
    EXPECT_FALSE(IsClueWord("き き"));
}

TEST(ClueWords, KanjiLinesThenStrokesThenComponentsThenReadings) {
    const PartNameTables names = PartNameTables::Parse(
        "亻,,にんべん\n木,left,きへん\n木,,き\n⺍+冖,,つかんむり\n一,,いち\n口,,くち\n小,,しょう\n",
        "円,2,たてとよこ\n");
    const KanjiReadings readings{{"交", "こう"}, {"金", "かね"}};
    const struct {
        const char* kanji;
        std::vector<CharacterPart> parts;
        std::vector<std::string> clues;
        int unnamed;
    } cases[] = {
        {"休", {{2, "亻", "left"}, {4, "木", "right"}}, {"にんべん", "き"}, 0},
        {"林", {{4, "木", "left"}, {4, "木", "right"}}, {"きへん", "き"}, 0},
        // The kanji's own line wins over the component's.
        {"円", {{2, "冂", "kamae"}, {2, "", ""}}, {"けいがまえ", "たてとよこ"}, 1},
        // One stroke of a kanji of several parts goes by the stroke; a kanji of one part does not.
        {"下", {{1, "一", "", {}, "㇐"}, {2, "卜", ""}}, {"よこぼう", "ぼく"}, 1},
        {"一", {{1, "", "", {}, "㇐"}}, {"いち"}, 0},
        // A part without an element: its elements' line, else their names joined by "と".
        {"学", {{5, "", "top", {{3, "⺍", ""}, {2, "冖", ""}}}, {3, "子", "bottom"}}, {"つかんむり", "こ"}, 1},
        {"京", {{2, "亠", "top"}, {6, "", "bottom", {{3, "口", ""}, {3, "小", ""}}}}, {"なべぶた", "くちとしょう"}, 1},
        // Nothing names the part: the component's reading, else the kanji's, each reported.
        {"校", {{4, "木", "left"}, {6, "交", "right"}}, {"きへん", "こう"}, 1},
        {"金", {{2, "", "top"}, {6, "", "bottom"}}, {"かね", "かね"}, 2},
    };
    const KanjiReadings moreReadings = [&] {
        KanjiReadings all = readings;
        all.emplace("冂", "けいがまえ");
        all.emplace("卜", "ぼく");
        all.emplace("子", "こ");
        all.emplace("亠", "なべぶた");
        return all;
    }();
    for (const auto& c : cases) {
        std::vector<UnnamedPart> unnamed;
        EXPECT_EQ(ClueWords(c.kanji, c.parts, names, moreReadings, unnamed), c.clues) << c.kanji;
        EXPECT_EQ(static_cast<int>(unnamed.size()), c.unnamed) << c.kanji;
    }
    std::vector<UnnamedPart> unnamed;
    ClueWords("金", {{2, "", "top"}, {6, "", "bottom"}}, names, readings, unnamed);
    ASSERT_EQ(unnamed.size(), 2u);
    EXPECT_EQ(unnamed[1].kanji, "金");
    EXPECT_EQ(unnamed[1].number, 2);
    EXPECT_EQ(unnamed[1].clue, "かね");
    // A part that nothing can name is an error, never an empty clue.
    EXPECT_THROW(ClueWords("乂", {{2, "", ""}}, names, readings, unnamed), std::runtime_error);
}

// The parts of school kanji as KanjiVG cuts them, with the names a teacher gives them.
TEST(ShippedPartNames, NameKnownPartsTheWayATeacherDoes) {
    const struct {
        char32_t kanji;
        std::vector<std::string> clues;
    } cases[] = {
        {U'休', {"にんべん", "き"}},
        {U'明', {"ひへん", "つき"}},
        {U'花', {"くさかんむり", "か"}},
        {U'町', {"たへん", "ちょう"}},
        {U'時', {"ひへん", "てら"}},
        {U'男', {"た", "ちから"}},
        {U'海', {"さんずい", "まい"}},
        {U'組', {"いとへん", "めといち"}},
        {U'気', {"きがまえ", "メ"}},
        {U'校', {"きへん", "こう"}},
        {U'学', {"つかんむり", "こ"}},
        {U'字', {"うかんむり", "こ"}},
        {U'語', {"ごんべん", "ご"}},
        {U'道', {"くび", "しんにょう"}},
        {U'森', {"き", "はやし"}},
        {U'妹', {"おんなへん", "み"}},
        {U'野', {"さとへん", "よ"}},
        {U'作', {"にんべん", "さく"}},
        {U'地', {"つちへん", "や"}},
        {U'池', {"さんずい", "や"}},
        {U'三', {"よこぼう", "に"}},
        {U'下', {"よこぼう", "ト"}},
        {U'国', {"くにがまえ", "たま", "よこぼう"}},
        {U'右', {"ナ", "くち"}},
        {U'先', {"ノとつち", "ひとあし"}},
        {U'青', {"じゅうとに", "つき"}},
        {U'赤', {"つち", "ノとしょう"}},
        {U'金', {"ひとやね", "おうとてんてん"}},
        {U'楽', {"しろとてんてん", "き"}},
        {U'原', {"がんだれ", "しろとしょう"}},
        {U'武', {"に", "とまる", "はねとてん"}},
        {U'曜', {"ひへん", "はねとふるとり"}},
        {U'力', {"ちから"}},
        {U'田', {"た"}},
    };
    for (const auto& c : cases) {
        const kanjivg::Character character = kanjivg::LoadCharacter(VELMORA_KANJIVG_DIR, c.kanji);
        std::vector<UnnamedPart> unnamed;
        const std::string kanji = platform::EncodeUtf8(c.kanji);
        EXPECT_EQ(ClueWords(kanji, CharacterParts(character), ShippedNames(), ShippedReadings(), unnamed), c.clues)
            << kanji;
        EXPECT_TRUE(unnamed.empty()) << kanji;
    }
}

// Every part of every school kanji has a name from our tables, never only a reading.
TEST(ShippedPartNames, NameEveryPartOfEverySchoolKanji) {
    std::string unnamedParts;
    int kanji = 0;
    for (const char32_t c : PickerSelection(VELMORA_KANJIVG_DIR).kanji) {
        const std::string name = platform::EncodeUtf8(c);
        const std::vector<CharacterPart> parts = CharacterParts(kanjivg::LoadCharacter(VELMORA_KANJIVG_DIR, c));
        std::vector<UnnamedPart> unnamed;
        const std::vector<std::string> clues = ClueWords(name, parts, ShippedNames(), ShippedReadings(), unnamed);
        ASSERT_EQ(clues.size(), parts.size()) << name;
        for (const std::string& clue : clues) EXPECT_TRUE(IsClueWord(clue)) << name << " " << clue;
        for (const UnnamedPart& part : unnamed)
            unnamedParts += " " + part.kanji + "#" + std::to_string(part.number) + "(" + part.clue + ")";
        ++kanji;
    }
    EXPECT_EQ(kanji, 1006);
    EXPECT_EQ(unnamedParts, "");
}

class GeneratedPartDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("velmora-kdic-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        Generate();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void Generate() {
        GenerateShipped(VELMORA_KANJIVG_DIR, folder_.string(), {{U'休', U'明', U'花', U'一', U'国'}, {U'あ'}});
    }
    std::string Path() const { return (folder_ / "traces/KDic.txt").string(); }

    std::filesystem::path folder_;
};

TEST_F(GeneratedPartDictionary, GroupsOfFourLinesWithPartEndsAndClues) {
    StringList lines;
    lines.LoadFromFile(Path());
    // The kanji only, in the given order; kana get no group.
    const std::vector<std::vector<std::string>> expected = {
        {"休", "6", ",2,6", ",にんべん,き"},
        {"明", "8", ",4,8", ",ひへん,つき"},
        {"花", "7", ",3,7", ",くさかんむり,か"},
        {"一", "1", ",1", ",いち"},
    };
    ASSERT_EQ(lines.Count(), 4 * 5);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        for (std::size_t line = 0; line < 4; ++line)
            EXPECT_EQ(lines[static_cast<int>(4 * k + line)], expected[k][line]) << expected[k][0] << " line " << line;
    }
    // 国: the enclosure's two halves are separate parts around the inside.
    EXPECT_EQ(lines[16], "国");
    EXPECT_EQ(lines[18], ",2,7,8");
}

TEST_F(GeneratedPartDictionary, AgreesWithTheGroupingFileAndIsTheSameEveryRun) {
    StringList parts;
    parts.LoadFromFile(Path());
    StringList blocks;
    blocks.LoadFromFile((folder_ / "traces/KJBlock.txt").string());
    for (int k = 0; 4 * k < parts.Count(); ++k) {
        const int at = blocks.IndexOf(parts[4 * k]);
        ASSERT_GE(at, 0) << parts[4 * k];
        // Cumulative ends are the running sums of the block sizes.
        const auto sizes = platform::SplitDelimited(blocks[at + 1]);
        std::string ends;
        int sum = 0;
        for (std::size_t f = 1; f < sizes.size(); ++f) ends += "," + std::to_string(sum += std::stoi(sizes[f]));
        EXPECT_EQ(parts[4 * k + 2], ends) << parts[4 * k];
    }
    const std::string first = platform::ReadFileBytes(Path()).value();
    Generate();
    EXPECT_EQ(platform::ReadFileBytes(Path()).value(), first);
}

TEST(LessonPartTable, ListsTheGivenKanjiWithGradeAndTheSamePartEnds) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("velmora-blocks-" + std::to_string(::getpid()) + ".txt")).string();
    WritePartTable(VELMORA_KANJIVG_DIR, path, {U'花', U'休', U'顔'});
    StringList lines;
    lines.LoadFromFile(path);
    std::filesystem::remove(path);
    ASSERT_EQ(lines.Count(), 9);
    EXPECT_EQ(lines[0], "花");
    EXPECT_EQ(lines[1], ",1");
    EXPECT_EQ(lines[2], ",3,7");
    EXPECT_EQ(lines[3], "休");
    EXPECT_EQ(lines[4], ",1");
    EXPECT_EQ(lines[5], ",2,6");
    EXPECT_EQ(lines[6], "顔");
    EXPECT_EQ(lines[7], ",2");
    EXPECT_EQ(lines[8], ",9,18");
}

TEST(LessonPartTable, RefusesACharacterOfNoSchoolGrade) {
    EXPECT_EQ(modules::SchoolGrade(U'一'), 1);
    EXPECT_EQ(modules::SchoolGrade(U'券'), 5);
    EXPECT_EQ(modules::SchoolGrade(U'あ'), 0);
    const std::string path = (std::filesystem::temp_directory_path() / "velmora-blocks-refused.txt").string();
    EXPECT_THROW(WritePartTable(VELMORA_KANJIVG_DIR, path, {U'花', U'あ'}), kanjivg::KanjiVgError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ProgramFolder, PartDictionaryCoversEveryTracedKanji) {
    const std::string traces = std::string(VELMORA_DIST_DIR) + "/traces/";
    StringList parts;
    parts.LoadFromFile(traces + "KDic.txt");
    ASSERT_EQ(parts.Count() % 4, 0);
    int kanji = 0;
    for (int k = 0; k < parts.Count(); k += 4, ++kanji) {
        EXPECT_TRUE(platform::FileExists(traces + parts[k] + ".txt")) << parts[k];
        const auto ends = platform::SplitDelimited(parts[k + 2]);
        const auto clues = platform::SplitDelimited(parts[k + 3]);
        EXPECT_EQ(ends.size(), clues.size()) << parts[k];
        EXPECT_EQ(ends.back(), parts[k + 1]) << parts[k];
        for (std::size_t f = 1; f < clues.size(); ++f) EXPECT_TRUE(IsClueWord(clues[f])) << parts[k] << " " << clues[f];
    }
    EXPECT_GE(kanji, 1006);
}

}  // namespace
}  // namespace velmora::traces
