/*
 * Exercises the file helpers on real files in a temporary folder, then the path helpers.
 * WriteFileReplacing sets up the inputs that the existence and read checks rely on, which is why
 * its result is asserted first. ReadRegularFile says why a read failed, while ReadFileBytes only
 * gives an empty optional.
 */
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace velmora::platform {
namespace {

using velmora::testing::TempFolder;

TEST(FileSystem, TellsFilesFromFolders) {
    TempFolder folder;
    ASSERT_TRUE(WriteFileReplacing(folder.File("a.txt"), "x"));
    EXPECT_TRUE(FileExists(folder.File("a.txt")));
    EXPECT_FALSE(DirectoryExists(folder.File("a.txt")));
    EXPECT_TRUE(DirectoryExists(folder.Path()));
    EXPECT_FALSE(FileExists(folder.Path()));
    EXPECT_FALSE(FileExists(folder.File("b.txt")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(DirectoryExists(""));
}

TEST(FileSystem, ForceDirectoriesCreatesEveryMissingLevel) {
    TempFolder folder;
    // The trailing slash is deliberate: the last level must be created with or without a name
    // after it.
    const std::string deep = folder.File("_Bolvent/record/2026/");
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(folder.File("_Bolvent/record/2026")));
    EXPECT_TRUE(ForceDirectories(deep));  // already there
    ASSERT_TRUE(WriteFileReplacing(folder.File("plain"), ""));
    // Returning true here would mislead a caller, because nothing can be created below a plain
    // file.
    EXPECT_FALSE(ForceDirectories(folder.File("plain/sub")));  // a file stands in the way
    EXPECT_FALSE(ForceDirectories(""));
}

TEST(FileSystem, ReadAndReplaceWholeFiles) {
    TempFolder folder;
    const std::string path = folder.File("data.bin");
    // The explicit length of 6 keeps the bytes after the embedded zero; without it the string
    // would end after the first letter.
    const std::string bytes("a\0b\r\n\xFF", 6);
    ASSERT_TRUE(WriteFileReplacing(path, bytes));
    EXPECT_EQ(ReadFileBytes(path).value(), bytes);
    ASSERT_TRUE(WriteFileReplacing(path, "new"));
    EXPECT_EQ(ReadFileBytes(path).value(), "new");
    EXPECT_FALSE(ReadFileBytes(folder.File("missing")).has_value());
    // The parent folder is not created on the way, so a caller has to run ForceDirectories first.
    EXPECT_FALSE(WriteFileReplacing(folder.File("missing/x"), "x"));
}

TEST(FileSystem, ReadsOnlyRegularFilesAndReportsWhy) {
    TempFolder folder;
    const std::string file = folder.File("plain.txt");
    ASSERT_TRUE(WriteFileReplacing(file, "12345"));
    const std::string fifo = folder.File("fifo");
    // Nobody opens this FIFO for writing, so a reader that opened it in the ordinary blocking way
    // would hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string linkToDevice = folder.File("random");
    // The link leads to a device that never reports an end of file. The kind of file must
    // therefore be judged on the link's target, not on its name or by reading until the end.
    std::filesystem::create_symlink("/dev/zero", linkToDevice);
    const std::string linkToFile = folder.File("link.txt");
    std::filesystem::create_symlink(file, linkToFile);

    const struct {
        const char* what;
        std::string path;
        std::size_t maxBytes;
        FileReadFault fault;
        std::string bytes;
    } cases[] = {
        {"a regular file", file, 5, FileReadFault::None, "12345"},
        {"a link to a regular file", linkToFile, 100, FileReadFault::None, "12345"},
        {"one byte more than allowed", file, 4, FileReadFault::TooLarge, ""},
        {"missing", folder.File("none.txt"), 100, FileReadFault::NotAFile, ""},
        {"below a file", file + "/x", 100, FileReadFault::NotAFile, ""},
        {"a folder", folder.Path(), 100, FileReadFault::NotAFile, ""},
        {"a FIFO nobody writes to", fifo, 100, FileReadFault::NotAFile, ""},
        {"a link to an endless device", linkToDevice, 100, FileReadFault::NotAFile, ""},
        // A regular file whose reading fails: the process's own memory at address 0.
        {"an I/O error", "/proc/self/mem", 100, FileReadFault::ReadFailed, ""},
        {"an empty name", "", 100, FileReadFault::NotAFile, ""},
    };
    // The size limit is inclusive: the five-byte file passes with a limit of 5 and is TooLarge
    // with 4. On a fault the bytes stay empty, so a caller never sees a partial read.
    for (const auto& c : cases) {
        const FileContents contents = ReadRegularFile(c.path, c.maxBytes);
        EXPECT_EQ(contents.fault, c.fault) << c.what;
        EXPECT_EQ(contents.bytes, c.bytes) << c.what;
    }
    EXPECT_FALSE(ReadFileBytes("/proc/self/mem").has_value());
    EXPECT_FALSE(ReadFileBytes(fifo).has_value());
}

TEST(Paths, JoinTurnsBackslashesIntoSlashesAndKeepsCase) {
    const struct {
        const char* folder;
        const char* relative;
        const char* joined;
    } cases[] = {
        {"/opt/app/", "traces\\Kana\\あ.txt", "/opt/app/traces/Kana/あ.txt"},
        {"/opt/app", "traces\\KJBlock.txt", "/opt/app/traces/KJBlock.txt"},
        {"/opt/app/", "\\Recog\\VelmoraRecognizer.dll", "/opt/app/Recog/VelmoraRecognizer.dll"},
        {"", ".\\traces\\x.txt", "./traces/x.txt"},
        {"C:\\dir", "a", "C:/dir/a"},
    };
    // Exactly one slash joins the parts, whether the folder ends in one, the relative part starts
    // with one, or both. An empty folder adds none, so a relative path doesn't turn into an
    // absolute one. Backslashes in the folder are converted too.
    for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.relative), c.joined);
}

TEST(Paths, ExecutableDirIsTheFolderOfThisTest) {
    const std::string folder = ExecutableDir();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(DirectoryExists(folder));
    // readlink writes no terminating zero; the zeroed buffer and the one byte held back supply it.
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(self).rfind(folder, 0), 0u);
}

}  // namespace
}  // namespace velmora::platform
