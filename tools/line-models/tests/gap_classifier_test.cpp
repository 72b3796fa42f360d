// The gap classifier trained on synthetic lines: cuts are labelled from the known glyph
// boundaries, the trained model separates held-out cuts, and its image reloads through the
// engine's reader with the same decisions.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Common/ModelFileNames.h"
#include "GapClassifierTrainer.h"
#include "TempFolder.h"
#include "LatticeManager/Segmentation/CharacterSegmenter.h"
#include "LatticeManager/Segmentation/GapClassifierModel.h"
#include "LineModelBuild.h"

namespace velmora::linemodels {
namespace {

// Training is slow compared with the checks, so the glyphs, settings, model and held-out cuts are
// made once and shared by the tests through static pointers. The tests only read them; a test that
// changed one would affect those that run after it.
class TrainedGapClassifier : public ::testing::Test {
protected:
    // The settings must be complete before the last two steps, which both read them. The held-out
    // cuts are collected with the same glyphs and settings that the build gets, because a test
    // compares their accuracy with the build's own figure for exact equality.
    static void SetUpTestSuite() {
        glyphs_ = new std::vector<Glyph>(LoadGlyphs(VELMORA_KANJIVG_DIR, modelbuilder::ClassSet::Small));
        settings_ = new LineModelSettings();
        settings_->gapTrainingLines = 250;
        settings_->gapHeldOutLines = 120;
        result_ = new GapClassifierResult(BuildGapClassifier(*glyphs_, *settings_, {}));
        heldOut_ = new std::vector<GapSample>(
            CollectSyntheticGapSamples(*glyphs_, *settings_, settings_->gapHeldOutLines, true, {}));
    }
    static void TearDownTestSuite() {
        delete heldOut_;
        delete result_;
        delete settings_;
        delete glyphs_;
    }
    static std::vector<Glyph>* glyphs_;
    static LineModelSettings* settings_;
    static GapClassifierResult* result_;
    static std::vector<GapSample>* heldOut_;
};
std::vector<Glyph>* TrainedGapClassifier::glyphs_ = nullptr;
LineModelSettings* TrainedGapClassifier::settings_ = nullptr;
GapClassifierResult* TrainedGapClassifier::result_ = nullptr;
std::vector<GapSample>* TrainedGapClassifier::heldOut_ = nullptr;

TEST_F(TrainedGapClassifier, SeparatesHeldOutCutsBetterThanTheMajorityGuess) {
    ASSERT_GT(heldOut_->size(), 200u);
    std::size_t boundaries = 0;
    for (const auto& s : *heldOut_) boundaries += s.boundary;
    // The accuracy of always giving the more frequent answer. With 300 boundaries among 400 cuts
    // it is 0.75, so the model would have to exceed 0.85; from a majority of 0.80 upward, the
    // margin of 0.05 is the stricter demand.
    const double majority = static_cast<double>(std::max(boundaries, heldOut_->size() - boundaries)) /
                            static_cast<double>(heldOut_->size());
    const double accuracy = GapAccuracy(result_->model, *heldOut_);
    EXPECT_DOUBLE_EQ(accuracy, result_->heldOutAccuracy);
    EXPECT_GT(accuracy, 0.85);
    EXPECT_GT(accuracy, majority + 0.05);
    // Both kinds of cut occur: the layout draws touching and overlapping glyphs too.
    EXPECT_GT(boundaries, 0u);
    EXPECT_LT(boundaries, heldOut_->size());
}

TEST_F(TrainedGapClassifier, ImageReloadsWithTheSameDecisions) {
    const velmora::testing::TempFolder folder;
    const std::string path = folder.File(ModelImagePath(kSegmentModelFileName));
    ASSERT_TRUE(segmentation::WriteGapClassifierModel(path, result_->model));
    const auto reread = segmentation::ReadGapClassifierModel(path);
    ASSERT_EQ(reread.rows.size(), result_->model.rows.size());
    EXPECT_GT(reread.rows.size(), 2u);
    EXPECT_EQ(reread.gamma, result_->model.gamma);
    // Every seventh cut is enough to compare decisions across the whole held-out set.
    for (std::size_t i = 0; i < heldOut_->size(); i += 7)
        EXPECT_DOUBLE_EQ(reread.DecisionValue((*heldOut_)[i].features),
                         result_->model.DecisionValue((*heldOut_)[i].features));
}

TEST_F(TrainedGapClassifier, EngineSegmenterLoadsItAndFavoursTrueBoundaries) {
    const velmora::testing::TempFolder folder;
    const std::string base = folder.File(kSegmentModelFileName);
    // The image is written under the name derived from the base path, while the segmenter receives
    // the base path itself, so loading also depends on the engine deriving the same name.
    ASSERT_TRUE(segmentation::WriteGapClassifierModel(ModelImagePath(base), result_->model));
    segmentation::CharacterSegmenter segmenter(base);
    ASSERT_FALSE(segmenter.ModelFailed());
    double boundarySum = 0, joinSum = 0;
    int boundaries = 0, joins = 0;
    for (int i = 0; i < 40; ++i) {
        // Each line has a stream of its own, so its content does not depend on how many draws the
        // earlier lines made.
        auto random = modelbuilder::DeterministicRandom::ForStream(555, static_cast<std::uint64_t>(i));
        std::vector<const Glyph*> sequence;
        for (int k = 0; k < 5; ++k)
            sequence.push_back(
                &(*glyphs_)[static_cast<std::size_t>(random.UniformInt(0, static_cast<int>(glyphs_->size()) - 1))]);
        const auto line = ComposeLine(sequence, settings_->layout, random);
        segmentation::InkSet ink;
        for (const auto& stroke : line.strokes) {
            segmentation::Stroke s;
            for (const auto& p : stroke) s.points.push_back({p.x, p.y});
            ink.strokes.push_back(std::move(s));
        }
        // The cut kinds and log probabilities read below are those found in the ink's strokes
        // after this call.
        segmenter.Segment(ink);
        // Glyphs of 3, 2 and 4 strokes start at strokes 0, 3 and 5, so a cut before stroke 3 is a
        // true boundary and one before stroke 4 splits a glyph.
        std::set<int> starts;
        for (const auto& g : line.glyphs) starts.insert(g.firstStroke);
        // Stroke 0 opens the line and has no cut before it to judge.
        for (std::size_t k = 1; k < ink.strokes.size(); ++k) {
            const auto& stroke = ink.strokes[k];
            if (stroke.cutKind != segmentation::CandidateCut && stroke.cutKind != segmentation::CertainCut) continue;
            if (starts.count(static_cast<int>(k))) {
                boundarySum += stroke.cutLogProbability;
                ++boundaries;
            } else {
                joinSum += stroke.cutLogProbability;
                ++joins;
            }
        }
    }
    // Forty lines of five glyphs hold at most 160 inner boundaries. These minimums also keep the
    // averages below from dividing by zero or resting on a few cuts.
    ASSERT_GT(boundaries, 50);
    ASSERT_GT(joins, 10);
    EXPECT_GT(boundarySum / boundaries, joinSum / joins + 1.0);
}

TEST_F(TrainedGapClassifier, BoundariesLieAtGlyphStarts) {
    auto random = modelbuilder::DeterministicRandom::ForStream(7, 1);
    LineLayout wide = settings_->layout;
    // Equal limits fix the gap at half a cell, 50 pixels for a cell of 100. The touching chance
    // must be zero as well, since a touching glyph ignores these limits.
    wide.minGap = wide.maxGap = 0.5;  // clearly separated glyphs
    wide.touchingChance = 0;
    const auto line = ComposeLine({&(*glyphs_)[0], &(*glyphs_)[1], &(*glyphs_)[2]}, wide, random);
    const auto samples = CollectGapSamples(line);
    std::size_t boundaries = 0;
    for (const auto& s : samples) boundaries += s.boundary;
    // Three glyphs give two boundaries. Cuts inside a glyph may be among the samples too, but they
    // add nothing to the sum.
    EXPECT_EQ(boundaries, line.glyphs.size() - 1);  // every glyph after the first is proposed and labelled
}

TEST(GapTraining, RefusesSamplesOfOneLabel) {
    // Ten samples rather than none, so that the missing second label is what makes training throw.
    std::vector<GapSample> samples(10);
    for (auto& s : samples) s.boundary = true;
    EXPECT_THROW(TrainGapClassifier(samples, {}), std::invalid_argument);
}

TEST(GapTraining, DeterministicForTheSameSamples) {
    std::vector<GapSample> samples;
    for (int i = 0; i < 60; ++i) {
        GapSample s;
        // The values run from -25 to 24. Sample 0 has first feature -25 and is no boundary, sample
        // 1 has 37 - 25 = 12 and is one, so both labels occur. The label depends on the first
        // feature alone, which makes the high accuracy asked for below reachable.
        for (int k = 0; k < segmentation::kGapFeatureCount; ++k)
            s.features[static_cast<std::size_t>(k)] = (i * 37 + k * 11) % 50 - 25;
        s.boundary = s.features[0] > 0;
        samples.push_back(s);
    }
    const auto a = TrainGapClassifier(samples, {});
    const auto b = TrainGapClassifier(samples, {});
    // Compared exactly, without a tolerance: the same samples in the same order must give
    // identical rows and coefficients.
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.coefficients, b.coefficients);
    EXPECT_GT(GapAccuracy(a, samples), 0.9);
}

}  // namespace
}  // namespace velmora::linemodels
