/*
 * Measures how online and offline scores combine, using two small models trained on the same ten
 * characters. The fixture builds the offline model with the model builder, synthesizes samples,
 * trains the online model and writes each into its own folder, all once for the suite. The tests
 * pass the two folders and the mild patterns to MeasureScoreBalance, which needs both models to
 * number their classes alike; the second test breaks that condition on purpose.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "ModelBuild.h"
#include "OnlineModelFiles.h"
#include "OnlineModelTrainer.h"
#include "ScoreBalance.h"
#include "SynthesizedClasses.h"
#include "TempFolder.h"

namespace velmora::onlinetraining {
namespace {

constexpr std::u32string_view kCharacters = U"あいうかきさ一二三木";

// A new folder `name` in `temp`.
std::string Folder(const velmora::testing::TempFolder& temp, const std::string& name) {
    // Creates missing parents as well, and does not fail if the folder is already there.
    const std::string path = temp.File(name);
    std::filesystem::create_directories(path);
    return path;
}

// A tiny offline model of the same characters from the model builder, and an online one.
class ScoreBalanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        temp_ = new velmora::testing::TempFolder();
        offline_ = Folder(*temp_, "offline");
        modelbuilder::BuildSettings settings;
        settings.kanjivgDir = VELMORA_KANJIVG_DIR;
        settings.outputDir = offline_;
        settings.classSet = modelbuilder::ClassSet::Small;
        // Limits the builder to the characters the online model is trained on. Without this the
        // two models would number their classes differently and could not be measured together.
        settings.onlyCharacters = std::u32string(kCharacters);
        settings.trainingSamples = 12;
        settings.heldOutSamples = 2;
        settings.testSamples = 0;
        settings.threads = 1;
        settings.showProgress = false;
        settings.offline.fineDimension = 24;
        settings.offline.coarseDimension = 8;
        settings.offline.secondaryDimension = 16;
        settings.offline.secondaryCoarseDimension = 6;
        modelbuilder::BuildModels(settings);

        data_ = new SynthesizedClasses(
            SynthesizeClasses(VELMORA_KANJIVG_DIR, ClassesOf(kCharacters), SynthesisPlan{8, 3, 0, 2}));
        online_ = Folder(*temp_, "online");
        WriteOnlineModel(TrainOnlineModel(data_->training, OnlineTrainingSettings{}), online_);
    }
    // The fixture owns both objects through plain pointers, so they are deleted here, after the
    // last test of the suite.
    static void TearDownTestSuite() {
        delete data_;
        delete temp_;
    }

    static velmora::testing::TempFolder* temp_;
    static std::string offline_, online_;
    static SynthesizedClasses* data_;
};

velmora::testing::TempFolder* ScoreBalanceTest::temp_ = nullptr;
std::string ScoreBalanceTest::offline_, ScoreBalanceTest::online_;
SynthesizedClasses* ScoreBalanceTest::data_ = nullptr;

TEST_F(ScoreBalanceTest, FusedRankingFindsTheWrittenCharactersAndReportsBothSides) {
    // Three mild samples of ten characters make 30 patterns. The fused ranking must put at least
    // 26 of them first and have all 30 within the first ten; either side alone must reach 24.
    const ScoreBalanceResult r = MeasureScoreBalance(online_, offline_, data_->mild);
    EXPECT_EQ(r.patterns, 3 * static_cast<int>(kCharacters.size()));
    EXPECT_GE(r.Rate(r.fusedTop1), 0.85);
    EXPECT_EQ(r.fusedTop10, r.patterns);
    EXPECT_GE(r.Rate(r.onlineTop1), 0.8);
    EXPECT_GE(r.Rate(r.offlineTop1), 0.8);
    // Every pattern's class was merged, with a score from each side and a margin on each side.
    ASSERT_EQ(r.onlineOwn.size(), static_cast<std::size_t>(r.patterns));
    EXPECT_EQ(r.offlineOwn.size(), r.onlineOwn.size());
    EXPECT_EQ(r.onlineMargin.size(), r.onlineOwn.size());
    for (std::size_t i = 0; i < r.onlineOwn.size(); ++i) {
        EXPECT_GE(r.onlineOwn[i], 0);
        EXPECT_GE(r.offlineOwn[i], 0);
    }
    int positive = 0;
    for (int m : r.onlineMargin) positive += m > 0;
    // Multiplying before dividing keeps the integer arithmetic exact: 30 * 8 / 10 = 24 patterns
    // need an online margin above zero.
    EXPECT_GE(positive, r.patterns * 8 / 10);
}

TEST_F(ScoreBalanceTest, RefusesModelsThatNumberTheirClassesDifferently) {
    const velmora::testing::TempFolder temp;
    const std::string other = Folder(temp, "other");
    // す in place of さ: as many classes, but class 5 is another character.
    const auto classes = ClassesOf(U"あいうかきす一二三木");
    const auto input = SynthesizeClasses(VELMORA_KANJIVG_DIR, classes, SynthesisPlan{2, 0, 0, 2});
    WriteOnlineModel(TrainOnlineModel(input.training, OnlineTrainingSettings{}), other);
    // Both models hold ten classes, so a comparison of counts would let this pair through; the
    // mismatch shows only in the class codes.
    EXPECT_THROW(MeasureScoreBalance(other, offline_, data_->mild), std::runtime_error);
    EXPECT_THROW(MeasureScoreBalance(online_, other, data_->mild), std::runtime_error);  // no offline model there
}

}  // namespace
}  // namespace velmora::onlinetraining
