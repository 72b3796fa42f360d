/*
 * Checks the path from a model character to training features: seeded random numbers, stroke
 * geometry, distortion, rendering as pen input, conversion to samples and collection into labelled
 * feature rows. Most tests feed the same two-stroke hooked model through one stage and compare the
 * result with its known shape or with a second run. Reproducibility is the common thread, since
 * equal seeds must give equal output and a change of class, kind or seed must change it. Fixed
 * seeds keep the statistical checks repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "ChildWritingAugmenter.h"
#include "DeterministicRandom.h"
#include "FeatureCollector.h"
#include "HookedModel.h"
#include "SamplePoints.h"
#include "PenInputRenderer.h"
#include "SampleSynthesizer.h"
#include "StrokeGeometry.h"

namespace velmora::modelbuilder {
namespace {

using testing::HookedModel;
using testing::PointsOf;

TEST(DeterministicRandom, SameSeedGivesSameSequenceAndStreamsDiffer) {
    auto a = DeterministicRandom::ForStream(7, 1, 2), b = DeterministicRandom::ForStream(7, 1, 2);
    auto c = DeterministicRandom::ForStream(7, 1, 3), d = DeterministicRandom::ForStream(7, 2, 2);
    int sameAsC = 0, sameAsD = 0;
    for (int i = 0; i < 100; ++i) {
        // One word is drawn from each of the four streams per round, so they are compared at equal
        // positions. Up to two chance matches in 100 rounds are tolerated for the streams that
        // differ in one number.
        const auto x = a.NextWord();
        EXPECT_EQ(x, b.NextWord());
        sameAsC += x == c.NextWord();
        sameAsD += x == d.NextWord();
    }
    EXPECT_LT(sameAsC, 3);
    EXPECT_LT(sameAsD, 3);
}

TEST(DeterministicRandom, DistributionsStayInRangeAndHaveTheirMoments) {
    DeterministicRandom random(42);
    std::set<int> seen;
    double sum = 0, squares = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double u = random.Uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        // Both ends are included, so -2 to 3 gives the six distinct values expected of the set
        // below.
        const int k = random.UniformInt(-2, 3);
        ASSERT_GE(k, -2);
        ASSERT_LE(k, 3);
        seen.insert(k);
        const double g = random.Normal();
        sum += g;
        squares += g * g;
        // The bound is the product of the two arguments: 2.0 * 1.5 = 3.0, on either side of zero.
        ASSERT_LE(std::fabs(random.TruncatedNormal(2.0, 1.5)), 3.0);
    }
    EXPECT_EQ(seen.size(), 6u);
    // With 20000 draws the mean has a standard error of about 0.007 and the mean square one of
    // 0.01, so both tolerances are about four standard errors wide.
    EXPECT_NEAR(sum / n, 0.0, 0.03);
    EXPECT_NEAR(squares / n, 1.0, 0.04);
}

TEST(StrokeGeometry, ResampleSpacesPointsEvenlyAlongTheLine) {
    // The line is 4 + 6 = 10 long, so a step of 2 gives points at 0, 2, 4, 6, 8 and 10. The corner
    // at length 4 is itself a point; if it fell between two, their straight distance would be
    // shorter than 2.
    const auto points = ResampleByLength({{0, 0}, {4, 0}, {4, 6}}, 2.0);
    ASSERT_EQ(points.size(), 6u);
    for (std::size_t i = 1; i < points.size(); ++i) {
        EXPECT_NEAR(std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y), 2.0, 1e-9);
    }
    // A line without length shrinks to a single point, while an empty one stays empty.
    EXPECT_EQ(ResampleByLength({{3, 3}, {3, 3}}, 1.0).size(), 1u);
    EXPECT_TRUE(ResampleByLength({}, 1.0).empty());
}

TEST(StrokeGeometry, CutKeepsThePartBetweenTheFractions) {
    // Fractions count along the whole length of 20: the cut runs from 5, at (5, 0), round the
    // corner to 15, at (10, 5), which leaves 10.
    const auto part = CutPolyline({{0, 0}, {10, 0}, {10, 10}}, 0.25, 0.75);
    ASSERT_GE(part.size(), 2u);
    EXPECT_NEAR(part.front().x, 5, 1e-9);
    EXPECT_NEAR(part.back().y, 5, 1e-9);
    EXPECT_NEAR(PolylineLength(part), 10, 1e-9);
}

TEST(ChildWritingAugmenter, StrengthZeroKeepsTheShape) {
    DeterministicRandom random(3);
    const auto model = HookedModel();
    const auto out = AugmentStrokes(model, TrainingAugmentation(0), random);
    ASSERT_EQ(out.size(), model.size());
    for (std::size_t s = 0; s < model.size(); ++s) {
        EXPECT_NEAR(out[s].front().x, model[s].front().x, 1e-9);
        EXPECT_NEAR(out[s].back().y, model[s].back().y, 1e-9);
        // Resampling at one unit cuts the hook's corner a little.
        EXPECT_NEAR(PolylineLength(out[s]), PolylineLength(model[s]), 1.0);
    }
}

TEST(ChildWritingAugmenter, DroppedHookEndsTheStrokeBeforeItsTurn) {
    AugmentationSettings settings;
    // A chance of 1.0 makes the drop certain, so the result does not hang on the seed. The other
    // settings keep their defaults, which must leave the first stroke's length unchanged.
    settings.hookDropChance = 1.0;
    DeterministicRandom random(5);
    const auto out = AugmentStrokes(HookedModel(), settings, random);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[1].back().x, 55, 1.0);  // still on the vertical part
    EXPECT_LT(PolylineLength(out[1]), PolylineLength(HookedModel()[1]) - 5);
    EXPECT_NEAR(PolylineLength(out[0]), 70, 1e-6);  // the bar has no hook and keeps its length
}

TEST(ChildWritingAugmenter, TestAugmentationBreaksStrokesAndChangesTheShape) {
    int broken = 0;
    for (int seed = 0; seed < 20; ++seed) {
        DeterministicRandom random(seed);
        const auto out = AugmentStrokes(HookedModel(), TestAugmentation(), random);
        // More strokes than the model's two means that one was broken. Over 20 seeds this must
        // happen at least once but not every time, as it is a matter of chance.
        broken += out.size() > 2;
        // The offset in x and y from the model's starting point (20, 30) must show for every seed.
        EXPECT_GT(std::fabs(out[0].front().x - 20) + std::fabs(out[0].front().y - 30), 0.1);
    }
    EXPECT_GT(broken, 0);
    EXPECT_LT(broken, 20);
}

TEST(PenInputRenderer, PointsLieInTheWritingBoxWithoutRepeats) {
    for (int seed = 0; seed < 10; ++seed) {
        DeterministicRandom random(seed);
        const auto pen = RenderPenInput(HookedModel(), PenSettings{}, random);
        EXPECT_GE(pen.boxSize, 100);
        EXPECT_LE(pen.boxSize, 400);
        ASSERT_EQ(pen.strokes.size(), 2u);
        for (const auto& stroke : pen.strokes) {
            ASSERT_GE(stroke.size(), 2u);
            for (std::size_t i = 0; i < stroke.size(); ++i) {
                // Points may overshoot the box sideways by a tenth of its size: for a box of 200,
                // x runs from -20 to 220.
                EXPECT_GE(stroke[i].x, -pen.boxSize / 10);
                EXPECT_LE(stroke[i].x, pen.boxSize * 11 / 10);
                if (i > 0) {
                    // Only neighbouring points are compared; a stroke may cross its own path
                    // later.
                    EXPECT_FALSE(stroke[i] == stroke[i - 1]);
                }
            }
        }
    }
}

TEST(SampleSynthesizer, OnePointStrokeHoldsItsPointTwice) {
    PenCharacter pen{200, {{{5, 6}}, {{1, 1}, {9, 9}}}};
    const auto pattern = PenCharacterToPattern(pen);
    ASSERT_EQ(pattern.strokes.size(), 2u);
    EXPECT_EQ(pattern.strokes[0].points, (std::vector<PatternPoint>{{5, 6}, {5, 6}}));
    EXPECT_EQ(pattern.strokes[1].points.size(), 2u);

    const std::vector<RawPoint> points = PenCharacterToPoints(pen);
    ASSERT_EQ(points.size(), 4u);
    // Doubling the single point gives that stroke a separate start and end, so both strokes yield
    // the same pair of states and four points in all.
    const std::uint8_t states[] = {kRawPointStrokeStart, kRawPointStrokeEnd, kRawPointStrokeStart, kRawPointStrokeEnd};
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].state, states[i]) << i;
    EXPECT_EQ(points[1].x, 5);
    EXPECT_EQ(points[3].y, 9);
}

TEST(SampleSynthesizer, SameSeedSameSamplesOtherSeedOrKindOthers) {
    SynthesisSettings settings{12, 99, SampleKind::Training, 0.5, 0.0, {}};
    const auto a = SynthesizeSamples(HookedModel(), 17, settings);
    const auto b = SynthesizeSamples(HookedModel(), 17, settings);
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(PointsOf(a), PointsOf(b));
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].referenceSize, b[i].referenceSize);

    // Only the class number differs from the first run here. The kind is changed afterwards, so
    // that each comparison varies one thing.
    const auto otherClass = SynthesizeSamples(HookedModel(), 18, settings);
    settings.kind = SampleKind::Test;
    const auto test = SynthesizeSamples(HookedModel(), 17, settings);
    EXPECT_NE(PointsOf(a), PointsOf(otherClass));
    EXPECT_NE(PointsOf(a), PointsOf(test));
}

TEST(SampleSynthesizer, TestPenInputIsThePenSideOfTheTestSamples) {
    const SynthesisSettings settings{8, 41, SampleKind::Test, 0.3, 0.0, {}};
    const auto samples = SynthesizeSamples(HookedModel(), 23, settings);
    const auto pens = SynthesizeTestPenInput(HookedModel(), 23, settings.count, settings.seed);
    ASSERT_EQ(pens.size(), samples.size());
    ASSERT_FALSE(pens.empty());
    std::vector<Sample> fromPens;
    // Rebuilds samples from the pen input by the public conversion, with the box size as reference
    // size; they must equal the directly synthesized ones point for point.
    for (const auto& pen : pens) fromPens.push_back({PenCharacterToPattern(pen), pen.boxSize});
    EXPECT_EQ(PointsOf(fromPens), PointsOf(samples));
    for (std::size_t i = 0; i < pens.size(); ++i) EXPECT_EQ(pens[i].boxSize, samples[i].referenceSize);
    EXPECT_NE(PointsOf(fromPens), PointsOf(SynthesizeSamples(HookedModel(), 23, {8, 42, SampleKind::Test, 0.3, 0.0, {}})))
        << "another seed gives other samples";
}

TEST(SampleSynthesizer, DistortedSamplesKeepTheirSizeRelativeToTheBox) {
    SynthesisSettings settings{30, 5, SampleKind::Training, 1.0, 0.0, {}};
    for (const auto& sample : SynthesizeSamples(HookedModel(), 3, settings)) {
        auto pattern = sample.pattern;
        // The box is computed on a copy because the sample is const. Its edges are inclusive,
        // hence the + 1: from 10 to 19 is 10 wide.
        ComputeBoundingBox(pattern);
        const int longer = std::max(pattern.box.right - pattern.box.left, pattern.box.bottom - pattern.box.top) + 1;
        // The model fills 55-100 % of the writing box (less after trimming); never more than the box.
        EXPECT_LE(longer, sample.referenceSize * 1.4) << longer << " in " << sample.referenceSize;
        // For a reference size of 200, the two bounds allow a longer side from 60 to 280.
        EXPECT_GE(longer, sample.referenceSize * 0.3) << longer << " in " << sample.referenceSize;
    }
}

}  // namespace
}  // namespace velmora::modelbuilder

namespace velmora::modelbuilder {
namespace {

TEST(FeatureCollector, AClassFactorMultipliesItsSamplesAndKeepsTheFirstOnes) {
    const StrokeSet model = HookedModel();
    ProgressBar quiet(false);
    const SynthesisSettings settings{4, 7, SampleKind::Training, 0.3, 0.0, {}};
    const CollectedFeatures plain = CollectFeatures({{model, 0x82A0, 1, {}}, {model, 0x8341, 1, {}}}, settings, 1, quiet);
    // The second class now has factor 3: 4 + 3 * 4 = 16 rows instead of 4 + 4 = 8. The third
    // argument differs as well, and the shared rows must still agree.
    const CollectedFeatures more = CollectFeatures({{model, 0x82A0, 1, {}}, {model, 0x8341, 3, {}}}, settings, 2, quiet);

    ASSERT_EQ(plain.primary.Count(), 8);
    ASSERT_EQ(more.primary.Count(), 16);
    EXPECT_EQ(std::count(more.primary.labels.begin(), more.primary.labels.end(), 0), 4);
    EXPECT_EQ(std::count(more.joined.labels.begin(), more.joined.labels.end(), 1), 12);
    EXPECT_TRUE(std::is_sorted(more.primary.labels.begin(), more.primary.labels.end())) << "grouped by class";
    // The class's own sample stream goes on: its first samples are those of the plain build.
    const std::size_t rowValues = static_cast<std::size_t>(plain.primary.dimension);
    // Values lie in one flat array, row after row. Class 0 fills the first four rows in both
    // builds, so row 0 of class 1 starts at 4 * rowValues; this relies on the grouping checked
    // above.
    const auto classOne = [&](const CollectedFeatures& f, int row) {
        const auto first = f.primary.values.begin() + static_cast<std::ptrdiff_t>((4 + row) * rowValues);
        return std::vector<std::int16_t>(first, first + static_cast<std::ptrdiff_t>(rowValues));
    };
    for (int row = 0; row < 4; ++row) EXPECT_EQ(classOne(plain, row), classOne(more, row)) << row;
    // Row 4 is the first one beyond the four that the plain build has.
    EXPECT_NE(classOne(more, 4), classOne(more, 0)) << "the extra samples are new ones";
}

// A class's own mouse share replaces the settings' one for its samples alone (the kana's, when
// the build gives them a share of their own).
TEST(FeatureCollector, AClassOwnMouseShareReplacesTheSettingsOne) {
    const StrokeSet model = HookedModel();
    ProgressBar quiet(false);
    SynthesisSettings none{12, 7, SampleKind::Training, 0.3, 0.0, {}};
    SynthesisSettings all = none;
    all.mouseShare = 1.0;
    ClassModel own{model, 0x82A0, 1, {}};
    // Copied before own gets its share below, so kept goes on using the settings' share in all
    // three builds.
    ClassModel kept = own;
    kept.key = 0x8341;
    // Gathers the feature rows of one label in their stored order, so comparing two results checks
    // both the number of rows and their values.
    const auto rows = [](const CollectedFeatures& f, int label) {
        std::vector<std::vector<std::int16_t>> out;
        const std::size_t width = static_cast<std::size_t>(f.primary.dimension);
        for (std::size_t r = 0; r < f.primary.labels.size(); ++r)
            if (f.primary.labels[r] == label)
                out.emplace_back(f.primary.values.begin() + static_cast<std::ptrdiff_t>(r * width),
                                 f.primary.values.begin() + static_cast<std::ptrdiff_t>((r + 1) * width));
        return out;
    };
    const CollectedFeatures plain = CollectFeatures({own, kept}, none, 1, quiet);
    const CollectedFeatures mouse = CollectFeatures({own, kept}, all, 1, quiet);
    // An explicit 0.0 counts as a share of its own and must override the settings' 1.0, unlike a
    // share left unset.
    own.mouseShare = 0.0;
    const CollectedFeatures kanaWithout = CollectFeatures({own, kept}, all, 1, quiet);
    // Makes sure that the comparisons below do not pass on empty lists.
    ASSERT_EQ(rows(plain, 0).size(), 12u);
    EXPECT_NE(rows(plain, 0), rows(mouse, 0)) << "the settings' share draws mouse ink";
    EXPECT_EQ(rows(kanaWithout, 0), rows(plain, 0)) << "the class's share of 0 keeps its samples as without mouse ink";
    EXPECT_EQ(rows(kanaWithout, 1), rows(mouse, 1)) << "the other class keeps the settings' share";
}

}  // namespace
}  // namespace velmora::modelbuilder
