/*
 * Checks the generation of stroke traces from KanjiVG data, from single strokes up to the finished
 * program folder. The first tests feed small made-up characters to MakeTraceStrokes,
 * TraceFileLines and StrokeBlocks and compare exact numbers. The GeneratedTraces tests then run
 * the whole generator into a temporary folder, read the files back through ReadTrace and compare
 * them with the KanjiVG source and with the block file. The last tests look at the picker lists
 * and at the traces in the distribution folder, which must already be filled when they run.
 */
#include "kanjivg/KanjiVgReader.h"
#include "make-traces/StrokeBlocks.h"
#include "make-traces/StrokeTrace.h"
#include "make-traces/TraceGenerator.h"
#include "make-traces/tests/ShippedTables.h"
#include "modules/shared/PickerCharacters.h"
#include "platform/core/Conversion.h"
#include "platform/core/FileSystem.h"
#include "platform/core/StringList.h"
#include "platform/core/TextEncoding.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace velmora::traces {
namespace {

using modules::kPickerLists;

using platform::StringList;

// Reads a trace file the way the tracing task does: header, count, one skipped line, then per
// stroke a point count and the coordinates; any deviation fails the test.
std::vector<TraceStroke> ReadTrace(const std::string& path) {
    // Uses EXPECT rather than ASSERT because a fatal GoogleTest assertion can only stand in a
    // function that returns void.
    StringList lines;
    lines.LoadFromFile(path);
    EXPECT_EQ(lines[0], "\"画数\"");
    const int strokes = platform::StrToInt(lines[1]);
    std::vector<TraceStroke> result(static_cast<std::size_t>(strokes));
    int cursor = 3;
    for (auto& stroke : result) {
        const int points = platform::StrToInt(lines[cursor++]);
        for (int p = 0; p < points; ++p, cursor += 2)
            stroke.push_back({platform::StrToInt(lines[cursor]), platform::StrToInt(lines[cursor + 1])});
    }
    // The cursor has moved one line per count and two per point, so it equals the line count only
    // when the counts in the file match its coordinates exactly.
    EXPECT_EQ(cursor, lines.Count()) << path << ": lines after the last stroke";
    return result;
}

// Checks the raw bytes: the file ends with CR LF, and neither CR nor LF occurs without the other.
// Looking at single bytes works in CP932 because the second byte of a two-byte character is never
// in the control range. A failing ASSERT leaves only this helper, and the calling test goes on.
void ExpectCp932WithCrLf(const std::string& path) {
    const std::string bytes = platform::ReadFileBytes(path).value();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << path;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << path << " at " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << path << " at " << i;
        }
    }
    // Text that the conversion could not carry both ways would come back as different bytes.
    EXPECT_EQ(platform::Utf8ToCp932(platform::Cp932ToUtf8(bytes)), bytes) << path;
}

// Builds a character with one stroke per polyline. The root group lists the strokes as 0 to n-1
// and has no child groups, so the character has no components.
kanjivg::Character StraightStrokes(const std::vector<std::vector<kanjivg::PenPoint>>& polylines) {
    kanjivg::Character character;
    for (const auto& polyline : polylines) character.strokes.push_back({"", polyline});
    character.root.strokes.resize(polylines.size());
    std::iota(character.root.strokes.begin(), character.root.strokes.end(), 0);
    return character;
}

TEST(TraceStrokes, AreEvenlySpacedInTheTraceSquare) {
    // The design square of 109 units maps to 4000 trace units. The second stroke covers half the
    // height, 54.5 units or 2000 trace units, which makes 50 steps of 40 and so 51 points.
    const auto strokes = MakeTraceStrokes(StraightStrokes({{{0, 0}, {109, 0}}, {{0, 109}, {0, 54.5}}}));
    ASSERT_EQ(strokes.size(), 2u);
    ASSERT_EQ(strokes[0].size(), 101u);  // 4000 units in steps of 40
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(strokes[0][static_cast<std::size_t>(i)], (TracePoint{40 * i, 0})) << i;
    ASSERT_EQ(strokes[1].size(), 51u);  // upwards, y still pointing down
    EXPECT_EQ(strokes[1].front(), (TracePoint{0, 4000}));
    EXPECT_EQ(strokes[1][1], (TracePoint{0, 3960}));
    EXPECT_EQ(strokes[1].back(), (TracePoint{0, 2000}));
}

