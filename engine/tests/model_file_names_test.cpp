/*
 * Pins the file names under which models are stored and ties the test model set to the same table.
 * The expected names are spelled out as literals, so changing a name constant fails here rather
 * than leaving existing folders unreadable.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Common/ModelFileNames.h"
#include "TestModelSet.h"

namespace velmora {
namespace {

// Model folders already on disk were written under these names; they must keep loading.
TEST(ModelFileNames, FoldersKeepTheNamesTheyWereWrittenUnder) {
    const std::vector<std::string> character = {
        "ja_JP_w_onlineFine.res.mmf",        "ja_JP_w_onlineIndex.res",
        "ja_JP_w_offlineFine.res.mmf",       "ja_JP_w_offlineCoarse.res.mmf",
        "ja_JP_w_offlineCoarseC.res.mmf",    "ja_JP_w_offlineCoarseDC.res.mmf",
        "ja_JP_w_offlineDimCompression.res", "ja_JP_w_offlineDimCompressionC.res",
        "ja_JP_w_offlineIndex.res",          "ja_JP_w_privateCharacter.res"};
    const std::vector<std::string> line = {"ja_JP_w_context.res.mmf", "ja_JP_w_characterStructure.res",
                                           "ja_JP_w_characterPosition.res", "ja_JP_w_binaryFeature.res",
                                           "ja_JP_w_segment.res.mmf"};
    // The vectors are compared element by element, so the order of a group's entries counts as
    // well as their names.
    EXPECT_EQ(StoredFileNames(ModelGroup::Character), character);
    EXPECT_EQ(StoredFileNames(ModelGroup::Line), line);
}

TEST(ModelFileNames, AnImageLiesBesideItsPlainName) {
    EXPECT_EQ(ModelImagePath("/models/ja_JP_w_offlineFine.res"), "/models/ja_JP_w_offlineFine.res.mmf");
    // The false in the entry marks a file without an image form, so its name gets no .mmf ending.
    EXPECT_EQ(StoredFileName({kOfflineIndexFileName, false, ModelGroup::Character}), "ja_JP_w_offlineIndex.res");
}

// A model file added to the table without a neutral version would leave every engine test's
// folder incomplete.
TEST(ModelFileNames, TheNeutralModelSetHoldsEveryModelFile) {
    std::set<std::string> neutral;
    for (const testing::TestModelFile& file : testing::TestModelFiles()) neutral.insert(file.fileName);
    std::set<std::string> named;
    for (const ModelFile& file : kModelFiles) named.insert(StoredFileName(file));
    // A set drops duplicates: two entries with one stored name would make it smaller than the
    // table, which comparing the two sets need not show.
    EXPECT_EQ(named.size(), std::size(kModelFiles)) << "two entries share a stored name";
    EXPECT_EQ(neutral, named);
}

}  // namespace
}  // namespace velmora
