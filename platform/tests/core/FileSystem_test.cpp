#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace velmora::platform {
namespace {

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
    const std::string deep = folder.File("_Bolvent/record/2026/");
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(folder.File("_Bolvent/record/2026")));
    EXPECT_TRUE(ForceDirectories(deep));  // already there
    ASSERT_TRUE(WriteFileReplacing(folder.File("plain"), ""));
    EXPECT_FALSE(ForceDirectories(folder.File("plain/sub")));  // a file stands in the way
    EXPECT_FALSE(ForceDirectories(""));
}

TEST(FileSystem, ReadAndReplaceWholeFiles) {
    TempFolder folder;
    const std::string path = folder.File("data.bin");
    const std::string bytes("a\0b\r\n\xFF", 6);
    ASSERT_TRUE(WriteFileReplacing(path, bytes));
    EXPECT_EQ(ReadFileBytes(path).value(), bytes);
    ASSERT_TRUE(WriteFileReplacing(path, "new"));
    EXPECT_EQ(ReadFileBytes(path).value(), "new");
    EXPECT_FALSE(ReadFileBytes(folder.File("missing")).has_value());
    EXPECT_FALSE(WriteFileReplacing(folder.File("missing/x"), "x"));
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
    for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.relative), c.joined);
}

TEST(Paths, ExecutableDirIsTheFolderOfThisTest) {
    const std::string folder = ExecutableDir();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(DirectoryExists(folder));
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_EQ(std::string(self).rfind(folder, 0), 0u);
}

}  // namespace
}  // namespace velmora::platform
