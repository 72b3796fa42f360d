#pragma once
// Character patterns written out point by point for the classifier tests.
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"

namespace velmora::testing {

// One pattern stroke per point list, in order, with empty boxes.
inline CharacterPattern MakePattern(const std::vector<std::vector<PatternPoint>>& strokes) {
    CharacterPattern pattern;
    for (const auto& points : strokes) pattern.strokes.push_back({points, {}});
    return pattern;
}

}  // namespace velmora::testing
