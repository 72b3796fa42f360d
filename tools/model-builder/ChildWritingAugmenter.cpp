/*
 * Takes clean strokes through two stages: AugmentStroke distorts each stroke on its own, then
 * AugmentStrokes may break it in two and finally bends, squeezes, shears and turns all strokes
 * together. The settings give the size or chance of each distortion; with all of them zero the
 * strokes come out resampled but otherwise in place. The random draws come from the one generator
 * the caller passes in, so adding, removing or reordering a draw changes everything drawn after
 * it.
 */
#include "ChildWritingAugmenter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::modelbuilder {

namespace {

constexpr double kModelBox = 109.0;

// Turn and scaling are folded into one matrix, so the centre stays fixed and distances from it
// grow by the scale: with angle 0 and scale 2, a point 3 units away ends 6 away.
PointF Rotate(PointF p, PointF centre, double angle, double scale) {
    const double c = std::cos(angle) * scale, s = std::sin(angle) * scale;
    const double u = p.x - centre.x, v = p.y - centre.y;
    return {centre.x + c * u - s * v, centre.y + s * u + c * v};
}

Polyline ExtendEnds(Polyline line, double atStart, double atEnd) {
    if (line.size() < 2) return line;
    const auto extend = [](PointF from, PointF tip, double by) {
        const double d = std::hypot(tip.x - from.x, tip.y - from.y);
        // Two coincident points give no direction, so the tip stays where it is instead of being
        // divided by zero.
        if (d <= 0) return tip;
        return PointF{tip.x + (tip.x - from.x) / d * by, tip.y + (tip.y - from.y) / d * by};
    };
    // Measured before either end moves, so both fractions refer to the same length: 0.1 of a
    // 40-unit stroke adds 4 units.
    const double length = PolylineLength(line);
    line.front() = extend(line[1], line.front(), atStart * length);
    line.back() = extend(line[line.size() - 2], line.back(), atEnd * length);
    return line;
}

// Bows the stroke sideways: the offset grows as sin(pi t) along the arc length t.
Polyline Bend(const Polyline& line, double height) {
    const double length = PolylineLength(line);
    if (line.size() < 2 || length <= 0) return line;
    const double angle = Direction(line.front(), line.back());
    const double nx = -std::sin(angle), ny = std::cos(angle);
    Polyline out = line;
    double walked = 0;
    // The first point is skipped because its offset is zero. Arc length is taken from the
    // untouched line, not from the bent copy, so the last point reaches sin(pi) and stays in place
    // too.
    for (std::size_t i = 1; i < line.size(); ++i) {
        walked += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
        const double offset = height * std::sin(std::numbers::pi * walked / length);
        out[i].x += nx * offset;
        out[i].y += ny * offset;
    }
    return out;
}

// A sum of Gaussian bumps. Each weight is measured from the original point, not the partly moved
// one, so the order of the bumps does not matter. At one radius from its centre a bump still gives
// exp(-0.5), about 0.61 of its shift.
struct ElasticWarp {
    struct Bump {
        PointF centre;
        PointF shift;
        double radius;
    };
    std::vector<Bump> bumps;

    PointF Apply(PointF p) const {
        PointF q = p;
        for (const auto& b : bumps) {
            const double dx = p.x - b.centre.x, dy = p.y - b.centre.y;
            const double w = std::exp(-(dx * dx + dy * dy) / (2 * b.radius * b.radius));
            q.x += b.shift.x * w;
            q.y += b.shift.y * w;
        }
        return q;
    }
};

Polyline AugmentStroke(const Polyline& stroke, const AugmentationSettings& s, DeterministicRandom& random) {
    // Bend moves only points between the ends, so a straight stroke needs intermediate points
    // before it can bow.
    Polyline line = ResampleByLength(stroke, 1.0);
    // A dot has no direction or length to turn, trim or bend; it is only shifted.
    if (line.size() < 2) {
        const PointF shift{random.TruncatedNormal(s.strokeShift), random.TruncatedNormal(s.strokeShift)};
        for (auto& p : line) p = {p.x + shift.x, p.y + shift.y};
        return line;
    }
    // The hook goes before trimming, while the stroke's end is still intact. A start of 1.0 counts
    // as no hook, and then no chance is drawn.
    if (s.hookDropChance > 0) {
        const double hook = HookStart(line);
        if (hook < 1.0 && random.Chance(s.hookDropChance)) line = CutPolyline(line, 0.0, hook);
    }
    // Each end loses at most trimEnds; at training strength 2 that is 0.3, so at least about 0.4
    // of the stroke is left.
    const double trimStart = random.Uniform(0, s.trimEnds), trimEnd = random.Uniform(0, s.trimEnds);
    if (trimStart + trimEnd > 0) line = CutPolyline(line, trimStart, 1.0 - trimEnd);
    if (s.extendEnds > 0 && random.Chance(0.3)) {
        line = ExtendEnds(line, random.Uniform(0, s.extendEnds), random.Uniform(0, s.extendEnds));
    }
    if (s.bend > 0) line = Bend(line, random.TruncatedNormal(s.bend) * PolylineLength(line));
    const PointF centre = PolylineCentre(line);
    const double angle = random.TruncatedNormal(s.strokeRotation);
    // The floor keeps a stroke from collapsing or turning inside out. Training strength 2 just
    // reaches it: a deviation of 0.24 cut at 2.5 deviations gives 1 - 0.6 = 0.4.
    const double scale = std::max(0.4, 1.0 + random.TruncatedNormal(s.strokeScale));
    const PointF shift{random.TruncatedNormal(s.strokeShift), random.TruncatedNormal(s.strokeShift)};
    for (auto& p : line) {
        p = Rotate(p, centre, angle, scale);
        p.x += shift.x;
        p.y += shift.y;
    }
    return line;
}

}  // namespace

