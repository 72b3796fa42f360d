/*
 * Writes small trace files into a temporary folder and checks what LoadStrokeTrace makes of them:
 * the strokes, the loaded flag and the message. A file holds a header, a stroke count, one line
 * that is skipped, and then for each stroke a point count followed by x and y on lines of their
 * own. Coordinates are given for a square of side 4000 and scaled to the requested size. Most
 * tests put an old stroke in the output list first, so that a load that fails to clear it is
 * noticed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include <sys/stat.h>

#include "StrokeTrace.h"
#include "TraceFolder.h"
#include "platform/core/Paths.h"

namespace velmora::modules {
namespace {

using modules::testing::TraceFolder;
using testing::kCp932TraceHeader;

// Gives the braces a type and keeps their commas inside parentheses, without which EXPECT_EQ would
// split them into separate macro arguments.
StrokeList Points(std::initializer_list<StrokePoints> strokes) { return StrokeList(strokes); }

// Checks the helper itself, since the other tests rely on its files having this exact layout, down
// to the line endings.
TEST(StrokeTraceFixture, WritesCp932WithCrLf) {
    TraceFolder folder;
    folder.WriteTrace("traces/t.txt", {});
    std::ifstream in(folder.Path() + "traces/t.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, kCp932TraceHeader + "\r\n0\r\nunused\r\n");
}

// Each coordinate becomes value * 400 / 4000, cut toward zero: 3999 gives 399, 39 gives 3, and -15
// gives -1 where rounding down would give -2. The stroke without points must stay in the list as
// an empty stroke, or the later ones would move up.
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
    // For side 333, 1234 * 333 / 4000 is 102.7 and gives 102, while 3999 gives 332.9 and so 332.
    // Multiplying comes before cutting; a scale cut to a whole number first would give 0 for sizes
    // below 4000. Size 0 is accepted and puts the point at the origin.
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
    // A Kanji lookup tries the traces folder first and then Kana, so あ is found in Kana although
    // Kanji was asked for. 山 exists in both, and its x tells that the kind decides which one wins.
    const Case cases[] = {
        {"山", TraceKind::Kanji, 1}, {"山", TraceKind::Kana, 2},  {"あ", TraceKind::Kanji, 3},
        {"あ", TraceKind::Kana, 3},  {"亻", TraceKind::Bushu, 4}, {"口", TraceKind::KanjiComponent, 5},
    };
    for (const Case& c : cases) {
        StrokeList strokes;
        // Size 4000 leaves the coordinates as written, so x still identifies the file.
        ASSERT_TRUE(LoadStrokeTrace(c.character, 4000, strokes, c.kind, folder.Path()).loaded) << c.character;
        EXPECT_EQ(strokes, Points({{{c.fromFile, 0}}})) << c.character;
    }
}

// Only the Kanji kind has a second place to look, and its message names that second path. The
// component lookup does not fall back to Bush, although 亻 is there.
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

// Files are placed where a careless join would lead: "../山" from the traces folder reaches the
// first one, and "../Kana/山" from traces/Kana reaches the second. The third would be found if the
// line break in "x\n" were trimmed away.
TEST(StrokeTrace, NamesThatWouldLeaveTheTraceFolderAreNotFound) {
    TraceFolder folder;
    folder.WriteTrace("山.txt", {{{1, 0}}});
    folder.WriteTrace("traces/Kana/山.txt", {{{2, 0}}});
    folder.WriteTrace("traces/x.txt", {{{3, 0}}});
    for (const char* character : {"../山", "..\\山", "../Kana/山", "", "x\n"}) {
        StrokeList strokes;
        const StrokeTraceLoad load = LoadStrokeTrace(character, 4000, strokes, TraceKind::Kanji, folder.Path());
        EXPECT_FALSE(load.loaded) << character;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(load.message.rfind("File Not Found\n", 0), 0u) << character;
        EXPECT_TRUE(strokes.empty()) << character;
    }
}

// The kind is left out too, and the Kana path in the message shows that the default lookup is the
// one for Kanji.
TEST(StrokeTrace, LooksInTheProgramFolderByDefault) {
    StrokeList strokes;
    const StrokeTraceLoad load = LoadStrokeTrace("無い字", 400, strokes);
    EXPECT_FALSE(load.loaded);
    EXPECT_EQ(load.message, "File Not Found\n" + platform::ExecutableDir() + "traces/Kana/無い字.txt");
}

// The quotes around the header are missing here. That counts as a load without strokes and not as
// a broken file, but the old content of the list must still go.
TEST(StrokeTrace, OtherHeaderLoadsNoStrokes) {
    TraceFolder folder;
    folder.WriteLines("traces/山.txt", {"画数", "1", "", "1", "10", "10"});
    StrokeList strokes{{{1, 1}}};
    const StrokeTraceLoad load = LoadStrokeTrace("山", 400, strokes, TraceKind::Kanji, folder.Path());
    EXPECT_TRUE(load.loaded);
    EXPECT_TRUE(strokes.empty());
}

// The third line may hold anything, here "x" or nothing. The second file is UTF-8 behind a byte
// order mark and must give the same strokes as the first: 40, 80, 120 and 160 become 4, 8, 12 and
// 16 at size 400.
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
        std::string lineMark(1, '\n');
        lineMark += std::to_string(c.reportedLine) + "行目: ";
        EXPECT_NE(load.message.find(lineMark), std::string::npos)
            << c.what << ": " << load.message;
    }
}

// A file may end right after a stroke count of 0, without the skipped line. Strokes with 0 points
// are kept, so the second file gives two empty strokes and not an empty list.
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

// A trace of `strokes` strokes of `points` points each, all at (1, 2).
std::vector<std::string> UniformTrace(int strokes, int points) {
    std::vector<std::string> lines{"\"画数\"", std::to_string(strokes), ""};
    for (int s = 0; s < strokes; ++s) {
        lines.push_back(std::to_string(points));
        for (int p = 0; p < points; ++p) {
            lines.push_back("1");
            lines.push_back("2");
        }
    }
    return lines;
}

// The files just past a limit really contain all the lines they announce, so only the limit can
// refuse them. Those that announce far more than they hold must be refused for the limit too, and
// not for the missing lines. Four strokes of 5000 points reach the total of 20000 exactly and
// still load.
TEST(StrokeTrace, CountsPastSaneLimitsAreRefusedBeforeThePointsAreRead) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int reportedLine;  // 0: loads
        const char* reason;
    };
    const Case cases[] = {
        {"the most strokes", UniformTrace(kMaxTraceStrokes, 0), 0, ""},
        {"one stroke more", UniformTrace(kMaxTraceStrokes + 1, 0), 2, "画数 201 は多すぎます（200 まで）"},
        {"the most points in a stroke", UniformTrace(1, kMaxTraceStrokePoints), 0, ""},
        {"one point more", UniformTrace(1, kMaxTraceStrokePoints + 1), 4, "一画の点の数 5001 は多すぎます（5000 まで）"},
        {"the most points in all", UniformTrace(4, 5000), 0, ""},
        // Four strokes of 4500 points leave 2000 for the fifth, which holds 4500: its count line is
        // 3 + 4 * (1 + 9000) = 36007 lines below the first, line 36008.
        {"more points in all", UniformTrace(5, 4500), 36008, "点の数の合計が多すぎます（20000 まで）"},
        {"two million points announced", {"\"画数\"", "1", "", "2000000", "1", "2"}, 4,
         "一画の点の数 2000000 は多すぎます"},
        {"a hundred thousand strokes announced", {"\"画数\"", "100000", "", "0"}, 2, "画数 100000 は多すぎます"},
    };
    TraceFolder folder;
    for (const Case& c : cases) {
        folder.WriteLines("traces/山.txt", c.lines);
        StrokeList strokes{{{9, 9}}};
        const StrokeTraceLoad load = LoadStrokeTrace("山", 4000, strokes, TraceKind::Kanji, folder.Path());
        if (c.reportedLine == 0) {
            EXPECT_TRUE(load.loaded) << c.what << ": " << load.message;
            // The second line of the file is its stroke count.
            EXPECT_EQ(strokes.size(), std::stoul(c.lines[1])) << c.what;
            continue;
        }
        EXPECT_FALSE(load.loaded) << c.what;
        EXPECT_TRUE(strokes.empty()) << c.what;
        EXPECT_EQ(load.message.rfind("見本の字のファイルが壊れています\n" + folder.Path() + "traces/山.txt\n", 0), 0u)
            << c.what << ": " << load.message;
        EXPECT_NE(load.message.find(std::to_string(c.reportedLine) + "行目: " + c.reason), std::string::npos)
            << c.what << ": " << load.message;
    }
}

TEST(StrokeTrace, DamagedFilesGiveTheReadersMessageOrItsDefaultAndNeverHang) {
    // NoStrokes is the one outcome that counts as loaded: the header did not match, so the rest
    // was not read as strokes.
    enum Outcome { NotFound, Broken, TooLarge, ReadFailed, NoStrokes };
    TraceFolder folder;
    const std::string path = folder.Path() + "traces/山.txt";
    // Two strokes, the first with two points and the second with one. Two cases below are made by
    // cutting this text short.
    const std::string intact = kCp932TraceHeader + "\r\n2\r\n\r\n2\r\n100\r\n200\r\n300\r\n400\r\n1\r\n500\r\n600\r\n";
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(20261217);
    std::string noise(3000, '\0');
    for (char& byte : noise) byte = static_cast<char>(random() & 0xFF);

    struct Case {
        const char* what;
        // Returns void because ASSERT_EQ, used in the FIFO case, can only leave a void function.
        std::function<void()> make;
        Outcome outcome;
    };
    // Only prepares the write. The content is copied into the returned function, which runs later,
    // once the loop has cleared the path.
    const auto bytes = [&](std::string content) { return [&folder, content] { folder.WriteBytes("traces/山.txt", content); }; };
    // Cutting 5 bytes takes off the last "600" with its line end, leaving a point with x but no y.
    // Keeping 5 bytes after the header ends the file right behind the stroke count. The 64 MB file
    // is refused by size, while the 3 MB one is read and fails as a number. Folders, device links
    // and FIFOs are not regular files, so they count as not found; opening a FIFO to read could
    // wait forever for a writer.
    const Case cases[] = {
        {"cut inside a number", bytes(intact.substr(0, intact.size() - 5)), Broken},
        {"cut after the stroke count", bytes(intact.substr(0, kCp932TraceHeader.size() + 5)), Broken},
        {"random bytes", bytes(noise), NoStrokes},
        {"random bytes after the header", bytes(kCp932TraceHeader + "\r\n" + noise), Broken},
        {"invalid Shift-JIS in a number", bytes(kCp932TraceHeader + "\r\n1\r\n\r\n1\r\n\x85\x20\r\n7\r\n"), Broken},
        {"invalid Shift-JIS in the header", bytes("\"\x89\xFF\x90\x94\"\r\n1\r\n\r\n0\r\n"), NoStrokes},
        {"a huge stroke count", bytes(kCp932TraceHeader + "\r\n2147483647\r\n\r\n0\r\n"), Broken},
        {"a count past 32 bits", bytes(kCp932TraceHeader + "\r\n99999999999\r\n\r\n0\r\n"), Broken},
        {"a 64 MB line", bytes(kCp932TraceHeader + "\r\n1\r\n\r\n1\r\n" + std::string(64 << 20, '7') + "\r\n1\r\n"),
         TooLarge},
        {"a 3 MB line", bytes(kCp932TraceHeader + "\r\n1\r\n\r\n1\r\n" + std::string(3 << 20, '7') + "\r\n1\r\n"), Broken},
        {"a folder in its place", [&] { std::filesystem::create_directories(path); }, NotFound},
        {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/zero", path); }, NotFound},
        {"a FIFO in its place", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, NotFound},
        // A regular file whose reading fails: the process's own memory at address 0.
        {"a file that fails to read", [&] { std::filesystem::create_symlink("/proc/self/mem", path); }, ReadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a symbolic link itself and not its target, which matters for the links to
        // /dev/zero and /proc/self/mem. In the first round there is nothing to remove, which is no
        // error.
        std::filesystem::remove_all(path);
        // Neither create_symlink nor mkfifo creates parent folders, so the traces folder must be
        // there first.
        std::filesystem::create_directories(folder.Path() + "traces");
        c.make();
        StrokeList strokes{{{9, 9}}};
        const StrokeTraceLoad load = LoadStrokeTrace("山", 400, strokes, TraceKind::Kanji, folder.Path());
        EXPECT_TRUE(strokes.empty());
        EXPECT_EQ(load.loaded, c.outcome == NoStrokes);
        // A message a message box can lay out at once, whatever the file held.
        EXPECT_LT(load.message.size(), path.size() + 400) << load.message;
        // Stays empty for NoStrokes, and an empty prefix matches any message.
        const char* expectedStart = "";
        switch (c.outcome) {
            case NotFound:
                expectedStart = "File Not Found\n";
                break;
            case Broken:
                expectedStart = "見本の字のファイルが壊れています\n";
                break;
            case TooLarge:
                expectedStart = "見本の字のファイルが大きすぎます";
                break;
            case ReadFailed:
                expectedStart = "見本の字のファイルを読み込めません";
                break;
            case NoStrokes:
                break;
        }
        EXPECT_EQ(load.message.rfind(expectedStart, 0), 0u) << load.message;
        if (c.outcome != NoStrokes) {
            // After rejecting what lies at the first path, the Kanji lookup goes on to Kana, so a
            // not-found message names that path. The other failures name the file that was
            // actually read.
            const std::string named = c.outcome == NotFound ? folder.Path() + "traces/Kana/山.txt" : path;
            EXPECT_NE(load.message.find(named), std::string::npos) << load.message;
        }
    }
}

}  // namespace
}  // namespace velmora::modules
