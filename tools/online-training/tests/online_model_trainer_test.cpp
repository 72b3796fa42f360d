/*
 * Trains online models from synthesized handwriting and checks them both in memory and through the
 * files the recogniser loads. The suite's fixture synthesizes the samples, trains one model and
 * writes it to a temporary folder, in that order, because each step consumes the result of the one
 * before; its tests then read these shared objects. The free-standing tests below it train on a
 * smaller set with settings of their own: seeds, thread counts, score scales and input that must
 * be refused or kept without templates.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/MRFOnlineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "OnlineModelEvaluation.h"
#include "OnlineModelFiles.h"
#include "OnlineModelTrainer.h"
#include "SynthesizedClasses.h"

namespace velmora::onlinetraining {
namespace {

// Kana and simple kanji, without the katakana that are drawn like a kanji or a hiragana of the
// set (ロ and 口, ニ and 二, ヘ and へ ...): the online model sees only the shape inside its box.
constexpr std::u32string_view kCharacters =
    U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
    U"アイウキクケコサシスセソチツテト"
    U"一二三四五六七八九十人大小山川日月火水木";

// ModelImagePath derives the image's file name from the template file name. Tests that compare
// bytes read this name, while the recogniser is handed the plain template name.
std::string ImageName() { return ModelImagePath(kOnlineTemplateFileName); }

// One set of samples and one trained model for all tests of the suite.
class OnlineModelTrainerTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The plan asks for 10 training and 3 mild
    // samples per class, no test samples, and seed 5. Reversing touches the training classes
    // alone, so the references and mild patterns keep the order of kCharacters.
    static void SetUpTestSuite() {
        const auto classes = ClassesOf(kCharacters);
        data_ = std::make_unique<SynthesizedClasses>(
            SynthesizeClasses(VELMORA_KANJIVG_DIR, classes, SynthesisPlan{10, 3, 0, 5}));
        // Kanji first: the trainer must number the classes by class index, not by input order.
        std::reverse(data_->training.begin(), data_->training.end());
        model_ = std::make_unique<TrainedOnlineModel>(TrainOnlineModel(data_->training, OnlineTrainingSettings{}));
        directory_ = std::make_unique<velmora::testing::TempFolder>();
        WriteOnlineModel(*model_, directory_->Path());
    }
    // Releases the shared objects when the suite ends, in the reverse order of their making,
    // instead of leaving them to static destruction at program exit.
    static void TearDownTestSuite() {
        directory_.reset();
        model_.reset();
        data_.reset();
    }

    // GoogleTest builds a new fixture object for each test, so what the tests share has to be
    // static. A test must not change these objects, or the tests after it would see the change.
    static std::unique_ptr<SynthesizedClasses> data_;
    static std::unique_ptr<TrainedOnlineModel> model_;
    static std::unique_ptr<velmora::testing::TempFolder> directory_;
};

std::unique_ptr<SynthesizedClasses> OnlineModelTrainerTest::data_;
std::unique_ptr<TrainedOnlineModel> OnlineModelTrainerTest::model_;
std::unique_ptr<velmora::testing::TempFolder> OnlineModelTrainerTest::directory_;

TEST_F(OnlineModelTrainerTest, ReloadedModelRecognisesItsReferencesAndMildlyDistortedWriting) {
    // The evaluation is given the folder and not model_, so a fault in writing or loading would
    // show here too. The set has 82 characters: at least 78 references must come first, and all 82
    // must be among the first ten.
    const EvaluationResult references = EvaluateOnlineModel(directory_->Path(), data_->references);
    EXPECT_EQ(references.patterns, static_cast<int>(kCharacters.size()));
    EXPECT_GE(references.Top1Rate(), 0.95);
    EXPECT_EQ(references.top10, references.patterns);

    const EvaluationResult mild = EvaluateOnlineModel(directory_->Path(), data_->mild);
    // Three mild samples for each of 82 characters make 246 patterns, of which 197 must be ranked
    // first and 239 within the first ten.
    EXPECT_EQ(mild.patterns, 3 * static_cast<int>(kCharacters.size()));
    EXPECT_GE(mild.Top1Rate(), 0.80);
    EXPECT_GE(mild.Top10Rate(), 0.97);
}

TEST_F(OnlineModelTrainerTest, ClassesAreNumberedInClassIndexOrderAndTheMapFindsThem) {
    ASSERT_EQ(model_->classes.size(), kCharacters.size());
    int mapped = 0;
    for (int index = 0; index < kClassIndexCount; ++index) {
        const int c = model_->classMap[index];
        // Most class indices have no character in this small set and hold kNoClass; those that
        // have one are counted.
        if (c == kNoClass) continue;
        ++mapped;
        ASSERT_LT(c, static_cast<int>(model_->classes.size()));
        EXPECT_EQ(SjisToClassIndex(model_->classes[c].code), index);
        // The n-th occupied index must carry class number n - 1, which proves at once that the
        // numbers start at 0, leave no gap, repeat nowhere and rise with the class index.
        EXPECT_EQ(c, mapped - 1) << "classes follow the class index order";
    }
    EXPECT_EQ(mapped, static_cast<int>(kCharacters.size()));
    EXPECT_EQ(model_->classes.front().code, 0x82A0);  // あ, the last class handed in
}

TEST_F(OnlineModelTrainerTest, EveryClassHasTheReferenceTemplateAndSomeHaveVariants) {
    const TrainingSummary& s = model_->summary;
    EXPECT_EQ(s.classesWithoutTemplates, 0);
    EXPECT_EQ(s.samplesNotPrepared, 0);
    EXPECT_GT(s.variantTemplates, 0);
    // Each class contributes one reference template and the rest are variants, so the total must
    // split exactly this way. The loop below allows a class at most two variants beside its
    // reference.
    EXPECT_EQ(s.templates, static_cast<int>(kCharacters.size()) + s.variantTemplates);
    for (const auto& c : model_->classes) {
        EXPECT_GE(c.templates.size(), 1u);
        EXPECT_LE(c.templates.size(), 3u);
    }
}

TEST_F(OnlineModelTrainerTest, EveryTableEntryHoldsAProperForm) {
    const OnlineParameters& p = model_->parameters;
    // f0 and f1 weigh the squared deviations and f2 their product. Both must be negative and 4 f0
    // f1 must exceed f2 squared, or the form would be a ridge or saddle that rewards some large
    // deviation instead of having a single peak. The products are taken in double so that float
    // rounding cannot tip a narrow case.
    auto proper = [](const GaussianForm& f) {
        return f.f0 < 0 && f.f1 < 0 && 4.0 * f.f0 * f.f1 > double(f.f2) * f.f2 && std::isfinite(f.f3);
    };
    for (bool kanji : {false, true}) {
        const OnlineParameterSet& set = p.SetFor(kanji);
        for (std::size_t e = 0; e < set.positionForms.size(); ++e)
            EXPECT_TRUE(proper(set.positionForms[e])) << kanji << " position " << e;
        for (std::size_t e = 0; e < set.pairForms.size(); ++e)
            EXPECT_TRUE(proper(set.pairForms[e])) << kanji << " pair " << e;
    }
    // A step's value is a log-likelihood: above 0 it would reward taking the step, and an infinite
    // value would swamp the other terms of an alignment's sum.
    for (std::size_t r = 0; r < p.transitions.size(); ++r)
        for (float v : p.transitions[r].step) EXPECT_TRUE(std::isfinite(v) && v <= 0) << "transition row " << r;
    // The kana's points fit set A's tables one for one, the kanji share set B's few entries.
    EXPECT_LT(model_->summary.positionEntriesUsed[0], 1200);
    EXPECT_GT(model_->summary.positionEntriesUsed[1], 100);
    EXPECT_LE(model_->summary.positionEntriesUsed[1], 255);
}

TEST_F(OnlineModelTrainerTest, ReestimationRaisesTheSamplesLikelihood) {
    // One entry per training round, three with the default settings. The last is held against the
    // first, so a small dip in the middle round would still pass.
    const auto& rounds = model_->summary.logLikelihoodPerRecord;
    ASSERT_EQ(rounds.size(), 3u);
    EXPECT_GT(rounds.back(), rounds.front());
    EXPECT_EQ(model_->summary.samplesNotAligned, 0);
}

TEST_F(OnlineModelTrainerTest, WrittenFilesAreWhatTheEngineLoads) {
    const auto image = ReadWholeFile(directory_->File(ImageName()));
    ASSERT_TRUE(image.has_value());
    // The bytes on disk must be what BuildOnlineTemplateImage makes of the model in memory; the
    // recogniser then loads the same folder and must arrive at the same class map and template
    // counts.
    EXPECT_EQ(*image, BuildOnlineTemplateImage(model_->classes, model_->parameters));
    MRFOnlineRecognizer recognizer(directory_->File(kOnlineTemplateFileName).c_str(),
                                   directory_->File(kOnlineClassMapFileName).c_str());
    ASSERT_FALSE(recognizer.HasFailed());
    EXPECT_EQ(recognizer.FullClassMap(), model_->classMap);
    ASSERT_EQ(recognizer.Classes().size(), model_->classes.size());
    for (std::size_t c = 0; c < model_->classes.size(); ++c)
        EXPECT_EQ(recognizer.Classes()[c].templates.size(), model_->classes[c].templates.size());
}

// A smaller set, trained twice per case.
std::vector<TrainingClass> SmallSet() {
    // Nine characters with 6 training samples each, always from seed 3, so separate calls hand the
    // trainer the same input.
    return SynthesizeClasses(VELMORA_KANJIVG_DIR, ClassesOf(U"あかさたなアカ一木"), SynthesisPlan{6, 0, 0, 3}).training;
}

TEST(OnlineModelTraining, SameInputAndSeedGiveByteIdenticalFilesAndAnotherSeedDoesNot) {
    const auto input = SmallSet();
    velmora::testing::TempFolder first, second, third;
    OnlineTrainingSettings settings;
    settings.seed = 11;
    WriteOnlineModel(TrainOnlineModel(input, settings), first.Path());
    settings.threads = 3;  // however the work is shared out
    WriteOnlineModel(TrainOnlineModel(input, settings), second.Path());
    // The thread count stays at 3 here. As the first two runs show that it leaves the files alone,
    // a difference in the third comes from the seed.
    settings.seed = 12;
    WriteOnlineModel(TrainOnlineModel(input, settings), third.Path());
    for (const std::string& name : {ImageName(), std::string(kOnlineClassMapFileName)}) {
        const auto a = ReadWholeFile(first.File(name));
        const auto b = ReadWholeFile(second.File(name));
        // Stops the test when a file could not be read, because the next line dereferences both
        // results.
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(*a, *b) << name;
    }
    // The seed drives the clustering, so the tables (not the class map) change with it.
    EXPECT_NE(*ReadWholeFile(first.File(ImageName())), *ReadWholeFile(third.File(ImageName())));
}

TEST(OnlineModelTraining, TargetMedianSetsTheScoreScale) {
    const auto input = SmallSet();
    OnlineTrainingSettings settings;
    const TrainedOnlineModel plain = TrainOnlineModel(input, settings);
    ASSERT_GT(plain.summary.medianOwnScore, 0);
    for (double target : {60.0, 120.0}) {
        settings.targetMedianScore = target;
        const TrainedOnlineModel scaled = TrainOnlineModel(input, settings);
        EXPECT_NEAR(scaled.summary.medianOwnScore, target, 0.1 * target) << "target " << target;
        // Both targets lie above the plain model's median own score, so reaching them takes a
        // larger scale.
        EXPECT_GT(scaled.summary.scoreScale, plain.summary.scoreScale);
        // Every log-likelihood is scaled alike.
        const double expected = scaled.summary.scoreScale / plain.summary.scoreScale;
        const auto& scaledRow = scaled.parameters.transitions[0].step;
        const auto& plainRow = plain.parameters.transitions[0].step;
        // The difference of two steps is compared, not the steps themselves: a constant taken off
        // the whole row cancels out and the pure scale ratio remains. The f0 below needs no such
        // care, since an offset of the peak sits in f3.
        EXPECT_NEAR((scaledRow[1] - scaledRow[2]) / (plainRow[1] - plainRow[2]), expected, 1e-3 * expected);
        const float positions = scaled.parameters.setA.positionForms[0].f0 / plain.parameters.setA.positionForms[0].f0;
        EXPECT_NEAR(positions, expected, 1e-3 * expected);
    }
}

// At large scales the forms are raised and the transitions lowered so that the matcher's floor
// still lies six reference deviations out; every alignment moves by the same amount.
TEST(OnlineModelTraining, MatchersFloorStaysSixDeviationsOutAtLargeScales) {
    const auto input = SmallSet();
    OnlineTrainingSettings settings;
    for (double scale : {1.0, 8.0, 16.0}) {
        settings.scoreScale = scale;
        const TrainedOnlineModel model = TrainOnlineModel(input, settings);
        for (bool kanji : {false, true}) {
            for (const GaussianForm& form : model.parameters.SetFor(kanji).positionForms) {
                // Forms spread wider than the reference Gaussian peak lower and reach the floor sooner.
                const double precisionDet = (4.0 * form.f0 * form.f1 - double(form.f2) * form.f2) / (scale * scale);
                // With the scale divided out, 4 f0 f1 - f2² is the determinant of the inverse
                // covariance, so its reciprocal is the covariance determinant. For a reference
                // deviation of 10 the limit is 10^4 = 10000, and a form with deviations 20 and 10
                // (determinant 40000) is passed over.
                if (1.0 / precisionDet > std::pow(settings.priors.referenceDeviation, 4)) continue;
                // A deviation along x of 5.9 times the form's deviation there (f0 = -scale / 2 sigma²).
                const double sigma = std::sqrt(-0.5 * scale / form.f0);
                const auto d = static_cast<std::int16_t>(5.9 * sigma);
                // At 5.9 deviations a form has dropped 5.9² / 2 = 17.4 times the scale below its
                // peak. At scale 1 a peak of 0 is enough to stay above -20.7, but at scale 8 the
                // drop is 139.2 and f3 has to be at least 118.5.
                EXPECT_GT(form.LogLikelihood(d, 0), -20.7f) << "scale " << scale << " sigma " << sigma;
                // The result must be the plain quadratic, not a value cut off at the floor. The
                // tolerance grows with f3 because the rounding error of a float grows with its
                // size.
                EXPECT_NEAR(form.LogLikelihood(d, 0), form.f3 + form.f0 * d * d, 1e-3 * std::abs(form.f3) + 1e-3);
            }
        }
        // Lowering the transitions to balance the raised forms must leave each step below zero.
        for (const auto& row : model.parameters.transitions)
            for (float v : row.step) EXPECT_LT(v, 0.0f);
    }
}

TEST(OnlineModelTraining, UnpreparableReferenceKeepsItsClassWithoutTemplates) {
    auto input = SmallSet();
    input[1].reference = CharacterPattern{};  // no strokes
    const TrainedOnlineModel model = TrainOnlineModel(input, OnlineTrainingSettings{});
    EXPECT_EQ(model.summary.classesWithoutTemplates, 1);
    ASSERT_EQ(model.classes.size(), input.size());
    // The class keeps its number and its place in the map although it has no template, so the
    // numbers of the other classes do not shift. The recogniser must also accept a file holding
    // such a class.
    const int c = model.classMap[SjisToClassIndex(input[1].code)];
    ASSERT_NE(c, kNoClass);
    EXPECT_TRUE(model.classes[c].templates.empty());
    const velmora::testing::TempFolder directory;
    WriteOnlineModel(model, directory.Path());
    MRFOnlineRecognizer recognizer(directory.File(kOnlineTemplateFileName).c_str(),
                                   directory.File(kOnlineClassMapFileName).c_str());
    EXPECT_FALSE(recognizer.HasFailed());
}

TEST(OnlineModelTraining, RefusesCodesWithoutOrSharingAClassIndex) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> codes;
    };
    const Case cases[] = {
        {"half-width katakana", {0x82A0, 0x00B1}},
        {"trail byte below 0x40", {0x8130}},
        {"the same code twice", {0x82A0, 0x82A2, 0x82A0}},
        {"0xEEFC and 0xF04F share index 8993", {0xEEFC, 0xF04F}},
    };
    // Any drawing will do, since the code alone must lead to the refusal. The sample list stays
    // empty for the same reason.
    const auto reference = SmallSet().front().reference;
    for (const Case& c : cases) {
        std::vector<TrainingClass> input;
        for (auto code : c.codes) input.push_back({code, reference, {}});
        EXPECT_THROW(TrainOnlineModel(input, OnlineTrainingSettings{}), std::invalid_argument) << c.name;
    }
}

TEST(OnlineModelTraining, WritingIntoAMissingFolderIsReported) {
    const auto input = SmallSet();
    const TrainedOnlineModel model = TrainOnlineModel(input, OnlineTrainingSettings{});
    // Training itself succeeds; the error has to come from the writer, whose target folder and its
    // parents do not exist.
    EXPECT_THROW(WriteOnlineModel(model, "/nonexistent/velmora/online"), std::runtime_error);
}

}  // namespace
}  // namespace velmora::onlinetraining
