/*
 * Geometry helpers for strokes held as lists of points: measuring, resampling, finding a late hook
 * and cutting out a part. Resampling and cutting share one method: they walk the segments with a
 * running arc length and interpolate where a wanted length falls inside a segment.
 */
#include "StrokeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::modelbuilder {

namespace {
double Distance(PointF a, PointF b) { return std::hypot(b.x - a.x, b.y - a.y); }
PointF Lerp(PointF a, PointF b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
}  // namespace

double PolylineLength(const Polyline& line) {
    double length = 0;
    for (std::size_t i = 1; i < line.size(); ++i) length += Distance(line[i - 1], line[i]);
    return length;
}

BoundsF StrokeBounds(const StrokeSet& strokes) {
    BoundsF bounds;
    bool first = true;
    for (const auto& line : strokes) {
        for (const auto& p : line) {
            // The first point seeds all four sides, so the default bounds don't stretch the box;
            // with no points those defaults are returned.
            if (first) {
                bounds = {p.x, p.y, p.x, p.y};
                first = false;
                continue;
            }
            bounds.left = std::min(bounds.left, p.x);
            bounds.right = std::max(bounds.right, p.x);
            bounds.top = std::min(bounds.top, p.y);
            bounds.bottom = std::max(bounds.bottom, p.y);
        }
    }
    return bounds;
}

// The mean of the points, not of the arc length, so densely sampled parts weigh more.
PointF PolylineCentre(const Polyline& line) {
    if (line.empty()) return {};
    double sx = 0, sy = 0;
    for (const auto& p : line) {
        sx += p.x;
        sy += p.y;
    }
    return {sx / line.size(), sy / line.size()};
}

Polyline ResampleByLength(const Polyline& line, double spacing) {
    if (line.empty()) return {};
    const double total = PolylineLength(line);
    if (line.size() == 1 || total <= 0 || spacing <= 0) return {line.front()};
    // Rounding to whole pieces keeps both end points and equal steps along the line, so the real
    // step differs a little from `spacing`: length 10 at spacing 3 gives 3 pieces of 3.33 and 4
    // points.
    const int pieces = std::max(1, static_cast<int>(std::lround(total / spacing)));
    const double step = total / pieces;
    Polyline out{line.front()};
    double walked = 0;  // arc length at the start of segment i
    std::size_t i = 1;
    for (int n = 1; n < pieces; ++n) {
        const double target = n * step;
        // Targets only rise, so `walked` and `i` carry over from one to the next and the line is
        // walked once.
        while (i < line.size() && walked + Distance(line[i - 1], line[i]) < target) {
            walked += Distance(line[i - 1], line[i]);
            ++i;
        }
        if (i >= line.size()) break;
        const double segment = Distance(line[i - 1], line[i]);
        out.push_back(Lerp(line[i - 1], line[i], segment > 0 ? (target - walked) / segment : 0));
    }
    out.push_back(line.back());
    return out;
}

double Direction(PointF a, PointF b) { return std::atan2(b.y - a.y, b.x - a.x); }

double TurnBetween(double a, double b) {
    // Differences beyond half a turn wrap round: directions 3.0 and -3.0 differ by 6.0, which
    // becomes about 0.28.
    double d = std::fabs(b - a);
    while (d > std::numbers::pi) d = std::fabs(d - 2 * std::numbers::pi);
    return d;
}

// Searches backwards through the last quarter for a turn above 80 degrees and returns its place as
// a share of the line, or 1.0 if there is none. With 20 points it tries indices 17 to 15, and a
// hit at 17 gives 17/19. The share is by index, so it matches arc length only for evenly spaced
// points.
double HookStart(const Polyline& uniform) {
    const int n = static_cast<int>(uniform.size());
    if (n < 8) return 1.0;
    const int span = 2;
    for (int i = n - 1 - span; i >= std::max(span, n * 3 / 4); --i) {
        const double in = Direction(uniform[i - span], uniform[i]);
        const double out = Direction(uniform[i], uniform[i + span]);
        if (TurnBetween(in, out) > 80.0 * std::numbers::pi / 180.0) return static_cast<double>(i) / (n - 1);
    }
    return 1.0;
}

Polyline CutPolyline(const Polyline& line, double from, double to) {
    const double total = PolylineLength(line);
    if (line.size() < 2 || total <= 0) return line;
    const double start = std::clamp(from, 0.0, 1.0) * total;
    const double end = std::clamp(to, 0.0, 1.0) * total;
    Polyline out;
    double walked = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double segment = Distance(line[i - 1], line[i]);
        const double a = walked, b = walked + segment;
        walked = b;
        if (b < start || a > end || segment <= 0) continue;
        // The first overlapping segment supplies the start point. Cutting 0.2 to 0.6 from points
        // at 0, 4 and 10 starts at 2, keeps 4, and ends at 6 inside the second segment.
        if (out.empty()) out.push_back(Lerp(line[i - 1], line[i], std::max(0.0, (start - a) / segment)));
        if (b <= end) {
            out.push_back(line[i]);
        } else {
            out.push_back(Lerp(line[i - 1], line[i], (end - a) / segment));
            break;
        }
    }
    if (out.empty()) out.push_back(line.front());
    return out;
}

}  // namespace velmora::modelbuilder
