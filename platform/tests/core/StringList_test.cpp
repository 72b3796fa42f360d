/*
 * Covers the string list from its index operations through splitting and joining text to reading
 * and writing files. Loading decodes the bytes to UTF-8 and then breaks them into lines; saving
 * goes the other way, with CRLF line ends and cp932 bytes. Failures arrive as typed exceptions,
 * and a failed load leaves the old lines in place. The file tests work in a temporary folder of
 * their own.
 */
#include "platform/core/StringList.h"

#include "TempFolder.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PlatformErrors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::platform {
namespace {

using velmora::testing::TempFolder;

using Lines = std::vector<std::string>;

// ASSERT_TRUE returns from the enclosing function, so it needs a void helper. A failure ends this
// helper but not the test that called it.
void WriteBytes(const std::string& path, const std::string& bytes) { ASSERT_TRUE(WriteFileReplacing(path, bytes)); }

TEST(StringListLines, AddInsertDeleteIndexOf) {
    StringList list;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("d"), 1);
    list.Insert(0, "a");
    list.Insert(2, "c");
    list.Insert(4, "e");  // at Count(): append
    EXPECT_EQ(list.Lines(), (Lines{"a", "b", "c", "d", "e"}));
    list.Add("c");
    // With "c" at 2 and 5 the first match wins, and the comparison is case-sensitive.
    EXPECT_EQ(list.IndexOf("c"), 2);
    EXPECT_EQ(list.IndexOf("C"), -1);
    list.Delete(0);
    // This removes the second "c", at the end; the one at index 2 has moved to 1 and stays.
    list.Delete(list.Count() - 1);
    EXPECT_EQ(list.Lines(), (Lines{"b", "c", "d", "e"}));
    list[1] = "x";
    EXPECT_EQ(list[1], "x");
}

TEST(StringListLines, IndexesOutsideTheListRaiseListIndexError) {
    StringList list;
    list.Add("only");
    EXPECT_THROW(list[1], ListIndexError);
    EXPECT_THROW(list[-1], ListIndexError);
    EXPECT_THROW(list.Delete(1), ListIndexError);
    // Insert allows one index more than the other calls: with one line, 1 would append and 2 is
    // out of range.
    EXPECT_THROW(list.Insert(2, "x"), ListIndexError);
    try {
        (void)list[5];
        FAIL() << "no exception";
    } catch (const ListIndexError& error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (5)");
    }
    // The rejected calls must have left the list unchanged.
    EXPECT_EQ(list.Lines(), (Lines{"only"}));
}

// CRLF counts as one break, a lone CR or LF as one each. A break ends a line rather than
// separating two, so a final one adds no empty line: "a\r\n" gives one line and "\r\n" one empty
// line. In "a\r\r\nb" the first CR stands alone and the rest is a pair, which leaves one empty
// line between a and b.
TEST(StringListText, SplitsAtEveryKindOfLineBreak) {
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR are two breaks
        {"\r\n", {""}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        StringList list;
        list.SetText(c.text);
        // PrintToString escapes the control characters, so the line breaks can be read in a
        // failure message.
        EXPECT_EQ(list.Lines(), c.lines) << "text: " << ::testing::PrintToString(std::string(c.text));
    }
}

TEST(StringListText, EndsEveryLineWithCrLf) {
    StringList list;
    list.Add("a");
    list.Add("");
    list.Add("b");
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
    EXPECT_EQ(StringList().Text(), "");
}

