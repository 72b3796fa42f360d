#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Common/FileIO.h"
#include "TempFolder.h"

namespace velmora {
namespace {

// The writer itself is tested with its library (platform/atomicfile); here the engine's byte
// vectors go through it and come back.
TEST(FileIO, ModelBytesComeBackAsWritten) {
    const testing::TempFolder folder;
    const std::string path = folder.File("model.res");
    const std::vector<std::uint8_t> bytes = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x00};
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    EXPECT_EQ(ReadWholeFile(path), bytes);
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(DirectoryExists(path));
    ASSERT_TRUE(WriteFileAtomically(path, {}));
    EXPECT_EQ(ReadWholeFile(path), std::vector<std::uint8_t>{});

    EXPECT_FALSE(ReadWholeFile(folder.File("absent.res")).has_value());
    EXPECT_FALSE(ReadWholeFile(folder.Path()).has_value()) << "a folder is no file";
    EXPECT_FALSE(WriteFileAtomically(folder.File("missing/model.res"), bytes));
    EXPECT_FALSE(DirectoryExists(folder.File("missing")));
    EXPECT_TRUE(DirectoryExists(folder.Path()));
    EXPECT_FALSE(FileExists(folder.Path()));
}

}  // namespace
}  // namespace velmora
