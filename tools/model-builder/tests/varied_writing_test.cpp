#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "DeterministicRandom.h"
#include "HookedModel.h"
#include "SamplePoints.h"
#include "SampleSynthesizer.h"
#include "StrokeGeometry.h"
#include "VariedWriting.h"

namespace velmora::modelbuilder {
namespace {

using testing::HookedModel;
using testing::PointsOf;

double Distance(PointF a, PointF b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Largest distance of any point of `line` from the nearest point of `reference`.
double FarthestFrom(const Polyline& line, const Polyline& reference) {
    const Polyline dense = ResampleByLength(reference, 0.25);
    double worst = 0;
    for (const auto& p : line) {
        double nearest = 1e9;
        for (const auto& q : dense) nearest = std::min(nearest, Distance(p, q));
        worst = std::max(worst, nearest);
    }
    return worst;
}

// Two strokes of an L: a bar and, 10 units below its end, a stroke that goes down and turns right.
StrokeSet CornerModel() { return {{{20, 20}, {60, 20}}, {{60, 30}, {60, 80}, {95, 80}}}; }

TEST(VariedWriting, StrengthZeroKeepsEveryStrokeWhereItWas) {
    DeterministicRandom random(1);
    const StrokeSet model = HookedModel();
    const StrokeSet out = VaryStrokes(model, TrainingVariation(0), random);
    ASSERT_EQ(out.size(), model.size());
    for (std::size_t s = 0; s < model.size(); ++s) {
        EXPECT_LT(FarthestFrom(out[s], model[s]), 0.25);  // resampled: corners cut a little
        EXPECT_NEAR(PolylineLength(out[s]), PolylineLength(model[s]), 1.0);
    }
}

TEST(VariedWriting, EachHabitChangesTheStrokesAsAWriterWould) {
    const StrokeSet corner = CornerModel();
    struct Case {
        const char* name;
        VariationSettings settings;
        std::size_t strokes;  // stroke count of the result
    };
    VariationSettings join;
    join.joinChance = 1.0;
    join.maxJoinGap = 20;
    VariationSettings farJoin = join;
    farJoin.maxJoinGap = 5;  // the gap of 10 is too long to be joined
    VariationSettings cornerBreak;
    cornerBreak.cornerBreakChance = 1.0;
    const Case cases[] = {{"joined", join, 1}, {"gap too long", farJoin, 2}, {"broken at the corner", cornerBreak, 3}};
    for (const Case& c : cases) {
        DeterministicRandom random(4);
        const StrokeSet out = VaryStrokes(corner, c.settings, random);
        ASSERT_EQ(out.size(), c.strokes) << c.name;
        double drift = 0;
        for (const auto& line : out)
            drift = std::max(drift, std::min(FarthestFrom(line, corner[0]), FarthestFrom(line, corner[1])));
        if (c.strokes == 1) {
            // One pen-down path: from the bar's start through the join to the L's end.
            EXPECT_LT(Distance(out[0].front(), {20, 20}), 1e-6) << c.name;
            EXPECT_LT(Distance(out[0].back(), {95, 80}), 1e-6) << c.name;
            EXPECT_GT(PolylineLength(out[0]), 40 + 10 + 50 + 35 - 1) << c.name;
        } else {
            EXPECT_LT(drift, 0.25) << c.name << ": nothing but breaks or joins";
        }
        if (c.strokes == 3) {
            EXPECT_LT(Distance(out[1].back(), {60, 80}), 4.0) << "the pen lifts at the corner";
            EXPECT_LT(Distance(out[2].back(), {95, 80}), 1e-6);
        }
    }
}

TEST(VariedWriting, AddedFlickTurnsBackAtTheStrokeEnd) {
    VariationSettings settings;
    settings.hookAddChance = 1.0;
    settings.hookLength = 0.15;
    const Polyline bar{{20, 50}, {90, 50}};
    int flicked = 0;
    for (int seed = 0; seed < 10; ++seed) {
        DeterministicRandom random(seed);
        const StrokeSet out = VaryStrokes({bar}, settings, random);
        ASSERT_EQ(out.size(), 1u);
        const Polyline uniform = ResampleByLength(out[0], 1.0);
        if (HookStart(uniform) < 1.0) ++flicked;
        EXPECT_GT(PolylineLength(out[0]), 70 + 1.5);
        EXPECT_LT(PolylineLength(out[0]), 70 + 5 + 12 + 1);  // entry tick and flick at most
    }
    EXPECT_EQ(flicked, 10);
}

TEST(VariedWriting, DriftAndTremorStayWithinTheStrokesWidth) {
    VariationSettings settings;
    settings.wander = 1.5;
    settings.tremor = 1.0;
    settings.sBend = 0.04;
    const StrokeSet model = HookedModel();
    double largest = 0;
    for (int seed = 0; seed < 30; ++seed) {
        DeterministicRandom random(seed);
        const StrokeSet out = VaryStrokes(model, settings, random);
        ASSERT_EQ(out.size(), model.size());
        for (std::size_t s = 0; s < model.size(); ++s) largest = std::max(largest, FarthestFrom(out[s], model[s]));
    }
    // wander: 2.5 deviations of two waves (1.5 and 0.9); tremor 1; S-bend 2.5 x 0.04 of an 80-unit stroke.
    EXPECT_LT(largest, 2.5 * 1.5 * 1.6 + 1.0 + 2.5 * 0.04 * 80 + 0.5);
    EXPECT_GT(largest, 1.0) << "the path moves visibly";
}

TEST(VariedWriting, OnlyTrainingSamplesTakeItAndTheCleanFirstStaysClean) {
    SynthesisSettings plain{20, 11, SampleKind::Training, 0.3, 0.0, {}};
    SynthesisSettings varied = plain;
    varied.variety.variedShare = 1.0;
    const auto a = PointsOf(SynthesizeSamples(CornerModel(), 0x82A0, plain));
    const auto b = PointsOf(SynthesizeSamples(CornerModel(), 0x82A0, varied));
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a.front(), b.front()) << "the first sample is the clean model";
    int differ = 0;
    for (std::size_t i = 1; i < a.size(); ++i) differ += a[i] != b[i];
    EXPECT_EQ(differ, static_cast<int>(a.size()) - 1);

    // The test generator ignores it: its samples are those it has always made.
    plain.kind = varied.kind = SampleKind::Test;
    EXPECT_EQ(PointsOf(SynthesizeSamples(CornerModel(), 0x82A0, plain)),
              PointsOf(SynthesizeSamples(CornerModel(), 0x82A0, varied)));
}

}  // namespace
}  // namespace velmora::modelbuilder
