#include "kanjivg/KanjiVgReader.h"
#include "make-traces/PartDictionary.h"
#include "make-traces/StrokeBlocks.h"
#include "make-traces/TraceGenerator.h"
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

const KanjiReadings& Readings() {
    static const KanjiReadings readings = LoadKanjidic(VELMORA_KANJIDIC);
    return readings;
}

TEST(Kanjidic, FirstKunReadingElseOnReadingInHiragana) {
    // Fields as kanjidic writes them: codes, then on (katakana) and kun (hiragana) readings, names
    // after T1, meanings in braces.
    const KanjiReadings readings = ParseKanjidic(
        "# comment line\n"
        "木 4C5A U6728 B75 G1 S4 ボク モク き こ- T1 ぐ も {tree}\n"
        "化 323D U5316 B9 G3 S4 カ ケ ば.ける ば.かす {change}\n"
        "日 467C U65e5 B72 G1 S4 ニチ ジツ -び ひ -か {day}\n"
        "丁 437A U4e01 B1 G3 S2 テイ チョウ T1 よ {street}\n"
        "乂 U4e42 B4 S2 {mow}\n");
    EXPECT_EQ(readings.at("木"), "き");
    EXPECT_EQ(readings.at("化"), "ばける");
    EXPECT_EQ(readings.at("日"), "ひ");    // suffix readings are passed over
    EXPECT_EQ(readings.at("丁"), "てい");  // no kun reading: the on reading, and names are not read
    EXPECT_EQ(readings.count("乂"), 0u);
}

TEST(ClueWords, RadicalNamesThenReadingsThenTheComponent) {
    const KanjiReadings readings{{"木", "き"}, {"月", "つき"}};
    const struct {
        CharacterPart part;
        const char* clue;
    } cases[] = {
        {{2, "亻", "left"}, "にんべん"},
        {{3, "阝", "left"}, "こざとへん"},
        {{3, "阝", "right"}, "おおざと"},
        {{4, "木", "right"}, "き"},
        {{4, "月", ""}, "つき"},
        {{2, "匕", ""}, "匕"},  // neither a radical name nor a reading: the component itself
        {{1, "", ""}, ""},      // strokes outside every component
        // A component without a name: what it is made of.
        {{3, "", "top", {{2, "⺍", ""}, {1, "冖", ""}}}, "つとわかんむり"},
        {{3, "", "top", {{1, "冖", ""}, {2, "丆", ""}}}, "わかんむり"},
    };
    for (const auto& c : cases) EXPECT_EQ(ClueWord(c.part, readings), c.clue) << c.part.element;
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
        GenerateTraces(VELMORA_KANJIVG_DIR, folder_.string(), {{U'休', U'明', U'花', U'一', U'国'}, {U'あ'}},
                       Readings());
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
        {"明", "8", ",4,8", ",ひ,つき"},
        {"花", "7", ",3,7", ",くさかんむり,ばける"},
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
    EXPECT_EQ(SchoolGrade(U'一'), 1);
    EXPECT_EQ(SchoolGrade(U'券'), 5);
    EXPECT_EQ(SchoolGrade(U'あ'), 0);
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
    }
    EXPECT_GE(kanji, 1006);
}

}  // namespace
}  // namespace velmora::traces
