#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "StrokeTrace.h"
#include "TraceFolder.h"
#include "platform/core/Paths.h"

namespace velmora::modules {
namespace {

using modules::testing::TraceFolder;
using testing::kCp932TraceHeader;

StrokeList Points(std::initializer_list<StrokePoints> strokes) { return StrokeList(strokes); }

TEST(StrokeTraceFixture, WritesCp932WithCrLf) {
    TraceFolder folder;
    folder.WriteTrace("traces/t.txt", {});
    std::ifstream in(folder.Path() + "traces/t.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, kCp932TraceHeader + "\r\n0\r\nunused\r\n");
}

TEST(StrokeTrace, ReadsStrokesInOrderAndScalesTowardZero) {
    TraceFolder folder;
    folder.WriteTrace("traces/山.txt", {{{4000, 2000}, {3999, 1}}, {}, {{-15, 4000}, {0, 39}, {41, 400}}});
    StrokeList strokes{{{9, 9}}};

    const StrokeTraceLoad load = LoadStrokeTrace("山", 400, strokes, TraceKind::Kanji, folder.Path());

    EXPECT_TRUE(load.loaded);
    EXPECT_EQ(load.message, "");
    EXPECT_EQ(strokes, Points({{{400, 200}, {399, 0}}, {}, {{-1, 400}, {0, 3}, {4, 40}}}));
}

TEST(StrokeTrace, ScalesByTheSideOfTheSquare) {
    struct Case {
        int size;
        StrokePoint expected;
    };
    const Case cases[] = {{4000, {1234, 3999}}, {2000, {617, 1999}}, {333, {102, 332}}, {0, {0, 0}}};
    TraceFolder folder;
    folder.WriteTrace("traces/山.txt", {{{1234, 3999}}});
    for (const Case& c : cases) {
        StrokeList strokes;
        ASSERT_TRUE(LoadStrokeTrace("山", c.size, strokes, TraceKind::Kanji, folder.Path()).loaded);
        EXPECT_EQ(strokes, Points({{c.expected}})) << c.size;
    }
}

TEST(StrokeTrace, FindsEachKindInItsFolder) {
    TraceFolder folder;
    // The x of the one point tells which file was read.
    folder.WriteTrace("traces/山.txt", {{{1, 0}}});
    folder.WriteTrace("traces/Kana/山.txt", {{{2, 0}}});
    folder.WriteTrace("traces/Kana/あ.txt", {{{3, 0}}});
    folder.WriteTrace("traces/Bush/亻.txt", {{{4, 0}}});
    folder.WriteTrace("traces/KCmp/口.txt", {{{5, 0}}});
    struct Case {
        const char* character;
        TraceKind kind;
        int fromFile;
    };
    const Case cases[] = {
        {"山", TraceKind::Kanji, 1}, {"山", TraceKind::Kana, 2},  {"あ", TraceKind::Kanji, 3},
        {"あ", TraceKind::Kana, 3},  {"亻", TraceKind::Bushu, 4}, {"口", TraceKind::KanjiComponent, 5},
    };
    for (const Case& c : cases) {
        StrokeList strokes;
        ASSERT_TRUE(LoadStrokeTrace(c.character, 4000, strokes, c.kind, folder.Path()).loaded) << c.character;
        EXPECT_EQ(strokes, Points({{{c.fromFile, 0}}})) << c.character;
    }
}

TEST(StrokeTrace, MissingFileNamesThePathLookedAtLast) {
    TraceFolder folder;
    folder.WriteTrace("traces/Bush/亻.txt", {{{4, 0}}});
    struct Case {
        const char* character;
        TraceKind kind;
        std::string path;
    };
    const Case cases[] = {
        {"亻", TraceKind::Kanji, "traces/Kana/亻.txt"},
        {"亻", TraceKind::KanjiComponent, "traces/KCmp/亻.txt"},
        {"川", TraceKind::Bushu, "traces/Bush/川.txt"},
    };
    for (const Case& c : cases) {
        StrokeList strokes{{{1, 1}}};
        const StrokeTraceLoad load = LoadStrokeTrace(c.character, 400, strokes, c.kind, folder.Path());
        EXPECT_FALSE(load.loaded);
        EXPECT_EQ(load.message, "File Not Found\n" + folder.Path() + c.path);
        EXPECT_TRUE(strokes.empty());
    }
}

TEST(StrokeTrace, NamesThatWouldLeaveTheTraceFolderAreNotFound) {
    TraceFolder folder;
    folder.WriteTrace("山.txt", {{{1, 0}}});
    folder.WriteTrace("traces/Kana/山.txt", {{{2, 0}}});
    folder.WriteTrace("traces/x.txt", {{{3, 0}}});
    for (const char* character : {"../山", "..\\山", "../Kana/山", "", "x\n"}) {
        StrokeList strokes;
        const StrokeTraceLoad load = LoadStrokeTrace(character, 4000, strokes, TraceKind::Kanji, folder.Path());
        EXPECT_FALSE(load.loaded) << character;
        EXPECT_EQ(load.message.rfind("File Not Found\n", 0), 0u) << character;
        EXPECT_TRUE(strokes.empty()) << character;
    }
}

TEST(StrokeTrace, LooksInTheProgramFolderByDefault) {
    StrokeList strokes;
    const StrokeTraceLoad load = LoadStrokeTrace("無い字", 400, strokes);
    EXPECT_FALSE(load.loaded);
    EXPECT_EQ(load.message, "File Not Found\n" + platform::ExecutableDir() + "traces/Kana/無い字.txt");
}

TEST(StrokeTrace, OtherHeaderLoadsNoStrokes) {
    TraceFolder folder;
    folder.WriteLines("traces/山.txt", {"画数", "1", "", "1", "10", "10"});
    StrokeList strokes{{{1, 1}}};
    const StrokeTraceLoad load = LoadStrokeTrace("山", 400, strokes, TraceKind::Kanji, folder.Path());
    EXPECT_TRUE(load.loaded);
    EXPECT_TRUE(strokes.empty());
}

TEST(StrokeTrace, IgnoresLinesAfterTheLastStrokeAndReadsByteOrderMarkedFiles) {
    TraceFolder folder;
    folder.WriteLines("traces/山.txt", {"\"画数\"", "1", "x", "2", "40", "80", "120", "160", "trailing", "words"});
    folder.WriteBytes("traces/川.txt", "\xEF\xBB\xBF\"画数\"\r\n1\r\n\r\n2\r\n40\r\n80\r\n120\r\n160\r\n");
    for (const char* character : {"山", "川"}) {
        StrokeList strokes;
        ASSERT_TRUE(LoadStrokeTrace(character, 400, strokes, TraceKind::Kanji, folder.Path()).loaded);
        EXPECT_EQ(strokes, Points({{{4, 8}, {12, 16}}})) << character;
    }
}

TEST(StrokeTrace, BrokenFilesAreReportedWithTheirLine) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int reportedLine;  // 1-based
    };
    const Case cases[] = {
        {"stroke count not a number", {"\"画数\"", "two", "", "1", "0", "0"}, 2},
        {"coordinate not a number", {"\"画数\"", "1", "", "2", "0", "0", "1.5", "0"}, 7},
        {"point count not a number", {"\"画数\"", "1", "", "", "0", "0"}, 4},
        {"more points than lines", {"\"画数\"", "1", "", "3", "0", "0", "1", "1"}, 4},
        {"more strokes than lines", {"\"画数\"", "4", "", "1", "0", "0"}, 2},
        {"file ends inside the strokes", {"\"画数\"", "3", "", "1", "0", "0"}, 7},
        {"huge stroke count", {"\"画数\"", "2147483647", "", "0"}, 2},
        {"negative point count", {"\"画数\"", "1", "", "-1"}, 4},
        {"header only", {"\"画数\""}, 2},
    };
    TraceFolder folder;
    for (const Case& c : cases) {
        folder.WriteLines("traces/山.txt", c.lines);
        StrokeList strokes{{{1, 1}}};
        const StrokeTraceLoad load = LoadStrokeTrace("山", 400, strokes, TraceKind::Kanji, folder.Path());
        EXPECT_FALSE(load.loaded) << c.what;
        EXPECT_TRUE(strokes.empty()) << c.what;
        EXPECT_NE(load.message.find(folder.Path() + "traces/山.txt"), std::string::npos) << c.what;
        EXPECT_NE(load.message.find("line " + std::to_string(c.reportedLine) + ":"), std::string::npos)
            << c.what << ": " << load.message;
    }
}

TEST(StrokeTrace, EmptyStrokeCountAndPointCountsAreFine) {
    TraceFolder folder;
    folder.WriteLines("traces/山.txt", {"\"画数\"", "0"});
    folder.WriteLines("traces/川.txt", {"\"画数\"", "2", "", "0", "0"});
    StrokeList strokes;
    ASSERT_TRUE(LoadStrokeTrace("山", 400, strokes, TraceKind::Kanji, folder.Path()).loaded);
    EXPECT_TRUE(strokes.empty());
    ASSERT_TRUE(LoadStrokeTrace("川", 400, strokes, TraceKind::Kanji, folder.Path()).loaded);
    EXPECT_EQ(strokes, Points({{}, {}}));
}

}  // namespace
}  // namespace velmora::modules
