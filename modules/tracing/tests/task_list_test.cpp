/*
 * Checks how BuildTaskList turns a string of chosen characters into TASK items and their block
 * numbers. SetUp writes trace files and a grouping file into a TraceFolder; a test may replace or
 * remove the grouping file, then calls BuildTaskList and compares both results: the returned
 * message, empty on success, and the refilled tasks vector. Loops over a case table share one
 * fixture, so each round has to put the grouping file into its own state first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "TaskList.h"
#include "TraceFolder.h"

namespace velmora::tracing {
namespace {

using modules::testing::TraceFolder;

// Reduces the items to their characters, repeats included, so that one comparison covers count,
// order and content.
std::vector<std::string> Characters(const std::vector<TASK>& tasks) {
    std::vector<std::string> characters;
    for (const TASK& task : tasks) characters.push_back(task.character);
    return characters;
}

// A task folder with kanji traces for 山 and 川, kana traces for あ and い (stroke counts 3 and 2),
// and a grouping file that lists 山 and あ.
class TaskListTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.WriteTrace("traces/山.txt", {{{0, 0}}, {{1, 1}}, {{2, 2}}});
        folder.WriteTrace("traces/川.txt", {{{0, 0}}});
        folder.WriteTrace("traces/Kana/あ.txt", {{{0, 0}}, {{1, 1}}, {{2, 2}}});
        folder.WriteTrace("traces/Kana/い.txt", {{{0, 0}}, {{1, 1}}});
        // Lines come in pairs: one that begins with the character, then its block line. The first
        // field of a block line yields no number: "x,1,2,3" gives 1, 2, 3. In the second pair the
        // comma inside the quotes does not split the field, and spaces and quotes around numbers
        // are dropped, leaving 4 and 5.
        WriteBlocks({"山,やま", "x,1,2,3", "あ", "\"a,b\", 4 ,\"5\""});
    }
    void WriteBlocks(const std::vector<std::string>& lines) const { folder.WriteLines("traces/KJBlock.txt", lines); }

    TraceFolder folder;
    // Starts with a leftover item, so that the tests also show BuildTaskList discarding what the
    // vector held before.
    std::vector<TASK> tasks{{"古", {7}}};
};

TEST_F(TaskListTest, OneItemPerTracedCharacterInOrder) {
    EXPECT_EQ(BuildTaskList("山あ山", tasks, folder.Path()), "");
    EXPECT_EQ(Characters(tasks), (std::vector<std::string>{"山", "あ", "山"}));
    EXPECT_EQ(tasks[0].blocks, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(tasks[1].blocks, (std::vector<std::int32_t>{4, 5}));
    // A repeated character is an item of its own and gets the full blocks again.
    EXPECT_EQ(tasks[2].blocks, tasks[0].blocks);
}

TEST_F(TaskListTest, SkipsCharactersWithoutTraceAndLineBreaks) {
    // Neither x nor 海 has a trace file in the fixture, so only 山 and あ remain of the six
    // characters.
    BuildTaskList("山\r\nx海あ\n", tasks, folder.Path());
    EXPECT_EQ(Characters(tasks), (std::vector<std::string>{"山", "あ"}));
}

TEST_F(TaskListTest, CharactersThatWouldLeaveTheTraceFolderAreSkipped) {
    // "/" and "\" would turn "traces/" + c + ".txt" into another file's name.
    folder.WriteTrace("traces/.txt", {});
    folder.WriteTrace("traces/Kana/.txt", {});
    // "traces/" + "/" + ".txt" is "traces//.txt", which names the same file as "traces/.txt". The
    // two files written above therefore exist for a lookup that tests nothing but existence.
    BuildTaskList("/\\山", tasks, folder.Path());
    EXPECT_EQ(Characters(tasks), std::vector<std::string>{"山"});
}

// い has two strokes in its kana trace, so the fallback is a single block {2}. It applies when no
// line begins with い and when the line that does is the last one. A block line that is present but
// empty is taken as it stands: no blocks, no fallback and no message.
TEST_F(TaskListTest, WithoutBlockLineTheKanaStrokeCountIsUsed) {
    struct Case {
        const char* what;
        std::vector<std::string> blockLines;
        std::vector<std::int32_t> blocks;
    };
    const Case cases[] = {
        {"not listed", {"山", ",1"}, {2}},
        {"listed on the last line", {"山", ",1", "い"}, {2}},
        {"listed, with its block line", {"い", ",8,9"}, {8, 9}},
        {"first line that begins with it wins", {"い1", ",8", "い2", ",9"}, {8}},
        {"empty block line", {"い", ""}, {}},
    };
    for (const Case& c : cases) {
        WriteBlocks(c.blockLines);
        EXPECT_EQ(BuildTaskList("い", tasks, folder.Path()), "") << c.what;
        // ASSERT, not EXPECT: tasks[0] must not be read from an empty vector.
        ASSERT_EQ(tasks.size(), 1u) << c.what;
        EXPECT_EQ(tasks[0].blocks, c.blocks) << c.what;
    }
}

// Losing the grouping file costs 山 its blocks but not its place: the list keeps both characters
// and the message carries the file's path.
TEST_F(TaskListTest, MissingGroupingFileIsReportedAndItemsStay) {
    std::filesystem::remove(folder.Path() + "traces/KJBlock.txt");
    const std::string message = BuildTaskList("山あ", tasks, folder.Path());
    EXPECT_NE(message.find(folder.Path() + "traces/KJBlock.txt"), std::string::npos) << message;
    EXPECT_EQ(Characters(tasks), (std::vector<std::string>{"山", "あ"}));
    EXPECT_TRUE(tasks[0].blocks.empty());
}

TEST_F(TaskListTest, MessagesAreJapaneseAndNameTheFile) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string message;
        // Passed as the last argument. In the two cases with the grouping file missing, the hint
        // to start from the program's folder appears only where this differs from the folder
        // holding the traces.
        std::string programFolder;
    };
    const std::string blocks = folder.Path() + "traces/KJBlock.txt";
    const Case cases[] = {
        // 川 is a kanji: no kana trace, so it is the grouping file that lacks its line.
        {"a kanji without its line", [&] { WriteBlocks({"山", ",1"}); },
         "「川」のまとまりを読めません: " + blocks + " にこの字の行がありません", ""},
        {"the grouping file missing in the program folder", [&] { std::filesystem::remove(blocks); },
         "見本の字のまとまりのファイル " + blocks + " がありません。", folder.Path()},
        {"started from another folder", [&] { std::filesystem::remove(blocks); },
         "見本の字のまとまりのファイル " + blocks + " がありません。\nこの課題は、プログラムのフォルダから始めてください。\nプログラムのフォルダ: /opt/velmora/",
         "/opt/velmora/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases run in order on the same folder. The third removes a file the second has already
        // removed, which std::filesystem::remove reports by returning false rather than throwing.
        c.make();
        EXPECT_EQ(BuildTaskList("川あ", tasks, folder.Path(), c.programFolder), c.message);
    }
}

// The faulty 川 stands between two good items, so a failure that ended the loop or shifted the
// blocks would show in あ.
TEST_F(TaskListTest, UnreadableBlocksAreReportedAndTheOtherItemsKeepTheirs) {
    struct Case {
        const char* what;
        std::vector<std::string> blockLines;
        const char* named;  // the character the message must name
    };
    const Case cases[] = {
        // 川 has no block line and no kana trace to count strokes from.
        {"no block line, no kana trace", {"山", ",1", "あ", ",2"}, "川"},
        {"not a number", {"山", ",1", "川", ",1,zwei", "あ", ",2"}, "川"},
    };
    for (const Case& c : cases) {
        WriteBlocks(c.blockLines);
        const std::string message = BuildTaskList("山川あ", tasks, folder.Path());
        EXPECT_NE(message.find(c.named), std::string::npos) << c.what << ": " << message;
        ASSERT_EQ(Characters(tasks), (std::vector<std::string>{"山", "川", "あ"})) << c.what;
        EXPECT_EQ(tasks[0].blocks, std::vector<std::int32_t>{1}) << c.what;
        // In ",1,zwei" the 1 is readable, yet it is not kept: an item has its complete blocks or
        // none.
        EXPECT_TRUE(tasks[1].blocks.empty()) << c.what;
        EXPECT_EQ(tasks[2].blocks, std::vector<std::int32_t>{2}) << c.what;
    }
}

TEST_F(TaskListTest, KanaTraceWithoutStrokeCountIsReported) {
    // The trace file exists, so う becomes an item, but nothing follows the label that could serve
    // as the count.
    folder.WriteLines("traces/Kana/う.txt", {"\"画数\""});
    // The grouping file is present without a line in it, which leaves the kana trace as the only
    // source of blocks.
    WriteBlocks({});
    const std::string message = BuildTaskList("う", tasks, folder.Path());
    EXPECT_NE(message.find("う"), std::string::npos) << message;
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_TRUE(tasks[0].blocks.empty());
}

TEST_F(TaskListTest, EmptySelectionGivesAnEmptyList) {
    EXPECT_EQ(BuildTaskList("", tasks, folder.Path()), "");
    EXPECT_TRUE(tasks.empty());
}

TEST_F(TaskListTest, DamagedGroupingFilesGiveAShortMessageAndNeverHang) {
    const std::string path = folder.Path() + "traces/KJBlock.txt";
    struct Case {
        const char* what;
        std::function<void()> make;
        // What the message must begin with.
        const char* messageStart;  // "" when the items get their blocks
    };
    // The bytes 8E 52 are 山 in Shift-JIS; the R ends the hex escape because it is no hex digit.
    const Case cases[] = {
        {"cut inside the block line", [&] { folder.WriteBytes("traces/KJBlock.txt", "\x8ER\r\n,1,"); }, ""},
        {"invalid Shift-JIS in a number",
         [&] { folder.WriteBytes("traces/KJBlock.txt", "\x8ER\r\n,1,\x85\x20\r\n"); }, "「山」のまとまりを読めません: 数値ではありません"},
        {"a huge number line",
         [&] { folder.WriteBytes("traces/KJBlock.txt", "\x8ER\r\n," + std::string(8 << 20, '9') + "\r\n"); },
         "「山」のまとまりを読めません: 数値ではありません「9999"},
        {"a folder in its place", [&] { std::filesystem::create_directories(path); }, "見本の字のまとまりのファイル"},
        {"a FIFO in its place", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "見本の字のまとまりのファイル"},
        {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/zero", path); }, "見本の字のまとまりのファイル"},
        // A regular file whose reading fails: the process's own memory at address 0.
        {"a file that fails to read", [&] { std::filesystem::create_symlink("/proc/self/mem", path); },
         "見本の字のまとまりを読めません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears whatever the last case left, since mkfifo and create_symlink fail on a name
        // already taken. For a link this removes the link itself, not its target.
        std::filesystem::remove_all(path);
        c.make();
        const std::string message = BuildTaskList("山", tasks, folder.Path());
        EXPECT_EQ(message.rfind(c.messageStart, 0), 0u) << message;
        // Leaves room for the path and a short text. The line of 8 << 20 = 8388608 nines would
        // exceed it if the message quoted it whole.
        EXPECT_LT(message.size(), path.size() + 200) << message.substr(0, 200);
        EXPECT_EQ(Characters(tasks), std::vector<std::string>{"山"});
    }
}

}  // namespace
}  // namespace velmora::tracing
