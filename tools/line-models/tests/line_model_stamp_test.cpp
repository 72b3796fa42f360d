// The cache of a line-model build: the key follows every input, a folder is up to date only with
// the matching stamp and all five model files as the build wrote them, and the models are the
// same on every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Common/ModelFileNames.h"
#include "LineModelBuild.h"
#include "LineModelStandIns.h"
#include "LineModelStamp.h"
#include "TempFolder.h"

namespace velmora::linemodels {
namespace {

const std::string kWords = std::string(VELMORA_TEST_DATA_DIR) + "/ipadic";

TEST(LineModelStamp, KeyFollowsEveryInput) {
    const LineModelSettings base;
    const auto key = LineModelKey(base, modelbuilder::ClassSet::Small, VELMORA_KANJIVG_DIR, kWords);
    EXPECT_EQ(key, LineModelKey(base, modelbuilder::ClassSet::Small, VELMORA_KANJIVG_DIR, kWords));
    const struct {
        const char* what;
        void (*change)(LineModelSettings&);
    } changes[] = {
        {"seed", [](LineModelSettings& s) { s.seed += 1; }},
        {"lines", [](LineModelSettings& s) { s.linesPerCharacter += 1; }},
        {"gap lines", [](LineModelSettings& s) { s.gapTrainingLines += 1; }},
        {"svm cost", [](LineModelSettings& s) { s.gap.cost *= 2; }},
        {"layout", [](LineModelSettings& s) { s.layout.maxGap += 0.01; }},
    };
    for (const auto& c : changes) {
        LineModelSettings changed = base;
        c.change(changed);
        EXPECT_NE(key, LineModelKey(changed, modelbuilder::ClassSet::Small, VELMORA_KANJIVG_DIR, kWords)) << c.what;
    }
    EXPECT_NE(key, LineModelKey(base, modelbuilder::ClassSet::Standard, VELMORA_KANJIVG_DIR, kWords));
    EXPECT_NE(key, LineModelKey(base, modelbuilder::ClassSet::Small, VELMORA_KANJIVG_DIR, VELMORA_TEST_DATA_DIR));
}

TEST(LineModelStamp, UpToDateOnlyWithTheStampAndEveryFile) {
    const velmora::testing::TempFolder temp;
    const std::filesystem::path folder = temp.Path();
    const std::string key = "key\n";
    EXPECT_FALSE(LineModelsUpToDate(folder.string(), key));
    EXPECT_THROW(WriteLineModelStamp(folder.string(), key), std::runtime_error) << "no model files to stamp";
    for (const std::string& name : StoredFileNames(ModelGroup::Line)) std::ofstream(folder / name) << "x";
    EXPECT_FALSE(LineModelsUpToDate(folder.string(), key));  // no stamp yet
    WriteLineModelStamp(folder.string(), key);
    EXPECT_TRUE(LineModelsUpToDate(folder.string(), key));
    EXPECT_FALSE(LineModelsUpToDate(folder.string(), "other\n"));
    std::filesystem::remove(folder / ModelImagePath(kSegmentModelFileName));
    EXPECT_FALSE(LineModelsUpToDate(folder.string(), key));
}

// The stamp vouches for the files the build wrote, not for whatever stands under their names
// later: a model folder whose line models were lost and then filled with the model builder's
// neutral stand-ins kept its stamp, so the trained models were never built again and the
// reports read free lines without context, gap or structure models.
TEST(LineModelStamp, AModelFileReplacedSinceTheStampIsBuiltAgain) {
    const auto segment = [](const std::filesystem::path& folder) {
        return folder / ModelImagePath(kSegmentModelFileName);
    };
    const struct {
        const char* what;
        void (*replace)(const std::filesystem::path& folder, const std::filesystem::path& file);
    } replacements[] = {
        {"the model builder's stand-in for a lost file",
         [](const std::filesystem::path& folder, const std::filesystem::path& file) {
             std::filesystem::remove(file);
             modelbuilder::WriteLineModelStandIns(folder.string());
         }},
        {"other bytes of the same size",
         [](const std::filesystem::path&, const std::filesystem::path& file) { std::ofstream(file) << "trained-Y"; }},
        {"a longer file",
         [](const std::filesystem::path&, const std::filesystem::path& file) { std::ofstream(file) << "trained-XX"; }},
    };
    for (const auto& r : replacements) {
        const velmora::testing::TempFolder temp;
        const std::filesystem::path folder = temp.Path();
        for (const std::string& name : StoredFileNames(ModelGroup::Line)) std::ofstream(folder / name) << "trained-X";
        WriteLineModelStamp(folder.string(), "key\n");
        ASSERT_TRUE(LineModelsUpToDate(folder.string(), "key\n")) << r.what;
        r.replace(folder, segment(folder));
        EXPECT_FALSE(LineModelsUpToDate(folder.string(), "key\n")) << r.what;
    }
}

TEST(LineModelBuild, SameInputsGiveTheSameModels) {
    const auto glyphs = LoadGlyphs(VELMORA_KANJIVG_DIR, modelbuilder::ClassSet::Small);
    LineModelSettings settings;
    settings.linesPerCharacter = 1;
    const auto a = BuildGeometryModels(glyphs, settings);
    const auto b = BuildGeometryModels(glyphs, settings);
    EXPECT_EQ(EncodeCharacterStructureFile(a.structure), EncodeCharacterStructureFile(b.structure));
    EXPECT_EQ(EncodeCharacterPositionFile(a.position), EncodeCharacterPositionFile(b.position));
    EXPECT_EQ(EncodeBinaryFeatureFile(a.pairs), EncodeBinaryFeatureFile(b.pairs));
    settings.seed += 1;
    EXPECT_NE(EncodeCharacterPositionFile(a.position),
              EncodeCharacterPositionFile(BuildGeometryModels(glyphs, settings).position));
}

TEST(LineModelBuild, RefusesAnEmptyGlyphSet) {
    EXPECT_THROW(BuildGeometryModels({}, {}), std::invalid_argument);
    EXPECT_THROW(CollectSyntheticGapSamples({}, {}, 1, false, {}), std::invalid_argument);
}

}  // namespace
}  // namespace velmora::linemodels
