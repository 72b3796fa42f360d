/*
 * Rebuilds what a mouse would have captured for a pen character on the square writing area, then
 * derives from it the points and the box sent for recognition. The list of strokes comes either
 * from a route that fills in points along each path or from one that only scales. Thinning the
 * strokes and finding the covering box both start from such a list, so a caller should pass the
 * same one to both.
 */
#include "TracingCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora::report {

modules::StrokePoints AsCaptured(const std::vector<modelbuilder::PenPoint>& stroke, int boxSize) {
    modules::StrokePoints captured;
    // The cast keeps the division from dropping its fraction, and a box size of zero counts as one
    // instead of dividing by zero. A box of 360 doubles each coordinate.
    const double scale = static_cast<double>(kWritingArea) / std::max(1, boxSize);
    for (std::size_t i = 0; i < stroke.size(); ++i) {
        const double x = stroke[i].x * scale, y = stroke[i].y * scale;
        if (i > 0) {
            const double px = stroke[i - 1].x * scale, py = stroke[i - 1].y * scale;
            // Rounding down keeps the gaps at kMouseStep or more before the points are rounded to
            // pixels: a 10-pixel segment gives 2 steps, so one point is added halfway. Below 8
            // pixels, or for a repeated point, nothing is added.
            const int steps = static_cast<int>(std::hypot(x - px, y - py) / kMouseStep);
            for (int k = 1; k < steps; ++k) {
                const double f = static_cast<double>(k) / steps;
                captured.push_back({static_cast<std::int32_t>(std::lround(px + f * (x - px))),
                                    static_cast<std::int32_t>(std::lround(py + f * (y - py)))});
            }
        }
        captured.push_back({static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))});
    }
    return captured;
}

modules::StrokeList CapturedStrokes(const modelbuilder::PenCharacter& pen) {
    modules::StrokeList captured;
    for (const auto& stroke : pen.strokes) captured.push_back(AsCaptured(stroke, pen.boxSize));
    return captured;
}

modules::StrokeList RecordedStrokes(const modelbuilder::PenCharacter& pen) {
    modules::StrokeList recorded;
    const double scale = static_cast<double>(kWritingArea) / std::max(1, pen.boxSize);
    for (const auto& stroke : pen.strokes) {
        // An empty stroke stays in the list as an empty entry, so indexes match the pen's strokes.
        recorded.emplace_back();
        for (const auto& p : stroke)
            recorded.back().push_back({static_cast<std::int32_t>(std::lround(p.x * scale)),
                                       static_cast<std::int32_t>(std::lround(p.y * scale))});
    }
    return recorded;
}

std::vector<std::vector<modules::InkPoint>> SentStrokes(const modules::StrokeList& captured) {
    std::vector<std::vector<modules::InkPoint>> sent;
    for (const auto& stroke : captured) {
        sent.emplace_back();
        modules::SampleStroke(stroke, sent.back());
    }
    return sent;
}

std::vector<std::vector<modules::InkPoint>> SentStrokes(const modelbuilder::PenCharacter& pen) {
    return SentStrokes(CapturedStrokes(pen));
}

modules::WritingBox SentWritingBox(const modules::StrokeList& captured) {
    return modules::WritingBoxCovering(modules::WritingArea{kWritingArea, kWritingArea}, captured);
}

}  // namespace velmora::report
