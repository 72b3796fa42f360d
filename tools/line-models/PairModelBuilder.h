#pragma once
// Estimates the pair geometry model: for each (previous group, current group) one Gaussian over
// the differences of the two glyphs' tops and of their bottoms, divided by the line's character
// size, from consecutive glyphs of synthetic lines (the search's features for two characters of
// one line, whose line centres agree).
#include <array>
#include <cstdint>
#include <vector>

#include "CharacterGroups.h"
#include "Gaussian2.h"
#include "LineGeometry.h"
#include "Recognizer/BinaryFeatureModelFile.h"
#include "SyntheticLine.h"

namespace velmora::linemodels {

struct PairCharacter {
    std::uint16_t sjis = 0;
    char32_t codePoint = 0;
};

class PairModelBuilder {
public:
    explicit PairModelBuilder(std::vector<PairCharacter> characters);

    void AddLine(const SyntheticLine& line, const LineValues& values);

    // One class per group (the class table maps every character to its group). A group pair
    // with fewer than a handful of samples gets the Gaussian of two glyphs placed independently,
    // each as its group sits against the line centre: the features are differences of the two
    // placements, so their means subtract and their spreads add.
    BinaryFeatureTables Tables() const;

private:
    std::vector<PairCharacter> characters_;  // sorted by code
    std::array<std::array<Moments2, kCharacterGroupCount>, kCharacterGroupCount> pairs_{};
    // Every glyph's top and bottom less the line centre, over the character size, by group.
    std::array<Moments2, kCharacterGroupCount> placements_{};
    int GroupOfCode(std::uint16_t sjis) const;
};

}  // namespace velmora::linemodels
