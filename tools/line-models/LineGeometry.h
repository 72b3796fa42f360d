#pragma once
// The line values that segmentation gives the lattice for a line of known glyphs: the character
// size S (the mean of the largest third of the glyph box sizes, as the engine estimates it from
// its groups) and the line centre (the mean vertical centre of the glyphs near the line box's
// centre). The line models are estimated against the same values the engine scores with.
#include <cstdint>

#include "SyntheticLine.h"

namespace velmora::linemodels {

struct LineValues {
    std::int32_t size = 1;
    std::int32_t centre = 0;
};

LineValues MeasureLine(const SyntheticLine& line);

}  // namespace velmora::linemodels
