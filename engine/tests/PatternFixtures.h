#pragma once
// Character patterns written out point by point for the classifier tests, and their features.
#include <cstdint>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"

namespace velmora::testing {

// One pattern stroke per point list, in order, with empty boxes.
inline CharacterPattern MakePattern(const std::vector<std::vector<PatternPoint>>& strokes) {
    CharacterPattern pattern;
    for (const auto& points : strokes) pattern.strokes.push_back({points, {}});
    return pattern;
}

// The extractor's offline features of a copy of the pattern (extraction normalises it in place),
// separate or with the strokes joined; entries it does not write stay -1.
inline std::vector<std::int16_t> ExtractedFeatures(DirectionFeatureExtractor& extractor, CharacterPattern pattern,
                                                   bool joined = false) {
    std::vector<std::int16_t> out(kOfflineFeatureCount, -1);
    if (joined) {
        extractor.ExtractJoinedFeatures(pattern, out.data());
    } else {
        extractor.ExtractFeatures(pattern, out.data());
    }
    return out;
}

}  // namespace velmora::testing
