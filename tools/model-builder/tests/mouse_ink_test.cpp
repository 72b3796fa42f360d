// Mouse ink: curves in straight runs joined at corners, overshoots, hooks cut short or added, and
// a pen that slows into its corners; in training only for the share asked, and in the test
// generator from random streams of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "DeterministicRandom.h"
#include "HookedModel.h"
#include "PenInputRenderer.h"
#include "SamplePoints.h"
#include "SampleSynthesizer.h"
#include "StrokeGeometry.h"
#include "VariedWriting.h"

namespace velmora::modelbuilder {
namespace {

using testing::HookedModel;
using testing::PointsOf;

double Distance(PointF a, PointF b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A half circle of radius 35 about (55, 55), drawn from left to right over the top.
Polyline Arc() {
    Polyline arc;
    for (int i = 0; i <= 180; ++i) {
        // The angle runs from pi down to 0, one degree a step, and y is subtracted because it
        // grows downwards. So i = 0 gives (20, 55), i = 90 the top at (55, 20) and i = 180 the end
        // at (90, 55).
        const double a = std::numbers::pi * (1.0 - i / 180.0);
        arc.push_back({55 + 35 * std::cos(a), 55 - 35 * std::sin(a)});
    }
    return arc;
}

double NearestTo(PointF p, const Polyline& line) {
    double nearest = 1e9;
    // Only sample points are compared, not the segments between them, so the result can be
    // slightly too large: by up to about 0.125 for a point lying on the line. The 0.1 added to the
    // tolerance below allows for this.
    for (const auto& q : ResampleByLength(line, 0.25)) nearest = std::min(nearest, Distance(p, q));
    return nearest;
}

// Points of the unit-spaced line where it turns by more than 2 degrees over two units.
int Bends(const Polyline& line) {
    const Polyline uniform = ResampleByLength(line, 1.0);
    int bends = 0;
    // Both directions need two points on their side, so a line of fewer than five points has no
    // bends. Writing i + 2 < size() also avoids an unsigned wrap on short lines. One sharp corner
    // counts at three or four neighbouring points, since each span of two units that crosses it
    // sees the turn.
    for (std::size_t i = 2; i + 2 < uniform.size(); ++i)
        bends += TurnBetween(Direction(uniform[i - 2], uniform[i]), Direction(uniform[i], uniform[i + 2])) >
                 2.0 * std::numbers::pi / 180.0;
    return bends;
}

TEST(MouseInk, StrengthZeroLeavesEveryStroke) {
    DeterministicRandom random(3);
    const StrokeSet model = HookedModel();
    // Only the number of strokes and their lengths are compared below, so the points themselves
    // may be spaced differently.
    const StrokeSet out = MouseStrokes(model, TrainingMouseInk(0), random);
    ASSERT_EQ(out.size(), model.size());
    for (std::size_t s = 0; s < model.size(); ++s)
        EXPECT_NEAR(PolylineLength(out[s]), PolylineLength(model[s]), 1.0);
}

TEST(MouseInk, ACurveBecomesStraightRunsNearIt) {
    MouseInkSettings settings;
    settings.straightenChance = 1.0;
    settings.tolerance = 3.0;
    const Polyline arc = Arc();
    // The arc turns about 3.3 degrees over two units: every point of it bends.
    ASSERT_GT(Bends(arc), 80);
    for (int seed = 0; seed < 10; ++seed) {
        DeterministicRandom random(seed);
        const StrokeSet out = MouseStrokes({arc}, settings, random);
        ASSERT_EQ(out.size(), 1u);
        // The limit counts bending points, not corners: at three or four a corner, 40 leaves room
        // for about ten corners, while the arc itself, about 110 units long, bends at more than
        // 80.
        EXPECT_LT(Bends(out[0]), 40) << seed << ": only the corners between the runs turn";
        double farthest = 0;
        for (const auto& p : out[0]) farthest = std::max(farthest, NearestTo(p, arc));
        EXPECT_LE(farthest, 3.0 + 0.1) << seed;
        EXPECT_LT(Distance(out[0].front(), arc.front()), 1e-6);
        EXPECT_LT(Distance(out[0].back(), arc.back()), 1e-6);
    }
}

TEST(MouseInk, TheEndOvershootsAlongTheLastRun) {
    MouseInkSettings settings;
    settings.overshootChance = 1.0;
    settings.overshootLength = 4.0;
    // The bar is level, so an overshoot along it changes x alone and y must stay at 50.
    const Polyline bar{{20, 50}, {90, 50}};
    for (int seed = 0; seed < 10; ++seed) {
        DeterministicRandom random(seed);
        const StrokeSet out = MouseStrokes({bar}, settings, random);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(out[0].back().y, 50.0, 1e-6);
        // The overshoot is between 0.3 and 1 times overshootLength: with 4, the end lies between x
        // = 91.2 and x = 94.
        EXPECT_GE(out[0].back().x, 90 + 0.3 * 4 - 1e-6) << seed;
        EXPECT_LE(out[0].back().x, 90 + 4 + 1e-6) << seed;
    }
}

TEST(MouseInk, AHookIsCutShortOrAnEndGetsOne) {
    const StrokeSet model = HookedModel();
    const Polyline hooked = ResampleByLength(model[1], 1.0);
    // This is the fraction of the stroke's length at which the hook begins; a value of 1 would
    // mean that there is no hook.
    const double hookStart = HookStart(hooked);
    ASSERT_LT(hookStart, 1.0);
    MouseInkSettings cut;
    cut.hookCutChance = 1.0;
    MouseInkSettings added;
    added.hookAddChance = 1.0;
    added.hookLength = 0.1;
    for (int seed = 0; seed < 10; ++seed) {
        DeterministicRandom random(seed);
        const StrokeSet shortened = MouseStrokes(model, cut, random);
        const double length = PolylineLength(hooked);
        // At least 0.4 of the hook must go. For a stroke of 80 with its hook starting at 0.9, the
        // hook is 8 long, so the result must be under 76.8 and, by the next check, at least 71.
        EXPECT_LT(PolylineLength(shortened[1]), length - 0.4 * (1 - hookStart) * length + 1e-6) << seed;
        EXPECT_GE(PolylineLength(shortened[1]), hookStart * length - 1.0) << seed << ": the run keeps its length";
        EXPECT_NEAR(PolylineLength(shortened[0]), 70, 1.0) << "the bar has no hook to cut";

        // This call goes on with the generator the cut has already used, so a change in the number
        // of draws there also changes the hook added here.
        const StrokeSet flicked = MouseStrokes({model[0]}, added, random);
        EXPECT_LT(HookStart(ResampleByLength(flicked[0], 1.0)), 1.0) << seed;
    }
}

TEST(MouseInk, ThePenSlowsIntoItsCornersAndKeepsEveryOtherDraw) {
    const StrokeSet corner = {{{20, 20}, {20, 90}, {90, 90}}};
    PenSettings even;
    even.minBox = even.maxBox = 400;
    // Equal minimum and maximum leave no choice of box or spacing, and there is no shake, so
    // speedSpread is the only setting in which the two pens differ.
    even.minSpacing = even.maxSpacing = 0.03;
    even.maxShake = 0;
    PenSettings mouse = even;
    mouse.speedSpread = 0.5;
    // Two generators with one seed give both renderings the same draws; sharing one would start
    // the second pen further along the stream.
    DeterministicRandom a(5), b(5);
    const PenCharacter evenPen = RenderPenInput(corner, even, a);
    const PenCharacter mousePen = RenderPenInput(corner, mouse, b);
    ASSERT_EQ(mousePen.strokes.size(), 1u);
    EXPECT_EQ(evenPen.boxSize, mousePen.boxSize);
    // The corner lies at (20, 90) of the model box: 400 * fill / 109 pixels a unit from its margin.
    const auto& points = mousePen.strokes[0];
    // These starting values make the last comparison fail if no point falls in one of the two
    // zones.
    double nearCorner = 1e9, elsewhere = 0;
    PointF cornerPixel{};
    {
        // The pen's own corner: the point farthest from the line between the ends.
        const auto& s = points.front();
        const auto& e = points.back();
        double farthest = -1;
        for (const auto& p : points) {
            // This is twice the area of the triangle made by the point and the two ends. The base
            // is the same for all points, so the largest area marks the farthest point without a
            // division. In model units the corner (20, 90) gives 4900, and (20, 55), halfway down,
            // gives 2450.
            const double d = std::fabs((e.x - s.x) * (s.y - p.y) - (s.x - p.x) * (e.y - s.y));
            if (d > farthest) {
                farthest = d;
                cornerPixel = {double(p.x), double(p.y)};
            }
        }
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double gap = std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
        const double fromCorner = Distance({double(points[i].x), double(points[i].y)}, cornerPixel);
        // Points between 6 and 40 pixels from the corner count for neither side, as the pen may
        // still be changing speed there.
        if (fromCorner < 6) nearCorner = std::min(nearCorner, gap);
        if (fromCorner > 40) elsewhere = std::max(elsewhere, gap);
    }
    EXPECT_LT(nearCorner * 3, elsewhere) << "points crowd where the pen turns";
    EXPECT_GT(points.size(), evenPen.strokes[0].size()) << "slow at the corner, so more points";
}

TEST(MouseInk, TrainingTakesItForItsShareOnlyAndTheTestGeneratorHasItsOwn) {
    const StrokeSet model = HookedModel();
    SynthesisSettings plain{40, 11, SampleKind::Training, 0.3, 0.0, {}};
    SynthesisSettings half = plain;
    half.mouseShare = 0.5;
    SynthesisSettings all = plain;
    all.mouseShare = 1.0;
    // The three sets share character and seed, so sample i of one can be compared with sample i of
    // the others.
    const auto a = PointsOf(SynthesizeSamples(model, 0x88EA, plain));
    const auto b = PointsOf(SynthesizeSamples(model, 0x88EA, half));
    const auto c = PointsOf(SynthesizeSamples(model, 0x88EA, all));
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), c.size());
    EXPECT_EQ(a.front(), c.front()) << "the first sample is the clean model";
    int halfDiffers = 0, allDiffer = 0;
    for (std::size_t i = 1; i < a.size(); ++i) {
        // A sample outside the share must match the plain one point for point. If mouse ink took
        // draws from the common stream, later samples would shift too and this count would pass
        // its upper limit.
        halfDiffers += a[i] != b[i];
        allDiffer += a[i] != c[i];
        if (b[i] != a[i]) {
            // This holds only while the share decides nothing but whether a sample takes the ink;
            // the ink's own draws must not depend on it.
            EXPECT_EQ(b[i], c[i]) << i << ": a sample that takes it is the same at either share";
        }
    }
    EXPECT_EQ(allDiffer, static_cast<int>(a.size()) - 1);
    // Samples are picked by chance, so the count may be 9 to 30, a range centred on 19.5.
    EXPECT_GT(halfDiffers, 8);
    EXPECT_LT(halfDiffers, 31);

    // The test samples stay as they were, and the mouse-ink test generator is its own.
    SynthesisSettings test = plain, testWithShare = all;
    // Only the kind changes, so the two settings still differ in mouseShare, 0 against 1, which
    // must have no effect on test samples.
    test.kind = testWithShare.kind = SampleKind::Test;
    EXPECT_EQ(PointsOf(SynthesizeSamples(model, 0x88EA, test)),
              PointsOf(SynthesizeSamples(model, 0x88EA, testWithShare)));
    const PenCharacter mouse = MouseTestPenInput(model, 0x88EA, 0, 11);
    EXPECT_EQ(mouse.boxSize, 720);
    // The same arguments must give the same strokes again, so no state may carry over between
    // calls; changing either of the last two arguments must give others.
    EXPECT_EQ(mouse.strokes, MouseTestPenInput(model, 0x88EA, 0, 11).strokes);
    EXPECT_NE(mouse.strokes, MouseTestPenInput(model, 0x88EA, 1, 11).strokes);
    EXPECT_NE(mouse.strokes, MouseTestPenInput(model, 0x88EA, 0, 12).strokes);
}

}  // namespace
}  // namespace velmora::modelbuilder
