#include "TempFolder.h"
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

#include <filesystem>
#include <map>
#include <set>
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
        {"㝵,,・ひ\n", ""},            // a separator with no name before it
        {"㝵,,ひ・\n", ""},
        {"㝵,,ひ・・すん\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_THROW(PartNameTables::Parse(c.components, c.kanjiParts), std::runtime_error) << c.components << c.kanjiParts;
    EXPECT_TRUE(IsClueWord(Repeated("き", 8)));
    EXPECT_TRUE(IsClueWord("ノ・コ・コ"));
    EXPECT_TRUE(IsClueWord("ひ・いち・すん"));
    EXPECT_FALSE(IsClueWord("き き"));
    EXPECT_FALSE(IsClueWord("ひ・いち・すん・す"));  // nine with the separators
}

TEST(ClueWords, KanjiLinesThenStrokesThenComponentsThenReadings) {
    const PartNameTables names = PartNameTables::Parse(
        "亻,,にんべん\n木,left,きへん\n木,,き\n⺍+冖,,つかんむり\n一,,いち\n口,,くち\n小,,しょう\n"
        "月,left,つきへん\n月,,つき\n月(肉),left,にくづき\n",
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
        {"京", {{2, "亠", "top"}, {6, "", "bottom", {{3, "口", ""}, {3, "小", ""}}}}, {"なべぶた", "くち・しょう"}, 1},
        // A form KanjiVG marks with its original goes by the line of that form, else the element's.
        {"胸", {{4, "月", "left", {}, {}, "肉"}, {6, "匈", "right"}}, {"にくづき", "きょう"}, 1},
        {"朋", {{4, "月", "left", {}, {}, "肉"}, {4, "月", "right", {}, {}, "肉"}}, {"にくづき", "つき"}, 0},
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
        all.emplace("匈", "きょう");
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
        {U'組', {"いとへん", "め・いち"}},
        {U'気', {"きがまえ", "メ"}},
        {U'校', {"きへん", "こう"}},
        {U'学', {"つかんむり", "こ"}},
        {U'字', {"うかんむり", "こ"}},
        {U'語', {"ごんべん", "ご"}},
        {U'道', {"くび", "しんにょう"}},
        {U'森', {"き", "はやし"}},
        {U'妹', {"おんなへん", "いち・き"}},
        {U'野', {"さとへん", "よ"}},
        {U'作', {"にんべん", "さく"}},
        {U'地', {"つちへん", "フ・たて・し"}},
        {U'池', {"さんずい", "フ・たて・し"}},
        {U'三', {"よこぼう", "に"}},
        {U'下', {"よこぼう", "ト"}},
        {U'国', {"くにがまえ", "たま", "よこぼう"}},
        {U'右', {"ナ", "くち"}},
        {U'先', {"ノ・つち", "ひとあし"}},
        {U'青', {"じゅう・に", "つき"}},
        {U'赤', {"つち", "ノ・しょう"}},
        {U'金', {"ひとやね", "おう・てんてん"}},
        {U'楽', {"しろ・てんてん", "き"}},
        {U'原', {"がんだれ", "しろ・しょう"}},
        {U'武', {"に", "とまる", "はね・てん"}},
        {U'曜', {"ひへん", "はね・ふるとり"}},
        {U'力', {"ちから"}},
        {U'田', {"た"}},
        // The body-part 月 goes by にくづき (KanjiVG marks it as a form of 肉); 服 and 勝 keep つきへん.
        {U'臓', {"にくづき", "ぞう"}},
        {U'腸', {"にくづき", "よう"}},
        {U'肺', {"にくづき", "し"}},
        {U'胸', {"にくづき", "きょう"}},
        {U'脳', {"にくづき", "のう"}},
        {U'腹', {"にくづき", "ふく"}},
        {U'脈', {"にくづき", "みゃく"}},
        {U'肥', {"にくづき", "コ・し"}},
        {U'育', {"なべぶた・ム", "にくづき"}},
        {U'服', {"つきへん", "ふしづくり・また"}},
        // No bare on-reading that a child takes for another kanji: こ (子), き (木), ひ (日), たつ (立),
        // かわ (川), ゆう (夕), へん (a left-hand radical), い (井), かい (貝), と (戸), み (身), や (矢), とり (鳥).
        {U'湖', {"さんずい", "ふるい・つき"}},
        {U'個', {"にんべん", "かたい"}},
        {U'呼', {"くちへん", "ノ・ソ・う"}},
        {U'期', {"その", "つき"}},
        {U'基', {"その", "つち"}},
        {U'機', {"きへん", "いくつ"}},
        {U'寄', {"うかんむり", "だい・か"}},
        {U'遺', {"なか・いち・かい", "しんにょう"}},
        {U'悲', {"ひじょうのひ", "こころ"}},
        {U'罪', {"あみがしら", "ひじょうのひ"}},
        {U'俳', {"にんべん", "ひじょうのひ"}},
        {U'農', {"きょく", "えとのたつ"}},
        {U'熱', {"あつい", "れんが"}},
        {U'勢', {"いきおい", "ちから"}},
        {U'波', {"さんずい", "けがわのかわ"}},
        {U'破', {"いしへん", "けがわのかわ"}},
        {U'黄', {"にじゅう", "じゆうのゆう", "はち"}},
        {U'画', {"よこぼう", "じゆうのゆう", "うけばこ"}},
        {U'笛', {"たけかんむり", "じゆうのゆう"}},
        {U'油', {"さんずい", "じゆうのゆう"}},
        {U'変', {"なべぶた・ハ", "ふゆがしら"}},
        {U'編', {"いとへん", "あむ"}},
        {U'似', {"にんべん", "レ・てん・ひと"}},
        {U'億', {"にんべん", "おと・こころ"}},
        {U'絵', {"いとへん", "あう"}},
        {U'界', {"た", "ひとやね・ハ"}},
        {U'科', {"のぎへん", "とます"}},
        {U'就', {"きょう", "ナ・し・てん"}},
        {U'優', {"にんべん", "やさしい"}},
        {U'遊', {"あそぶ", "しんにょう"}},
        {U'酒', {"さんずい", "ひよみのとり"}},
        {U'輸', {"くるまへん", "ひとやね・つき"}},
        {U'衛', {"ぎょうにんべん", "まもる", "いち・ちょう"}},
        // No old or rare names: 己 おのれ, 彦 ひこ, 艮 こん, 免 めん, 㑒 けん, 屰 ぎゃく.
        {U'記', {"ごんべん", "コ・し"}},
        {U'起', {"そうにょう", "コ・し"}},
        {U'配', {"とりへん", "コ・し"}},
        {U'改', {"コ・し", "のぶん"}},
        {U'紀', {"いとへん", "コ・し"}},
        {U'包', {"つつみがまえ", "コ・し"}},
        {U'巻', {"ソ・に・ひと", "コ・し"}},
        {U'顔', {"たつ・がんだれ", "おおがい"}},
        {U'良', {"てん", "よいのした"}},
        {U'根', {"きへん", "よいのした"}},
        {U'晩', {"ひへん", "ク・ひとあし"}},
        {U'検', {"きへん", "ひと・いち・くち"}},
        {U'逆', {"さかさ", "しんにょう"}},
        // Names joined are set apart, so that they do not read as another word (ひととき, ひとし …).
        {U'茶', {"くさかんむり", "ひと・き"}},
        {U'電', {"あめかんむり", "ひ・し"}},
        {U'昼', {"しゃく", "ひ・よこぼう"}},
        {U'量', {"ひ・よこぼう", "さと"}},
        {U'担', {"てへん", "ひ・よこぼう"}},
        {U'温', {"さんずい", "ひ・さら"}},
        {U'得', {"ぎょうにんべん", "ひ・いち・すん"}},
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

// A sound that names a kanji the child knows is that kanji's name alone: こ over any part but 子
// sends the child to 子. Old and rare names and joined names that read as other words go by none.
TEST(ShippedPartNames, NoPartGoesByTheSoundOfAnotherKanji) {
    const std::map<std::string, std::set<std::string>> owners = {
        {"こ", {"子"}},      {"き", {"木"}},      {"ひ", {"日", "火"}}, {"たつ", {"立"}},
        {"かわ", {"川", "巛"}}, {"ゆう", {"夕"}},    {"い", {"井"}},      {"かい", {"貝"}},
        {"と", {"戸"}},      {"み", {"身"}},      {"や", {"矢"}},      {"とり", {"鳥"}},
        {"へん", {}},       {"おのれ", {}},      {"ひこ", {}},        {"こん", {}},
        {"めん", {"面"}},      {"けん", {}},        {"ぎゃく", {}},      {"ひととき", {}},
        {"ひとし", {}},      {"ひとよこぼう", {}}, {"ひとさら", {}},    {"ひといちとすん", {}},
    };
    std::string misnamed;
    for (const char32_t c : PickerSelection(VELMORA_KANJIVG_DIR).kanji) {
        const std::string kanji = platform::EncodeUtf8(c);
        const std::vector<CharacterPart> parts = CharacterParts(kanjivg::LoadCharacter(VELMORA_KANJIVG_DIR, c));
        std::vector<UnnamedPart> unnamed;
        const std::vector<std::string> clues = ClueWords(kanji, parts, ShippedNames(), ShippedReadings(), unnamed);
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const auto owner = owners.find(clues[p]);
            if (owner == owners.end()) continue;
            const std::string& element = parts.size() == 1 && parts[p].element.empty() ? kanji : parts[p].element;
            // 鳥's head is named after the bird.
            if (!owner->second.contains(element) && !owner->second.contains(kanji))
                misnamed += " " + kanji + "#" + std::to_string(p + 1) + "(" + clues[p] + ")";
        }
        // The body-part 月 is にくづき, but in 服 and 勝, where a teacher says つきへん.
        for (std::size_t p = 0; p < parts.size(); ++p) {
            if (parts[p].element == "月" && parts[p].original == "肉" &&
                (parts[p].position == "left" || parts[p].position == "bottom") &&
                clues[p] != "にくづき" && kanji != "服" && kanji != "勝")
                misnamed += " " + kanji + "#" + std::to_string(p + 1) + "(" + clues[p] + ")";
        }
    }
    EXPECT_EQ(misnamed, "");
}

class GeneratedPartDictionary : public ::testing::Test {
protected:
    void SetUp() override { Generate(); }
    void Generate() {
        GenerateShipped(VELMORA_KANJIVG_DIR, folder_.string(), {{U'休', U'明', U'花', U'一', U'国'}, {U'あ'}});
    }
    std::string Path() const { return (folder_ / "traces/KDic.txt").string(); }

    velmora::testing::TempFolder temp_;
    std::filesystem::path folder_ = temp_.Path();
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
        for (std::size_t f = 1; f < sizes.size(); ++f) {
            sum += std::stoi(sizes[f]);
            ends += ',';
            ends += std::to_string(sum);
        }
        EXPECT_EQ(parts[4 * k + 2], ends) << parts[4 * k];
    }
    const std::string first = platform::ReadFileBytes(Path()).value();
    Generate();
    EXPECT_EQ(platform::ReadFileBytes(Path()).value(), first);
}

TEST(LessonPartTable, ListsTheGivenKanjiWithGradeAndTheSamePartEnds) {
    const velmora::testing::TempFolder folder;
    const std::string path = folder.File("KJBlock.txt");
    WritePartTable(VELMORA_KANJIVG_DIR, path, {U'花', U'休', U'顔'});
    StringList lines;
    lines.LoadFromFile(path);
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
    const velmora::testing::TempFolder folder;
    const std::string path = folder.File("KJBlock.txt");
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
