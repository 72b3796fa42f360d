// A small model set built from KanjiVG, loaded by the engine through its exported interface, and
// read back with rendered handwriting in one writing box.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildWritingAugmenter.h"
#include "DeterministicRandom.h"
#include "EngineReading.h"
#include "Common/ModelFileNames.h"
#include "ModelStrokes.h"
#include "TestModelSet.h"

namespace velmora::modelbuilder {
namespace {

// Strength of the mild distortions on the child augmentation's scale (1 = strongest training).
constexpr double kMildStrength = 0.35;
// Seeds no build uses, so the characters read are not training samples.
constexpr std::uint64_t kCleanStream = 0x636C65616Eull;
constexpr std::uint64_t kMildStream = 0x6D696C64ull;

// The small set (about a hundred classes), built once per test process.
class BuiltModelSet : public ::testing::Test {
protected:
    static void TearDownTestSuite() { VelmoraClose(); }
    void SetUp() override {
        VelmoraClose();
        ASSERT_EQ(VelmoraInitializeDirectory(Set().Folder().c_str()), 0);
        ASSERT_EQ(VelmoraInitialize(), 1);
    }
    void TearDown() override { VelmoraClose(); }

    static const testing::TestModelSet& Set() { return testing::SharedSmallModelSet(); }
    static const std::vector<CharacterClass>& Classes() { return Set().Result().classes; }

    // Share of the classes whose rendering (clean or mildly distorted) comes back on top.
    static double Top1(double strength, std::uint64_t stream) {
        int right = 0;
        for (const auto& k : Classes()) {
            const StrokeSet strokes = LoadModelStrokes(VELMORA_KANJIVG_DIR, k);
            auto random = DeterministicRandom::ForStream(stream, k.sjis);
            const StrokeSet written =
                strength > 0 ? AugmentStrokes(strokes, TrainingAugmentation(strength), random) : strokes;
            if (testing::ReadBoxed(RenderPenInput(written, PenSettings{}, random)) == k.sjis) ++right;
        }
        return static_cast<double>(right) / static_cast<double>(Classes().size());
    }
};

TEST_F(BuiltModelSet, HoldsEveryModelFileTheEngineReads) {
    EXPECT_GE(Classes().size(), 80u);
    for (const ModelFile& file : kModelFiles) {
        const std::string name = StoredFileName(file);
        const auto path = std::filesystem::path(Set().Folder()) / name;
        ASSERT_TRUE(std::filesystem::exists(path)) << name;
        EXPECT_GT(std::filesystem::file_size(path), 0u) << name;
    }
}

// Measured on this build: 92.5 % clean and 88.2 % mildly distorted (93 classes, look-alike kana
// and katakana among them, one class being 1.1 %); the floors sit a little below.
TEST_F(BuiltModelSet, ReadsCleanCharacters) {
    const double top1 = Top1(0.0, kCleanStream);
    std::printf("clean top-1 %.1f %% of %zu classes\n", 100 * top1, Classes().size());
    EXPECT_GE(top1, 0.89);
}

TEST_F(BuiltModelSet, ReadsMildlyDistortedCharacters) {
    const double top1 = Top1(kMildStrength, kMildStream);
    std::printf("mildly distorted top-1 %.1f %% of %zu classes\n", 100 * top1, Classes().size());
    EXPECT_GE(top1, 0.86);
}

}  // namespace
}  // namespace velmora::modelbuilder
