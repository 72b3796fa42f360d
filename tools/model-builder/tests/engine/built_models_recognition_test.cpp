// A small model set built from KanjiVG, loaded by the engine through its exported interface, and
// read back with rendered handwriting in one writing box.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildWritingAugmenter.h"
#include "DeterministicRandom.h"
#include "ModelBuild.h"
#include "ModelFileNames.h"
#include "ModelStrokes.h"
#include "PenInputRenderer.h"
#include "TempDirectory.h"
#include "VelmoraRecognizer.h"

namespace velmora::modelbuilder {
namespace {

// Strength of the mild distortions on the child augmentation's scale (1 = strongest training).
constexpr double kMildStrength = 0.35;
// Seeds no build uses, so the characters read are not training samples.
constexpr std::uint64_t kCleanStream = 0x636C65616Eull;
constexpr std::uint64_t kMildStream = 0x6D696C64ull;

// The small set (about a hundred classes), built once for the suite.
class BuiltModelSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new testing::TempDirectory;
        BuildSettings settings;
        settings.kanjivgDir = VELMORA_KANJIVG_DIR;
        settings.outputDir = folder_->Path();
        settings.classSet = ClassSet::Small;
        settings.trainingSamples = 24;
        settings.heldOutSamples = 2;
        settings.online.trainingSamples = 12;
        settings.threads = 2;
        settings.showProgress = false;
        result_ = new BuildResult(BuildModels(settings));
    }
    static void TearDownTestSuite() {
        VelmoraClose();
        delete result_;
        delete folder_;
    }
    void SetUp() override {
        VelmoraClose();
        ASSERT_EQ(VelmoraInitializeDirectory(folder_->Path().c_str()), 0);
        ASSERT_EQ(VelmoraInitialize(), 1);
    }
    void TearDown() override { VelmoraClose(); }

    // The top candidate for one character written into a box at the origin; 0 for none.
    static std::uint16_t ReadCharacter(const PenCharacter& pen) {
        VelmoraClearAll();
        VelmoraClearBoundingBox();
        VelmoraAddBoundingBox(0, 0, pen.boxSize, pen.boxSize);
        for (const auto& stroke : pen.strokes) {
            std::vector<InkPoint> points;
            for (const PenPoint& p : stroke) points.push_back({p.x, p.y});
            VelmoraAddStroke(points.data(), static_cast<int>(points.size()));
        }
        VelmoraRecognize();
        const TextResult* result = VelmoraGetRecognitionResult();
        if (result == nullptr || result->count != 1) return 0;
        return result->first->codes[0];
    }

    // Share of the classes whose rendering (clean or mildly distorted) comes back on top.
    static double Top1(double strength, std::uint64_t stream) {
        int right = 0;
        for (const auto& k : result_->classes) {
            const StrokeSet strokes = LoadModelStrokes(VELMORA_KANJIVG_DIR, k);
            auto random = DeterministicRandom::ForStream(stream, k.sjis);
            const StrokeSet written = strength > 0 ? AugmentStrokes(strokes, TrainingAugmentation(strength), random) : strokes;
            if (ReadCharacter(RenderPenInput(written, PenSettings{}, random)) == k.sjis) ++right;
        }
        return static_cast<double>(right) / static_cast<double>(result_->classes.size());
    }

    static inline testing::TempDirectory* folder_ = nullptr;
    static inline BuildResult* result_ = nullptr;
};

TEST_F(BuiltModelSet, HoldsEveryModelFileTheEngineReads) {
    EXPECT_GE(result_->classes.size(), 80u);
    std::vector<std::string> names = {kOfflineIndexFile,       kOnlineIndexFile,          kOnlineTemplateImage,
                                      kPrivateCharacterFile,   kPrimaryCompressionFile,   kSecondaryCompressionFile,
                                      kFineDictionaryImage,    kCoarseDictionaryImage,    kCoarseCDictionaryImage,
                                      kCoarseDCDictionaryImage};
    for (const char* name : kLineModelFiles) names.push_back(name);
    for (const auto& name : names) {
        const auto path = std::filesystem::path(folder_->Path()) / name;
        ASSERT_TRUE(std::filesystem::exists(path)) << name;
        EXPECT_GT(std::filesystem::file_size(path), 0u) << name;
    }
}

// Measured on this build: 92.5 % clean and 88.2 % mildly distorted (93 classes, look-alike kana
// and katakana among them, one class being 1.1 %); the floors sit a little below.
TEST_F(BuiltModelSet, ReadsCleanCharacters) {
    const double top1 = Top1(0.0, kCleanStream);
    std::printf("clean top-1 %.1f %% of %zu classes\n", 100 * top1, result_->classes.size());
    EXPECT_GE(top1, 0.89);
}

TEST_F(BuiltModelSet, ReadsMildlyDistortedCharacters) {
    const double top1 = Top1(kMildStrength, kMildStream);
    std::printf("mildly distorted top-1 %.1f %% of %zu classes\n", 100 * top1, result_->classes.size());
    EXPECT_GE(top1, 0.86);
}

}  // namespace
}  // namespace velmora::modelbuilder
