#pragma once
// Ink of one report line: a free line drawn as the line models' synthetic lines are (no writing
// boxes), or a boxed line, one writing box per character side by side, each character drawn into
// its box by the model builder's pen renderer as the recognition report's samples are.
#include <cstdint>
#include <vector>

#include "LineGlyphs.h"
#include "PenInputRenderer.h"
#include "SyntheticLine.h"

namespace velmora::report {

struct InkBox {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // both edges inside
};

struct LineInk {
    std::vector<std::vector<modelbuilder::PenPoint>> strokes;
    std::vector<InkBox> boxes;  // empty for a free line
    // Strokes of each character in writing order, [first, first + count).
    std::vector<std::pair<int, int>> characters;
};

LineInk FreeLineInk(const std::vector<const linemodels::Glyph*>& glyphs, const linemodels::LineLayout& layout,
                    modelbuilder::DeterministicRandom& random);

// One box side for the whole line, drawn from the settings' box range; box i spans
// [i * side, (i + 1) * side - 1] horizontally.
LineInk BoxedLineInk(const std::vector<const linemodels::Glyph*>& glyphs, const modelbuilder::PenSettings& settings,
                     modelbuilder::DeterministicRandom& random);

}  // namespace velmora::report