TEST(TraceStrokes, KeepEndsOfShortAndBentStrokesAndStayInside) {
    const auto strokes = MakeTraceStrokes(StraightStrokes({
        {{10, 10}, {10, 10}},               // a dot
        {{50, 50}, {50.5, 50}},             // shorter than one step
        {{-1, 20}, {110, 20}},              // outside the square
        {{0, 0}, {54.5, 0}, {54.5, 54.5}},  // a corner falls between samples
    }));
    // 10 * 4000 / 109 is 366.97, rounded to 367. A dot still gets two points, both the same, so a
    // stroke without length keeps a start and an end.
    EXPECT_EQ(strokes[0], (TraceStroke{{367, 367}, {367, 367}}));
    // 50 becomes 1835 and 50.5 becomes 1853. The 18 units between them are less than one step of
    // 40, so only the two ends remain.
    EXPECT_EQ(strokes[1], (TraceStroke{{1835, 1835}, {1853, 1835}}));
    // x = -1 and x = 110 would land at about -37 and 4037 and are held to 0 and 4000, while y = 20
    // becomes 734.
    EXPECT_EQ(strokes[2].front(), (TracePoint{0, 734}));
    EXPECT_EQ(strokes[2].back(), (TracePoint{4000, 734}));
    for (const auto& p : strokes[2]) EXPECT_TRUE(p.x >= 0 && p.x <= 4000);
    const TraceStroke& bent = strokes[3];
    ASSERT_EQ(bent.size(), 101u);
    // Spacing is measured along the path, not per segment: sample 50 is 50 * 40 = 2000 units from
    // the start, at the corner, and sample 51 is the first one on the way down.
    EXPECT_EQ(bent[50], (TracePoint{2000, 0}));
    EXPECT_EQ(bent[51], (TracePoint{2000, 40}));
    EXPECT_EQ(bent.back(), (TracePoint{2000, 2000}));
}

TEST(TraceFile, LinesFollowTheTraceLayout) {
    // Three leading lines, then a point count and one line per coordinate, x before y: 3 + (1 + 4)
    // + (1 + 6) = 15 lines.
    const StringList lines = TraceFileLines({{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}, {9, 10}}});
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"\"画数\"", "2", "4000", "2", "1", "2", "3", "4", "3", "5", "6",
                                                       "7", "8", "9", "10"}));
}

// Builds a component group for the block cases. A parent lists the strokes of its children too, so
// loose strokes are those found in the parent but in no child.
kanjivg::ComponentGroup Group(std::vector<int> strokes, std::vector<kanjivg::ComponentGroup> children = {}) {
    kanjivg::ComponentGroup group;
    group.strokes = std::move(strokes);
    group.children = std::move(children);
    return group;
}

TEST(StrokeBlocks, AreRunsOfTopLevelComponents) {
    // A block ends where the next stroke, in writing order, belongs to another component. In the
    // interleaved case strokes 0 and 2 share a component but stroke 1 comes between them, giving
    // 1, 1, 1 and not 2, 1. A single child that covers all strokes is looked into, so its own
    // children decide the blocks; if it has none, the whole is one block.
    const struct {
        const char* name;
        kanjivg::ComponentGroup root;
        std::vector<int> blocks;
    } cases[] = {
        {"no components", Group({0, 1, 2}), {3}},
        {"two sides", Group({0, 1, 2, 3, 4, 5}, {Group({0, 1}), Group({2, 3, 4, 5})}), {2, 4}},
        {"split enclosure", Group({0, 1, 2, 3}, {Group({0}), Group({1, 2}), Group({3})}), {1, 2, 1}},
        {"interleaved", Group({0, 1, 2}, {Group({0, 2}), Group({1})}), {1, 1, 1}},
        {"loose strokes", Group({0, 1, 2, 3}, {Group({1, 2})}), {1, 2, 1}},
        {"one child over all", Group({0, 1, 2}, {Group({0, 1, 2}, {Group({0}), Group({1, 2})})}), {1, 2}},
        {"one leaf child", Group({0, 1}, {Group({0, 1})}), {2}},
    };
    for (const auto& c : cases) {
        kanjivg::Character character;
        // The strokes stay empty, since the expected blocks follow from the grouping alone; only
        // their number has to match the root group.
        character.strokes.resize(c.root.strokes.size());
        character.root = c.root;
        EXPECT_EQ(StrokeBlocks(character), c.blocks) << c.name;
    }
}

