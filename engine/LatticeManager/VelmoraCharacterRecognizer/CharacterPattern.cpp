/*
 * Turns a raw point list into strokes and offers two in-place steps on the result, measuring its
 * box and merging its strokes into one. BuildPattern leaves the box invalid, so ComputeBoundingBox
 * has to run before the box is read.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"

#include <algorithm>
#include <limits>

namespace velmora {

CharacterPattern BuildPattern(const RawPointList& list) {
    CharacterPattern pattern;
    for (const RawPoint& point : list.Points()) {
        if (point.state == kRawPointStrokeStart) pattern.strokes.emplace_back();
        if (pattern.strokes.empty()) continue;
        pattern.strokes.back().points.push_back({point.x, point.y});
    }
    return pattern;
}

void ComputeBoundingBox(CharacterPattern& pattern) {
    Box box;
    // The extremes start reversed so that the first point replaces all four; without any point
    // they would remain, hence the zero box below.
    box.left = box.top = std::numeric_limits<std::int32_t>::max();
    box.right = box.bottom = std::numeric_limits<std::int32_t>::min();
    bool any = false;
    for (const PatternStroke& stroke : pattern.strokes) {
        for (const PatternPoint& p : stroke.points) {
            any = true;
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.top = std::min(box.top, p.y);
            box.bottom = std::max(box.bottom, p.y);
        }
    }
    if (!any) box = Box{0, 0, 0, 0};
    pattern.box = box;
    pattern.boxValid = true;
}

void JoinStrokes(CharacterPattern& pattern) {
    if (pattern.strokes.empty()) return;
    PatternStroke joined;
    for (const PatternStroke& stroke : pattern.strokes)
        joined.points.insert(joined.points.end(), stroke.points.begin(), stroke.points.end());
    // The joined stroke is built completely before the old strokes, its source, are replaced.
    pattern.strokes.assign(1, std::move(joined));
}

}  // namespace velmora
