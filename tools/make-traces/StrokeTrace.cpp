/*
 * Turns each stroke's polyline into integer points and then into lines of text. MakeTraceStrokes
 * scales the vertices and hands them to Resample, which walks the arc length in floating point and
 * rounds only the finished points, so rounding errors do not add up along a stroke.
 */
#include "make-traces/StrokeTrace.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora::traces {
namespace {

struct Scaled {
    double x;
    double y;
};

TracePoint Round(Scaled p) {
    const auto clamp = [](double v) { return static_cast<int>(std::clamp(std::lround(v), 0L, long{kTraceSize})); };
    return {clamp(p.x), clamp(p.y)};
}

TraceStroke Resample(const std::vector<Scaled>& polyline, double spacing) {
    std::vector<double> along(polyline.size(), 0.0);  // arc length up to each vertex
    for (std::size_t i = 1; i < polyline.size(); ++i)
        along[i] = along[i - 1] + std::hypot(polyline[i].x - polyline[i - 1].x, polyline[i].y - polyline[i - 1].y);
    const double length = along.back();
    // The step count is rounded and the length divided evenly, so the real spacing differs a
    // little: length 100 at spacing 40 gives 3 steps of 33.3 and 4 points. A stroke of length zero
    // still gets one step.
    const long steps = std::max(1L, std::lround(length / spacing));
    TraceStroke points{Round(polyline.front())};
    // Targets only grow, so the segment index never has to move back.
    std::size_t segment = 1;
    for (long k = 1; k < steps; ++k) {
        const double target = length * static_cast<double>(k) / static_cast<double>(steps);
        while (segment + 1 < polyline.size() && along[segment] < target) ++segment;
        const double span = along[segment] - along[segment - 1];
        // Repeated vertices make a segment of length zero; t = 0 then avoids a division by zero.
        const double t = span > 0 ? (target - along[segment - 1]) / span : 0.0;
        const Scaled& a = polyline[segment - 1];
        const Scaled& b = polyline[segment];
        points.push_back(Round({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}));
    }
    points.push_back(Round(polyline.back()));
    return points;
}

}  // namespace

std::vector<TraceStroke> MakeTraceStrokes(const kanjivg::Character& character, double spacing) {
    const double scale = kTraceSize / kanjivg::kDesignSize;
    std::vector<TraceStroke> strokes;
    strokes.reserve(character.strokes.size());
    for (const auto& stroke : character.strokes) {
        std::vector<Scaled> polyline;
        polyline.reserve(stroke.points.size());
        for (const auto& p : stroke.points) polyline.push_back({p.x * scale, p.y * scale});
        // Resample reads the first and last vertex, so a stroke without points becomes two points
        // at 0, 0 and keeps its place in the count.
        if (polyline.empty()) polyline.push_back({0, 0});
        strokes.push_back(Resample(polyline, spacing));
    }
    return strokes;
}

platform::StringList TraceFileLines(const std::vector<TraceStroke>& strokes) {
    platform::StringList lines;
    lines.Add("\"画数\"");
    lines.Add(std::to_string(strokes.size()));
    lines.Add(std::to_string(kTraceSize));
    for (const auto& stroke : strokes) {
        lines.Add(std::to_string(stroke.size()));
        for (const auto& p : stroke) {
            lines.Add(std::to_string(p.x));
            lines.Add(std::to_string(p.y));
        }
    }
    return lines;
}

}  // namespace velmora::traces