// Gives each test a freshly generated folder with three kanji and two kana, and deletes it
// afterwards.
class GeneratedTraces : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process share the path, so it is cleared before and after each of them.
        folder_ = std::filesystem::temp_directory_path() / ("velmora-traces-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        // The first list of the selection goes to traces/ and the second to traces/Kana/.
        GenerateShipped(VELMORA_KANJIVG_DIR, folder_.string(), {{U'休', U'国', U'一'}, {U'あ', U'ぱ'}});
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Path(const std::string& relative) const { return (folder_ / relative).string(); }

    std::filesystem::path folder_;
};

TEST_F(GeneratedTraces, ParseBackWithKanjiVgsStrokes) {
    const struct {
        char32_t character;
        const char* file;
    } cases[] = {{U'休', "traces/休.txt"},
                 {U'国', "traces/国.txt"},
                 {U'一', "traces/一.txt"},
                 {U'あ', "traces/Kana/あ.txt"},
                 {U'ぱ', "traces/Kana/ぱ.txt"}};
    const double scale = kTraceSize / kanjivg::kDesignSize;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ExpectCp932WithCrLf(Path(c.file));
        const auto source = kanjivg::LoadCharacter(VELMORA_KANJIVG_DIR, c.character);
        const auto strokes = ReadTrace(Path(c.file));
        // Has to stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(strokes.size(), source.strokes.size());
        for (std::size_t s = 0; s < strokes.size(); ++s) {
            const auto& points = strokes[s];
            ASSERT_GE(points.size(), 2u);
            const auto& first = source.strokes[s].points.front();
            const auto& last = source.strokes[s].points.back();
            // Sampling must keep the exact ends of the source stroke, scaled and rounded to whole
            // units.
            EXPECT_EQ(points.front(), (TracePoint{static_cast<int>(std::lround(first.x * scale)),
                                                  static_cast<int>(std::lround(first.y * scale))}));
            EXPECT_EQ(points.back(), (TracePoint{static_cast<int>(std::lround(last.x * scale)),
                                                 static_cast<int>(std::lround(last.y * scale))}));
            for (std::size_t i = 0; i < points.size(); ++i) {
                EXPECT_TRUE(points[i].x >= 0 && points[i].x <= kTraceSize && points[i].y >= 0 &&
                            points[i].y <= kTraceSize);
                if (i > 0) {
                    // The bound lies above the regular step of 40 units, so a skipped sample on a
                    // straight run, a gap of 80, would fail.
                    EXPECT_LE(std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y), 62.0)
                        << "stroke " << s << " point " << i;
                }
            }
        }
    }
    // A character is written only to the folder of its own list.
    EXPECT_FALSE(platform::FileExists(Path("traces/あ.txt")));
    EXPECT_FALSE(platform::FileExists(Path("traces/Kana/休.txt")));
}