TEST(StringListFile, ReadsEveryEncodingAndLineBreak) {
    // The UTF-16 samples contain zero bytes and need explicit lengths, or they would end at the
    // first one. The cases also fix the order of preference: a mark at the start is a hint, but
    // bytes behind a UTF-8 mark that are really cp932 are still read as cp932. Without a mark,
    // text that is well-formed UTF-8 is taken as such.
    const struct {
        const char* name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"cp932 crlf", "\"\x89\xE6\x90\x94\"\r\n2\r\n", {"\"画数\"", "2"}},
        {"cp932 lf only", "\x82\xA0\n\x82\xA2\n", {"あ", "い"}},
        {"cp932 cr only", "\x82\xA0\r\x82\xA2\r3", {"あ", "い", "3"}},
        {"cp932 wave dash", "\x81\x60\x81\x7C\x81\x5F", {"～－＼"}},
        {"utf-8 bom", "\xEF\xBB\xBF\xE6\xBC\xA2\r\nx\r\n", {"漢", "x"}},
        // An editor that adds the mark but keeps the Shift-JIS bytes behind it.
        {"utf-8 bom before cp932", "\xEF\xBB\xBF" "a,\x82\xA0\x82\xA2\x91\xE5\r\n", {"a,あい大"}},
        // One stray byte in UTF-8 text costs that byte, not the reading as UTF-8.
        {"utf-8 bom with a stray byte", "\xEF\xBB\xBF\xE3\x81\x82\xFF\xE3\x81\x84", {"あ\xEF\xBF\xBDい"}},
        // What Linux editors write: UTF-8 without a mark.
        {"utf-8 without a mark", "\xE3\x81\x8F\xE3\x81\xBF" "1,\xE3\x81\x82\r\n", {"くみ1,あ"}},
        {"utf-16 le bom", std::string("\xFF\xFE\x22\x6F\x0D\x00\x0A\x00\x78\x00", 10), {"漢", "x"}},
        {"utf-16 be bom", std::string("\xFE\xFF\x6F\x22\x00\x0D\x00\x78", 8), {"漢", "x"}},
        {"empty", "", {}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.File("in.txt");
        WriteBytes(path, c.bytes);
        StringList list;
        // The old line must be gone afterwards, also for the empty file: loading replaces the
        // contents, it doesn't append.
        list.Add("stale");
        list.LoadFromFile(path);
        EXPECT_EQ(list.Lines(), c.lines) << c.name;
    }
}

// The whole flag is false as soon as a replacement character had to stand in for input. For the
// bytes 82 A0 82 the first two give あ, and the last is a lead byte without its partner, so it
// becomes U+FFFD. The text is still returned, and the unchecked function gives the same text
// without the flag.
TEST(StringListFile, DecodingSaysWhetherEveryByteWasRead) {
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
        bool whole;
    } cases[] = {
        {"ascii", "a,b\r\n", "a,b\r\n", true},
        {"cp932", "\x82\xA0\x91\xE5", "あ大", true},
        {"utf-8 without a mark", "\xE5\xA4\xA7\xF0\x9F\x8C\xB7", "大🌷", true},
        {"cp932 with a lead byte cut off", "\x82\xA0\x82", "あ\xEF\xBF\xBD", false},
        {"utf-8 bom with a stray byte", "\xEF\xBB\xBF\xE3\x81\x82\xFF", "あ\xEF\xBF\xBD", false},
        {"utf-16 le with a lone surrogate", std::string("\xFF\xFE\x00\xD8\x41\x00", 6), "\xEF\xBF\xBD" "A", false},
        {"empty", "", "", true},
    };
    for (const auto& c : cases) {
        const DecodedTextFile decoded = DecodeTextFileChecked(c.bytes);
        EXPECT_EQ(decoded.text, c.text) << c.name;
        EXPECT_EQ(decoded.whole, c.whole) << c.name;
        EXPECT_EQ(DecodeTextFile(c.bytes), c.text) << c.name;
    }
}

TEST(StringListFile, MissingFileRaisesFileOpenErrorAndKeepsTheLines) {
    TempFolder folder;
    StringList list;
    list.Add("kept");
    EXPECT_THROW(list.LoadFromFile(folder.File("none.txt")), FileOpenError);
    // Opening a folder for reading can succeed on Linux and fail only at the read, so this case
    // needs its own check.
    EXPECT_THROW(list.LoadFromFile(folder.Path()), FileOpenError);  // a folder is not a file
    EXPECT_EQ(list.Lines(), (Lines{"kept"}));
}

TEST(StringListFile, SavesCp932WithCrLfAndReadsItBack) {
    TempFolder folder;
    const std::string path = folder.File("out.txt");
    StringList list;
    list.Add("\"画数\"");
    // The first three characters have several possible Unicode counterparts in cp932 tables, so
    // they show whether loading and saving use the same mapping. The half-width kana takes a
    // single byte, B1.
    list.Add("～－＼ｱ");
    list.Add("");
    list.SaveToFile(path);
    EXPECT_EQ(ReadFileBytes(path).value(), "\"\x89\xE6\x90\x94\"\r\n\x81\x60\x81\x7C\x81\x5F\xB1\r\n\r\n");
    StringList again;
    again.LoadFromFile(path);
    // The empty last line survives because it was saved as a CRLF of its own.
    EXPECT_EQ(again.Lines(), list.Lines());
    // The temporary file was renamed, not left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()),
              1);
}

// Saving doesn't create folders; the caller has to make sure that the target folder exists.
TEST(StringListFile, SaveIntoAMissingFolderRaisesFileCreateError) {
    TempFolder folder;
    StringList list;
    list.Add("x");
    EXPECT_THROW(list.SaveToFile(folder.File("no/such/out.txt")), FileCreateError);
}

}  // namespace
}  // namespace velmora::platform
