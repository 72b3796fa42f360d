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

    // One class per group (the class table maps every character to its group); group pairs
    // with fewer than a handful of samples borrow the Gaussian of all pairs with the same
    // current group.
    BinaryFeatureTables Tables() const;

private:
    std::vector<PairCharacter> characters_;  // sorted by code
    std::array<std::array<Moments2, kCharacterGroupCount>, kCharacterGroupCount> pairs_{};
    int GroupOfCode(std::uint16_t sjis) const;
};

}  // namespace velmora::linemodels
