/*
 * Turns a KanjiVG drawing into an integer pen pattern, stroke by stroke in the drawing's order, to
 * serve as a class's reference.
 */
#include "OnlineTrainingInput.h"

#include <cmath>

namespace velmora::onlinetraining {

CharacterPattern ReferencePattern(const kanjivg::Character& character) {
    constexpr double kScale = kReferenceSide / kanjivg::kDesignSize;
    CharacterPattern pattern;
    for (const auto& stroke : character.strokes) {
        PatternStroke out;
        for (const auto& point : stroke.points) {
            // On the 109-unit square the factor is 400 / 109, so a coordinate of 54.5 lands on
            // 200.
            const PatternPoint p{static_cast<std::int32_t>(std::lround(point.x * kScale)),
                                 static_cast<std::int32_t>(std::lround(point.y * kScale))};
            // Flattened curves repeat points after rounding; a repeat adds nothing to the shape.
            if (out.points.empty() || !(out.points.back() == p)) out.points.push_back(p);
        }
        if (!out.points.empty()) pattern.strokes.push_back(std::move(out));
    }
    return pattern;
}

}  // namespace velmora::onlinetraining
