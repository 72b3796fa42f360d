/*
 * Checks that the resource directory is stored with one trailing slash and that paths built from
 * it are refused when too long; the directory is shared state, so both tests set their own first.
 */
#include <gtest/gtest.h>

#include <string>

#include "Common/ResourceDirectory.h"
#include "TempFolder.h"

namespace velmora {
namespace {

TEST(ResourceDirectory, EndsInExactlyOneSlash) {
    testing::TempFolder dir;
    ASSERT_TRUE(SetResourceDirectory(dir.Path().c_str()));
    EXPECT_EQ(std::string(GetResourceDirectory()), dir.Path() + "/");
    ASSERT_TRUE(SetResourceDirectory((dir.Path() + "/").c_str()));
    EXPECT_EQ(std::string(GetResourceDirectory()), dir.Path() + "/") << "a trailing slash is kept, not doubled";
    EXPECT_FALSE(SetResourceDirectory(dir.File("missing").c_str()));
    EXPECT_FALSE(SetResourceDirectory(nullptr));
    EXPECT_EQ(std::string(GetResourceDirectory()), dir.Path() + "/") << "a refused directory changes nothing";
}

TEST(ResourceDirectory, ResourcePathsMustFitTheirBuffer) {
    testing::TempFolder dir;
    ASSERT_TRUE(SetResourceDirectory(dir.Path().c_str()));
    // One place goes to the terminator and one to the slash: a 20-character folder leaves kMaxPath
    // - 22. A name of exactly that length must fit, and one character more must fail and leave an
    // empty path.
    const std::size_t room = kMaxPath - 1 - (dir.Path().size() + 1);  // characters left for the name
    char buffer[kMaxPath];
    EXPECT_TRUE(MakeResourcePath(buffer, std::string(room, 'n').c_str()));
    EXPECT_EQ(std::string(buffer).size(), kMaxPath - 1);
    EXPECT_FALSE(MakeResourcePath(buffer, std::string(room + 1, 'n').c_str()));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(MakeResourcePath(std::string(room + 1, 'n')), "");
    EXPECT_EQ(MakeResourcePath("model.res"), dir.Path() + "/model.res");
}

}  // namespace
}  // namespace velmora
