/*
 * Runs ReplaceFileAtomically on real files in a TempFolder and looks at the results from outside:
 * the bytes read back, the permission bits and the names in the folder. Listing the folder matters
 * because the temporary file is created beside the target, so one left behind shows up as a second
 * name.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AtomicFile.h"
#include "TempFolder.h"

namespace velmora {
namespace {

using testing::TempFolder;

bool Replace(const std::string& path, const std::string& bytes) {
    return ReplaceFileAtomically(path, bytes.data(), bytes.size());
}

// A file that cannot be opened gives nullopt, which keeps it apart from an empty file.
std::optional<std::string> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The iterator's order is unspecified; the comparisons here expect a single name, so no sorting is
// needed.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// The mask drops the file type bits that st_mode also carries.
mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(AtomicFile, WritesEveryByteAndReplacesTheWholeFile) {
    const TempFolder folder;
    const std::string path = folder.File("data.bin");
    // The explicit length of 6 keeps the zero byte and what follows; without it the string would
    // end after "a".
    const std::string bytes("a\0b\r\n\xFF", 6);
    ASSERT_TRUE(Replace(path, bytes));
    EXPECT_EQ(Read(path), bytes);
    ASSERT_TRUE(Replace(path, "new"));
    EXPECT_EQ(Read(path), "new") << "a shorter file leaves nothing of the longer one";
    // Size 0 never enters the write loop, so the null pointer is not read and the file becomes
    // empty.
    ASSERT_TRUE(ReplaceFileAtomically(path, nullptr, 0));
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"data.bin"});
}

TEST(AtomicFile, TwoThreadsReplacingOneFileLeaveOneWholeVersionAndNoTemporaryFile) {
    const TempFolder folder;
    const std::string path = folder.File("settings.txt");
    // Different letters and lengths, so that a mixture or a leftover tail matches neither version.
    const std::vector<std::string> versions = {std::string(300000, 'a'), std::string(200000, 'b')};
    // Each thread touches only its own element, and the elements are read after join, so no lock
    // is needed.
    std::vector<int> failures(versions.size(), 0);
    std::vector<std::thread> writers;
    for (std::size_t w = 0; w < versions.size(); ++w) {
        writers.emplace_back([&, w] {
            for (int round = 0; round < 40; ++round)
                if (!Replace(path, versions[w])) ++failures[w];
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(failures, std::vector<int>(versions.size(), 0));
    const auto written = Read(path);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(*written == versions[0] || *written == versions[1]) << "a mixed file of " << written->size() << " bytes";
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"settings.txt"});
}

TEST(AtomicFile, ANewFileTakesTheUmaskAndAReplacedOneKeepsItsMode) {
    const TempFolder folder;
    const std::string path = folder.File("model.res");
    // The umask belongs to the whole process, so it is put back before the first ASSERT can leave
    // the test. 0666 less 027 is 0640.
    const mode_t previous = ::umask(027);
    const bool written = Replace(path, "x");
    ::umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(Mode(path), 0640u) << "0666 less the umask, not the 0600 of a bare temporary file";
    // 0604 differs from both the 0640 of the first write and the 0600 of mkstemp, so only a copied
    // mode passes.
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    ASSERT_TRUE(Replace(path, "y"));
    EXPECT_EQ(Mode(path), 0604u);
}

TEST(AtomicFile, AFailedWriteChangesNothing) {
    const TempFolder folder;
    // The parent folder is absent, so creating the temporary file already fails.
    EXPECT_FALSE(Replace(folder.File("missing/model.res"), "x"));
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));

    // A folder in the place of the file: the rename fails, the folder and what it holds stay.
    const std::string blocked = folder.File("blocked");
    ASSERT_TRUE(std::filesystem::create_directory(blocked));
    ASSERT_TRUE(Replace(blocked + "/inside", "kept"));
    EXPECT_FALSE(Replace(blocked, "x"));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_EQ(Read(blocked + "/inside"), "kept");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"blocked"}) << "the temporary file is removed";
}

}  // namespace
}  // namespace velmora
