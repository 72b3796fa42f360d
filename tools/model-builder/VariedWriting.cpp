#include "VariedWriting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::modelbuilder {

namespace {

constexpr double kPi = std::numbers::pi;

double Distance(PointF a, PointF b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The unit normal of the line at point i, from its neighbours.
PointF NormalAt(const Polyline& line, std::size_t i) {
    const PointF a = line[i == 0 ? 0 : i - 1], b = line[std::min(i + 1, line.size() - 1)];
    const double d = Distance(a, b);
    if (d <= 0) return {0, 0};
    return {-(b.y - a.y) / d, (b.x - a.x) / d};
}

// Moves every point of the line sideways by offset(t, s): t the arc-length fraction, s the arc
// length walked. The ends move too, so a drifting path also drifts at its tips.
template <typename Offset>
Polyline OffsetSideways(const Polyline& line, Offset offset) {
    const double length = PolylineLength(line);
    if (line.size() < 3 || length <= 0) return line;
    Polyline out = line;
    double walked = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0) walked += Distance(line[i - 1], line[i]);
        const PointF n = NormalAt(line, i);
        const double by = offset(walked / length, walked);
        out[i] = {line[i].x + n.x * by, line[i].y + n.y * by};
    }
    return out;
}

// The interior point of sharpest turn (arc fraction 0.15 to 0.85), with the size of the turn.
struct Corner {
    std::size_t at = 0;
    double turn = 0;
};
Corner SharpestTurn(const Polyline& uniform) {
    Corner best;
    const std::size_t n = uniform.size(), span = 3;
    if (n < 2 * span + 4) return best;
    for (std::size_t i = std::max(span, n * 15 / 100); i + span < n && i <= n * 85 / 100; ++i) {
        const double turn =
            TurnBetween(Direction(uniform[i - span], uniform[i]), Direction(uniform[i], uniform[i + span]));
        if (turn > best.turn) best = {i, turn};
    }
    return best;
}

// A short flick leaving the end of the line, turned sharply back from its last direction to a
// random side, curving a little on its way.
Polyline AddFlick(Polyline line, double length, DeterministicRandom& random) {
    if (line.size() < 3 || length <= 0) return line;
    const PointF tip = line.back(), before = line[line.size() - 3];
    const double side = random.Chance(0.5) ? 1.0 : -1.0;
    double heading = Direction(before, tip) + side * random.Uniform(0.55, 0.85) * kPi;
    const double curl = side * random.Uniform(0.0, 0.5) * kPi / std::max(1.0, length);
    PointF p = tip;
    for (double walked = 1.0; walked <= length; walked += 1.0) {
        p = {p.x + std::cos(heading), p.y + std::sin(heading)};
        heading += curl;
        line.push_back(p);
    }
    return line;
}

// A short entry tick before the start: the pen lands a little off and slides into the stroke.
Polyline AddEntryTick(const Polyline& line, double length, DeterministicRandom& random) {
    if (line.size() < 3 || length <= 0) return line;
    const PointF start = line.front(), next = line[2];
    const double heading = Direction(next, start) + (random.Chance(0.5) ? 1.0 : -1.0) * random.Uniform(0.5, 1.0) * kPi;
    Polyline out;
    for (double back = length; back >= 1.0; back -= 1.0)
        out.push_back({start.x + std::cos(heading) * back, start.y + std::sin(heading) * back});
    out.insert(out.end(), line.begin(), line.end());
    return out;
}

// The pen moving from the end of one stroke to the start of the next without lifting: a gently
// bowed connecting line.
void AppendJoin(Polyline& line, const Polyline& next, DeterministicRandom& random) {
    const PointF a = line.back(), b = next.front();
    const double gap = Distance(a, b);
    const double bow = random.Normal() * 0.15 * gap;
    const PointF n = gap > 0 ? PointF{-(b.y - a.y) / gap, (b.x - a.x) / gap} : PointF{0, 0};
    const int steps = std::max(1, static_cast<int>(gap));
    for (int k = 1; k < steps; ++k) {
        const double t = double(k) / steps, by = bow * std::sin(kPi * t);
        line.push_back({a.x + (b.x - a.x) * t + n.x * by, a.y + (b.y - a.y) * t + n.y * by});
    }
    line.insert(line.end(), next.begin(), next.end());
}