AugmentationSettings TrainingAugmentation(double strength) {
    const double k = std::clamp(strength, 0.0, 2.0);
    AugmentationSettings s;
    s.strokeShift = 4.0 * k;
    s.strokeRotation = 0.12 * k;
    s.strokeScale = 0.12 * k;
    s.bend = 0.08 * k;
    s.trimEnds = 0.15 * k;
    s.extendEnds = 0.15 * k;
    // Reaches 1.0 at strength 2, where every hook that is found is dropped.
    s.hookDropChance = 0.5 * k;
    s.globalRotation = 0.08 * k;
    s.globalShear = 0.12 * k;
    s.aspect = 0.15 * k;
    s.elasticAmplitude = 3.0 * k;
    s.splitChance = 0.06 * k;
    return s;
}

// A child writing the character right, over or beside its model: each stroke stays near its
// place and keeps most of its length. Cutting a quarter off either end, or shifting a stroke by a
// tenth of the box, wrote another character (ぬ without its loop is め, ス with crossing strokes is
// ヌ, コ with its base run on is ユ) and shrank a large kana to its small form's size.
AugmentationSettings TestAugmentation() {
    AugmentationSettings s;
    s.strokeShift = 3.0;
    s.strokeRotation = 0.1;
    s.strokeScale = 0.1;
    s.bend = 0.06;
    s.trimEnds = 0.1;
    s.extendEnds = 0.1;
    s.hookDropChance = 0.6;
    s.globalRotation = 0.1;
    s.globalShear = 0.15;
    s.aspect = 0.2;
    s.elasticAmplitude = 5.0;
    s.splitChance = 0.15;
    return s;
}

// The result can hold more strokes than the input; the two parts of a broken stroke stay next to
// each other in writing order.
StrokeSet AugmentStrokes(const StrokeSet& strokes, const AugmentationSettings& settings, DeterministicRandom& random) {
    StrokeSet out;
    out.reserve(strokes.size() + 2);
    for (const auto& stroke : strokes) {
        Polyline line = AugmentStroke(stroke, settings, random);
        if (settings.splitChance > 0 && PolylineLength(line) > 30 && random.Chance(settings.splitChance)) {
            // Both are fractions of the stroke's length: at 0.5 with gap 0.1, a 40-unit stroke
            // leaves 0 to 20 and 24 to 40. The second part starts at 0.82 at the latest, so it is
            // never empty.
            const double at = random.Uniform(0.3, 0.7), gap = random.Uniform(0.04, 0.12);
            out.push_back(CutPolyline(line, 0.0, at));
            out.push_back(CutPolyline(line, at + gap, 1.0));
            continue;
        }
        out.push_back(std::move(line));
    }

    // Drawn once for the whole character, so strokes that lie close together are pushed the same
    // way.
    ElasticWarp warp;
    if (settings.elasticAmplitude > 0) {
        for (int i = 0; i < 4; ++i) {
            warp.bumps.push_back(
                {{random.Uniform(10, kModelBox - 10), random.Uniform(10, kModelBox - 10)},
                 {random.TruncatedNormal(settings.elasticAmplitude), random.TruncatedNormal(settings.elasticAmplitude)},
                 random.Uniform(20, 40)});
        }
    }
    const PointF centre{kModelBox / 2, kModelBox / 2};
    const double angle = random.TruncatedNormal(settings.globalRotation);
    const double shear = random.TruncatedNormal(settings.globalShear);
    // Width is multiplied and height divided by this, so halving the log gives the full ratio and
    // keeps the area. A draw of 0.2 gives 1.105, a ratio of about 1.22.
    const double stretch = std::exp(random.TruncatedNormal(settings.aspect) / 2);
    for (auto& line : out) {
        for (auto& p : line) {
            p = warp.Apply(p);
            PointF q{(p.x - centre.x) * stretch, (p.y - centre.y) / stretch};
            // Uses the height after the squeeze; a shear of 0.12 moves a point 50 units from the
            // centre in y by 6 in x.
            q.x += shear * q.y;
            p = Rotate({q.x + centre.x, q.y + centre.y}, centre, angle, 1.0);
        }
    }
    return out;
}

}  // namespace velmora::modelbuilder
