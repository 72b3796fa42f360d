/*
 * Redraws the short strokes of a character as fast mouse flicks and thins them to the points that
 * are sent. WithSentFlicks picks the strokes by path length, resamples each at a random step, then
 * drops points.
 */
#include "FlickedMarks.h"

#include <cmath>

#include "StrokeGeometry.h"

namespace velmora::modelbuilder {

double PenPathLength(const std::vector<PenPoint>& stroke) {
    double length = 0;
    for (std::size_t i = 1; i < stroke.size(); ++i)
        length += std::hypot(double(stroke[i].x - stroke[i - 1].x), double(stroke[i].y - stroke[i - 1].y));
    return length;
}

// An empty stroke is no mark, but a single point is, its length being 0. In a box of 300 the limit
// is 45 pixels.
bool IsShortMark(const std::vector<PenPoint>& stroke, int boxSize) {
    return !stroke.empty() && PenPathLength(stroke) <= kShortMarkShare * boxSize;
}

std::vector<PenPoint> FlickedStroke(const std::vector<PenPoint>& stroke, double step) {
    Polyline line;
    line.reserve(stroke.size());
    for (const auto& p : stroke) line.push_back({double(p.x), double(p.y)});
    std::vector<PenPoint> out;
    for (const auto& p : ResampleByLength(line, step)) {
        const PenPoint q{static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y))};
        // Rounding can put neighbouring points on one pixel; only such consecutive repeats are
        // dropped.
        if (out.empty() || !(out.back() == q)) out.push_back(q);
    }
    return out;
}

std::vector<PenPoint> SentPoints(const std::vector<PenPoint>& captured) {
    std::vector<PenPoint> sent;
    // Of five points, those at 0 and 3 stay, so the stroke's end can be lost.
    for (std::size_t i = 0; i < captured.size(); i += kSentPointStep) sent.push_back(captured[i]);
    return sent;
}

PenCharacter WithSentFlicks(const PenCharacter& pen, DeterministicRandom& random) {
    PenCharacter out{pen.boxSize, {}};
    for (const auto& stroke : pen.strokes) {
        if (!IsShortMark(stroke, pen.boxSize)) {
            out.strokes.push_back(stroke);
            continue;
        }
        // One draw per short mark and none for other strokes. In a box of 300 the step is 6 to 15
        // pixels.
        const double step = random.Uniform(kFlickSlowestStep, kFlickFastestStep) * pen.boxSize;
        out.strokes.push_back(SentPoints(FlickedStroke(stroke, step)));
    }
    return out;
}

}  // namespace velmora::modelbuilder