// The stroke's own shape: bends, hooks and tails, drift and tremor.
Polyline VaryStroke(const Polyline& stroke, const VariationSettings& s, DeterministicRandom& random) {
    Polyline line = ResampleByLength(stroke, 1.0);
    if (line.size() < 3) return line;
    const double length = PolylineLength(line);
    if (s.hookAddChance > 0 && HookStart(line) >= 1.0 && random.Chance(s.hookAddChance)) {
        line =
            AddFlick(line, std::clamp(random.Uniform(0.04, std::max(0.05, s.hookLength)) * length, 2.0, 12.0), random);
    }
    if (s.hookAddChance > 0 && random.Chance(s.hookAddChance * 0.4))
        line = AddEntryTick(line, random.Uniform(1.5, 5.0), random);
    if (s.sBend > 0 && random.Chance(0.5)) {
        const double height = random.TruncatedNormal(s.sBend) * length;
        line = OffsetSideways(line, [&](double t, double) { return height * std::sin(2 * kPi * t); });
    }
    if (s.wander > 0) {
        const double a1 = random.TruncatedNormal(s.wander), a2 = random.TruncatedNormal(s.wander) * 0.6;
        const double f1 = random.Uniform(0.5, 1.5), f2 = random.Uniform(1.5, 3.0);
        const double p1 = random.Uniform(0, 2 * kPi), p2 = random.Uniform(0, 2 * kPi);
        line = OffsetSideways(line, [&](double t, double) {
            return a1 * std::sin(2 * kPi * f1 * t + p1) + a2 * std::sin(2 * kPi * f2 * t + p2);
        });
    }
    if (s.tremor > 0 && random.Chance(0.4)) {
        const double amplitude = random.Uniform(0.2, 1.0) * s.tremor, wavelength = random.Uniform(3.0, 8.0);
        const double phase = random.Uniform(0, 2 * kPi);
        line = OffsetSideways(
            line, [&](double, double walked) { return amplitude * std::sin(2 * kPi * walked / wavelength + phase); });
    }
    return line;
}

struct Piece {
    Polyline line;
    bool continuesBreak = false;  // the second part of a broken stroke
};

// Breaks at the sharpest corner or somewhere in the run, each piece kept in writing order.
void BreakStroke(const Polyline& line, const VariationSettings& s, DeterministicRandom& random,
                 std::vector<Piece>& out) {
    const Corner corner = SharpestTurn(line);
    if (corner.turn > kPi / 3 && random.Chance(s.cornerBreakChance)) {
        const double at = double(corner.at) / double(line.size() - 1);
        out.push_back({CutPolyline(line, 0.0, at)});
        out.push_back({CutPolyline(line, std::min(0.95, at + random.Uniform(0.0, 0.04)), 1.0), true});
        return;
    }
    if (PolylineLength(line) > 25 && random.Chance(s.breakChance)) {
        const double at = random.Uniform(0.25, 0.75), gap = random.Uniform(0.02, 0.1);
        out.push_back({CutPolyline(line, 0.0, at)});
        out.push_back({CutPolyline(line, at + gap, 1.0), true});
        return;
    }
    out.push_back({line});
}

// The points of the uniform line that stay when no point lies farther than `tolerance` from the
// runs between them (Douglas-Peucker).
void KeepCorners(const Polyline& line, std::size_t first, std::size_t last, double tolerance,
                 std::vector<bool>& kept) {
    if (last <= first + 1) return;
    const PointF a = line[first], b = line[last];
    const double length = Distance(a, b);
    double farthest = 0;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = length > 0 ? std::fabs((b.x - a.x) * (a.y - line[i].y) - (a.x - line[i].x) * (b.y - a.y)) / length
                                    : Distance(a, line[i]);
        if (d > farthest) {
            farthest = d;
            at = i;
        }
    }
    if (farthest <= tolerance) return;
    kept[at] = true;
    KeepCorners(line, first, at, tolerance, kept);
    KeepCorners(line, at, last, tolerance, kept);
}

PointF Beyond(PointF from, PointF tip, double by) {
    const double d = Distance(from, tip);
    if (d <= 0) return tip;
    return {tip.x + (tip.x - from.x) / d * by, tip.y + (tip.y - from.y) / d * by};
}

// Straight runs between the corners that stay; at a corner that turns by more than 30 degrees
// the pointer may run past before it heads for the next corner.
Polyline StraightRuns(const Polyline& line, const MouseInkSettings& s, DeterministicRandom& random) {
    std::vector<bool> kept(line.size(), false);
    kept.front() = kept.back() = true;
    KeepCorners(line, 0, line.size() - 1, random.Uniform(0.4, 1.0) * s.tolerance, kept);
    Polyline corners;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (kept[i]) corners.push_back(line[i]);
    Polyline out{corners.front()};
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const double turn = TurnBetween(Direction(corners[i - 1], corners[i]), Direction(corners[i], corners[i + 1]));
        if (turn > kPi / 6 && random.Chance(s.overshootChance)) {
            out.push_back(Beyond(corners[i - 1], corners[i], random.Uniform(0.3, 1.0) * s.overshootLength));
            continue;
        }
        out.push_back(corners[i]);
    }
    out.push_back(corners.back());
    return ResampleByLength(out, 1.0);
}

