#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "Common/FileIO.h"
#include "TempFolder.h"

namespace velmora {
namespace {

std::vector<std::uint8_t> Filled(std::uint8_t value, std::size_t size) {
    return std::vector<std::uint8_t>(size, value);
}

TEST(FileIO, TwoThreadsWritingOneFileLeaveOneWholeVersionAndNoTemporaryFile) {
    const testing::TempFolder folder;
    const std::string path = folder.File("ja_JP_w_offlineFine.res");
    const std::vector<std::vector<std::uint8_t>> versions = {Filled(0x11, 300000), Filled(0x22, 200000)};
    std::vector<int> failures(versions.size(), 0);
    std::vector<std::thread> writers;
    for (std::size_t w = 0; w < versions.size(); ++w) {
        writers.emplace_back([&, w] {
            for (int round = 0; round < 40; ++round)
                if (!WriteFileAtomically(path, versions[w])) ++failures[w];
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(failures, std::vector<int>(versions.size(), 0));
    const auto written = ReadWholeFile(path);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(*written == versions[0] || *written == versions[1])
        << "a mixed file of " << written->size() << " bytes";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"ja_JP_w_offlineFine.res"});
}

TEST(FileIO, ReplacingKeepsTheModeAndAFailedWriteLeavesNothing) {
    const testing::TempFolder folder;
    const std::string path = folder.File("model.res");
    ASSERT_TRUE(WriteFileAtomically(path, Filled(1, 10)));
    struct stat fresh {};
    ASSERT_EQ(::stat(path.c_str(), &fresh), 0);
    EXPECT_NE(fresh.st_mode & 0400, 0u);  // not the 0600-only mode of a bare temporary file
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, {}));
    struct stat replaced {};
    ASSERT_EQ(::stat(path.c_str(), &replaced), 0);
    EXPECT_EQ(replaced.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadWholeFile(path)->size(), 0u);

    EXPECT_FALSE(WriteFileAtomically(folder.File("missing/model.res"), Filled(1, 10)));
    EXPECT_FALSE(DirectoryExists(folder.File("missing")));
}

}  // namespace
}  // namespace velmora
