/*
 * Checks the resampling of pen strokes to the segmentation's step, first on hand-made strokes and
 * then as the synthesizer applies it to a share of its samples. The synthesizer tests build sets
 * that differ only in `segmentedShare` and compare them index by index, so they rely on a sample's
 * handwriting not depending on the share. Loops over training samples start at index 1, since the
 * first one stays raw whatever the share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "HookedModel.h"
#include "SampleSynthesizer.h"
#include "SegmentationResampling.h"

namespace velmora::modelbuilder {
namespace {

using testing::HookedModel;

std::vector<std::vector<PatternPoint>> StrokesOf(const Sample& sample) {
    std::vector<std::vector<PatternPoint>> out;
    for (const auto& stroke : sample.pattern.strokes) out.push_back(stroke.points);
    return out;
}

TEST(SegmentationResampling, PenPointsGetTheStepOfTheCharacterSize) {
    // Two strokes of size 250 and a raw spacing of 1: the step is 8.25, measured from the last
    // rounded point, so that the points come every 8 pixels; the ends are not kept.
    PenCharacter pen{300, {{}, {}}};
    for (int x = 0; x <= 250; ++x) pen.strokes[0].push_back({x, 10});
    for (int y = 0; y <= 250; ++y) pen.strokes[1].push_back({125, y});
    const PenCharacter out = ResampleAsSegmentation(pen);
    EXPECT_EQ(out.boxSize, 300);
    ASSERT_EQ(out.strokes.size(), 2u);
    // Multiples of 8 up to 250 run from 0 to 248, which is 31 steps and 32 points; the raw end at
    // 250 is dropped.
    ASSERT_EQ(out.strokes[0].size(), 32u);
    for (std::size_t i = 0; i < out.strokes[0].size(); ++i)
        EXPECT_EQ(out.strokes[0][i], (PenPoint{static_cast<std::int32_t>(8 * i), 10})) << i;
    ASSERT_EQ(out.strokes[1].size(), 32u);
    EXPECT_EQ(out.strokes[1].back(), (PenPoint{125, 248}));
}

TEST(SegmentationResampling, SparsePenPointsAreFilledInAndTapsDoubled) {
    PenCharacter pen{200, {{{0, 0}, {100, 0}}, {{0, 20}, {0, 120}}, {{50, 50}}}};  // size 100, step 3.3
    const PenCharacter out = ResampleAsSegmentation(pen);
    ASSERT_EQ(out.strokes.size(), 3u);
    EXPECT_EQ(out.strokes[0].size(), 31u);  // trunc(100 / 3.3) = 30 steps
    // Output points are whole pixels while the step is 3.3, so neighbours lie 3 or 4 apart.
    for (std::size_t i = 1; i < out.strokes[0].size(); ++i) {
        const int gap = out.strokes[0][i].x - out.strokes[0][i - 1].x;
        EXPECT_TRUE(gap == 3 || gap == 4) << i << ": " << gap;
    }
    // A tap has no length to step along; it comes back as the same point twice, not as a single
    // point.
    EXPECT_EQ(out.strokes[2], (std::vector<PenPoint>{{50, 50}, {50, 50}}));
}

// Fixes every setting but the share and the kind, so that a difference between two sets can come
// only from these.
SynthesisSettings Plain(double segmentedShare, SampleKind kind = SampleKind::Training) {
    SynthesisSettings settings{16, 77, kind, 0.0, 0.0, {}};
    settings.segmentedShare = segmentedShare;
    return settings;
}

TEST(SegmentationResampling, ShareOfSamplesTakesItAndTheRestStayAsTheyWere) {
    const auto raw = SynthesizeSamples(HookedModel(), 31, Plain(0));
    const auto all = SynthesizeSamples(HookedModel(), 31, Plain(1));
    const auto half = SynthesizeSamples(HookedModel(), 31, Plain(0.5));
    ASSERT_EQ(raw.size(), 16u);
    ASSERT_EQ(all.size(), raw.size());
    ASSERT_EQ(half.size(), raw.size());
    EXPECT_EQ(StrokesOf(all[0]), StrokesOf(raw[0])) << "the clean first sample stays raw";
    int resampled = 0, kept = 0;
    for (std::size_t i = 1; i < raw.size(); ++i) {
        EXPECT_NE(StrokesOf(all[i]), StrokesOf(raw[i])) << i;
        EXPECT_EQ(all[i].referenceSize, raw[i].referenceSize) << i << ": the writing box is kept";
        // Each sample of the mixed set is one of the two, never a third handwriting.
        const bool isResampled = StrokesOf(half[i]) == StrokesOf(all[i]);
        const bool isRaw = StrokesOf(half[i]) == StrokesOf(raw[i]);
        // Exactly one must hold: both false would be a third handwriting, both true would mean
        // that resampling changed nothing.
        EXPECT_NE(isResampled, isRaw) << i;
        resampled += isResampled;
        kept += isRaw;
    }
    // Of the 15 samples counted, a share of one half gives 7 or 8 of each kind on average; asking
    // for 3 leaves room for an uneven draw.
    EXPECT_GT(resampled, 2);
    EXPECT_GT(kept, 2);
}

// True when every point of every stroke lies one segmentation step from the one before it (give
// or take the rounding), the step taken from the larger extent of the two strokes.
bool EvenlyStepped(const Sample& sample) {
    int extent = 0;
    for (const auto& stroke : sample.pattern.strokes) {
        // The limits start inverted so that the first point sets all four. A stroke without points
        // gives a negative extent, which the maximum below ignores.
        int left = 1 << 30, right = -(1 << 30), top = 1 << 30, bottom = -(1 << 30);
        for (const auto& p : stroke.points) {
            left = std::min(left, int(p.x)), right = std::max(right, int(p.x));
            top = std::min(top, int(p.y)), bottom = std::max(bottom, int(p.y));
        }
        extent = std::max({extent, right - left, bottom - top});
    }
    // The same ratio as in the pen tests: an extent of 250 gives 8.25, one of 100 gives 3.3.
    const double step = extent * 8.25 / 250;
    for (const auto& stroke : sample.pattern.strokes) {
        for (std::size_t k = 1; k < stroke.points.size(); ++k) {
            const auto& a = stroke.points[k - 1];
            const auto& b = stroke.points[k];
            // Rounding moves each end by up to half a pixel per axis, so a distance can be off by
            // up to about 1.41.
            if (std::fabs(std::hypot(double(b.x - a.x), double(b.y - a.y)) - step) > 1.5) return false;
        }
    }
    return true;
}

TEST(SegmentationResampling, ResampledSamplesAreEvenlyStepped) {
    const auto resampled = SynthesizeSamples(HookedModel(), 5, Plain(1));
    const auto raw = SynthesizeSamples(HookedModel(), 5, Plain(0));
    int rawEven = 0;
    for (std::size_t i = 1; i < resampled.size(); ++i) {
        EXPECT_TRUE(EvenlyStepped(resampled[i])) << i;
        rawEven += EvenlyStepped(raw[i]);
    }
    // At least one of the raw samples after the first must fail the check; if all passed, it could
    // not tell resampled strokes from raw ones.
    EXPECT_LT(rawEven, static_cast<int>(raw.size()) - 1) << "raw pen spacing is not the segmentation's step";
}

TEST(SegmentationResampling, TestSamplesAreNeverResampled) {
    const auto raw = SynthesizeSamples(HookedModel(), 9, Plain(0, SampleKind::Test));
    // A share of 1 would change every training sample but the first; for the test kind all must
    // match, index 0 included.
    const auto asked = SynthesizeSamples(HookedModel(), 9, Plain(1, SampleKind::Test));
    ASSERT_EQ(raw.size(), asked.size());
    for (std::size_t i = 0; i < raw.size(); ++i) EXPECT_EQ(StrokesOf(asked[i]), StrokesOf(raw[i])) << i;
}

}  // namespace
}  // namespace velmora::modelbuilder