Polyline MouseStroke(const Polyline& stroke, const MouseInkSettings& s, DeterministicRandom& random) {
    Polyline line = ResampleByLength(stroke, 1.0);
    if (line.size() < 3) return line;
    const double length = PolylineLength(line);
    const double hook = HookStart(line);
    if (hook < 1.0 && random.Chance(s.hookCutChance)) {
        line = CutPolyline(line, 0.0, hook + (1.0 - hook) * random.Uniform(0.0, 0.6));
    } else if (hook >= 1.0 && s.hookAddChance > 0 && random.Chance(s.hookAddChance)) {
        line =
            AddFlick(line, std::clamp(random.Uniform(0.04, std::max(0.05, s.hookLength)) * length, 2.0, 10.0), random);
    }
    if (line.size() >= 3 && random.Chance(s.straightenChance)) line = StraightRuns(line, s, random);
    if (line.size() >= 3 && random.Chance(s.overshootChance)) {
        const double by = random.Uniform(0.3, 1.0) * s.overshootLength;
        line.push_back(Beyond(line[line.size() - 3], line.back(), by));
        line = ResampleByLength(line, 1.0);
    }
    return line;
}

}  // namespace

MouseInkSettings TrainingMouseInk(double strength) {
    const double k = std::clamp(strength, 0.0, 1.5);
    MouseInkSettings s;
    s.straightenChance = std::min(1.0, 0.7 * k);
    s.tolerance = 3.0 * k;
    s.overshootChance = 0.3 * k;
    s.overshootLength = 3.0 * k;
    s.hookCutChance = 0.4 * k;
    s.hookAddChance = 0.15 * k;
    s.hookLength = 0.1 * k;
    s.speedSpread = 0.5 * k;
    return s;
}

// A mouse hand over the task's model: most curves in runs of a few units, an overshoot at one
// corner or end in three, half the hooks short.
MouseInkSettings TestMouseInk() {
    MouseInkSettings s;
    s.straightenChance = 0.8;
    s.tolerance = 2.5;
    s.overshootChance = 0.35;
    s.overshootLength = 3.5;
    s.hookCutChance = 0.5;
    s.hookAddChance = 0.1;
    s.hookLength = 0.08;
    s.speedSpread = 0.6;
    return s;
}

StrokeSet MouseStrokes(const StrokeSet& strokes, const MouseInkSettings& settings, DeterministicRandom& random) {
    StrokeSet out;
    out.reserve(strokes.size());
    for (const auto& stroke : strokes) {
        if (stroke.empty()) continue;
        out.push_back(MouseStroke(stroke, settings, random));
    }
    return out;
}

VariationSettings TrainingVariation(double strength) {
    const double k = std::clamp(strength, 0.0, 1.5);
    VariationSettings s;
    s.joinChance = 0.15 * k;
    s.maxJoinGap = 45.0;
    s.cornerBreakChance = 0.2 * k;
    s.breakChance = 0.12 * k;
    s.hookAddChance = 0.15 * k;
    s.hookLength = 0.12 * k;
    s.sBend = 0.04 * k;
    s.wander = 1.5 * k;
    s.tremor = 1.0 * k;
    return s;
}

StrokeSet VaryStrokes(const StrokeSet& strokes, const VariationSettings& settings, DeterministicRandom& random) {
    StrokeSet shaped;
    shaped.reserve(strokes.size());
    for (const auto& stroke : strokes) {
        if (stroke.empty()) continue;
        shaped.push_back(VaryStroke(stroke, settings, random));
    }

    std::vector<Piece> broken;
    broken.reserve(shaped.size() + 2);
    for (const auto& line : shaped) BreakStroke(line, settings, random, broken);

    // Strokes are joined to the one before, never a broken stroke's parts back together.
    StrokeSet out;
    out.reserve(broken.size());
    for (auto& piece : broken) {
        Polyline& line = piece.line;
        if (!out.empty() && !piece.continuesBreak && settings.joinChance > 0 && out.back().size() > 1 &&
            line.size() > 1 && Distance(out.back().back(), line.front()) <= settings.maxJoinGap &&
            random.Chance(settings.joinChance)) {
            AppendJoin(out.back(), line, random);
            continue;
        }
        out.push_back(std::move(line));
    }
    return out;
}

PenSettings VariedPen() {
    PenSettings pen;
    pen.minFill = 0.7;
    pen.minSpacing = 0.01;
    pen.maxSpacing = 0.08;
    pen.maxShake = 0.012;
    pen.maxOffset = 0.08;
    return pen;
}

}  // namespace velmora::modelbuilder