TEST_F(GeneratedTraces, BlockFileDescribesEveryCharacterConsistently) {
    const std::string blockPath = Path("traces/KJBlock.txt");
    ExpectCp932WithCrLf(blockPath);
    StringList lines;
    lines.LoadFromFile(blockPath);
    const struct {
        const char* character;
        const char* file;
        std::vector<int> blocks;
    } cases[] = {{"休", "traces/休.txt", {2, 4}},
                 {"国", "traces/国.txt", {2, 5, 1}},
                 {"一", "traces/一.txt", {1}},
                 {"あ", "traces/Kana/あ.txt", {3}},
                 {"ぱ", "traces/Kana/ぱ.txt", {4}}};
    // Two lines per character: the character itself, then its block sizes.
    ASSERT_EQ(lines.Count(), 2 * static_cast<int>(std::size(cases)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        // Found as the tracing task finds it: the first line that begins with the character.
        int header = 0;
        while (header < lines.Count() && !lines[header].starts_with(c.character)) ++header;
        // Fails both when the character is not found and when its line is the last one, with no
        // block line after it.
        ASSERT_LT(header + 1, lines.Count());
        EXPECT_EQ(lines[header], c.character);
        const auto fields = platform::SplitDelimited(lines[header + 1]);
        ASSERT_GE(fields.size(), 2u);
        // The block line starts with a comma, so 休 has ",2,4", which splits into an empty field, 2
        // and 4.
        EXPECT_EQ(fields[0], "");
        std::vector<int> blocks;
        for (std::size_t f = 1; f < fields.size(); ++f) blocks.push_back(platform::StrToInt(fields[f]));
        EXPECT_EQ(blocks, c.blocks);
        // The blocks must cover the strokes in the trace file exactly, for example 2 + 5 + 1 = 8
        // for 国.
        EXPECT_EQ(std::accumulate(blocks.begin(), blocks.end(), 0), static_cast<int>(ReadTrace(Path(c.file)).size()));
    }
}

TEST_F(GeneratedTraces, AreTheSameEveryRun) {
    // Read before the second run, which writes to the same paths; the test thus also covers
    // generating over existing files.
    const std::string first = platform::ReadFileBytes(Path("traces/国.txt")).value();
    const std::string blocks = platform::ReadFileBytes(Path("traces/KJBlock.txt")).value();
    GenerateShipped(VELMORA_KANJIVG_DIR, folder_.string(), {{U'休', U'国', U'一'}, {U'あ', U'ぱ'}});
    EXPECT_EQ(platform::ReadFileBytes(Path("traces/国.txt")).value(), first);
    EXPECT_EQ(platform::ReadFileBytes(Path("traces/KJBlock.txt")).value(), blocks);
}

TEST(TraceGenerator, MissingCharacterIsAnError) {
    const auto folder = std::filesystem::temp_directory_path() / ("velmora-traces-bad-" + std::to_string(::getpid()));
    // U+E000 is a private use code point, for which KanjiVG has no drawing. The second call fails
    // on the source folder instead.
    EXPECT_THROW(GenerateShipped(VELMORA_KANJIVG_DIR, folder.string(), {{0xE000}, {}}), kanjivg::KanjiVgError);
    EXPECT_THROW(GenerateShipped("/nonexistent", folder.string(), {{U'休'}, {}}), kanjivg::KanjiVgError);
    // Does nothing if the folder was never created.
    std::filesystem::remove_all(folder);
}

TEST(PickerCharacters, ListsHoldTheSchoolCharactersOnceEach) {
    // One entry per picker list, in the same order; a list added to the picker needs its count
    // here. The first list is the kana, and the other six add up to 1006.
    const std::size_t counts[] = {46, 80, 160, 200, 200, 185, 181};
    std::set<char32_t> kanji;
    std::size_t kanjiCount = 0;
    for (std::size_t list = 0; list < kPickerLists.size(); ++list) {
        const auto characters = platform::DecodeUtf8(kPickerLists[list].characters);
        EXPECT_EQ(characters.size(), counts[list]) << kPickerLists[list].caption;
        if (list == 0) continue;
        kanjiCount += characters.size();
        kanji.insert(characters.begin(), characters.end());
    }
    EXPECT_EQ(kanjiCount, 1006u);
    // The set drops repeats, so a size equal to the plain total shows that no kanji is in two
    // lists or twice in one.
    EXPECT_EQ(kanji.size(), 1006u);
}

TEST(ProgramFolder, HoldsATraceForEveryPickerCharacter) {
    const std::string traces = std::string(VELMORA_DIST_DIR) + "/traces/";
    StringList blockFile;
    blockFile.LoadFromFile(traces + "KJBlock.txt");
    // Block lines begin with a comma, so the remaining lines that are not empty are the characters
    // the block file describes.
    std::set<std::string> described;
    for (const auto& line : blockFile.Lines())
        if (!line.empty() && line[0] != ',') described.insert(line);
    for (std::size_t list = 0; list < kPickerLists.size(); ++list) {
        for (const char32_t c : platform::DecodeUtf8(kPickerLists[list].characters)) {
            const std::string name = platform::EncodeUtf8(c);
            const std::string path = traces + (list == 0 ? "Kana/" : "") + name + ".txt";
            EXPECT_TRUE(platform::FileExists(path)) << path;
            EXPECT_EQ(described.count(name), 1u) << name;
        }
    }
    // These two kana are asked for by name, apart from the picker lists.
    EXPECT_TRUE(platform::FileExists(traces + "Kana/ゃ.txt"));
    EXPECT_TRUE(platform::FileExists(traces + "Kana/が.txt"));
}

}  // namespace
}  // namespace velmora::traces
