#pragma once
// Synthetic handwritten text lines: glyphs drawn one after another from left to right as a child
// writes them without writing boxes, each with the child augmentation, a size and baseline jitter
// of its own and a varying gap to the one before it (sometimes touching or overlapping). The
// known glyph boundaries are the labels that the line models learn from.
#include <cstdint>
#include <vector>

#include "DeterministicRandom.h"
#include "LineGlyphs.h"
#include "PenInputRenderer.h"

namespace velmora::linemodels {

struct LineLayout {
    int minCell = 60;  // design box side in pixels, drawn once per line
    int maxCell = 160;
    double sizeJitter = 0.08;      // deviation of each glyph's scale factor around 1
    double baselineJitter = 0.04;  // deviation of each glyph's vertical shift, share of the cell
    double minGap = -0.08;         // horizontal ink gap to the previous glyph, share of the cell
    double maxGap = 0.35;
    double touchingChance = 0.1;  // glyphs drawn with a gap of about zero
    double maxStrength = 1.0;     // strongest child augmentation (see TrainingAugmentation)
    double penSpacing = 0.03;     // distance of the pen points, share of the cell
};

struct PlacedGlyph {
    std::uint16_t sjis = 0;
    int firstStroke = 0;
    int strokeCount = 0;
    // Union of the stroke point boxes, both edges inside, y downward.
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct SyntheticLine {
    std::vector<std::vector<modelbuilder::PenPoint>> strokes;
    std::vector<PlacedGlyph> glyphs;
    int cell = 0;
};

// Draws the glyphs in the given order. Glyphs without strokes are skipped.
SyntheticLine ComposeLine(const std::vector<const Glyph*>& glyphs, const LineLayout& layout,
                          modelbuilder::DeterministicRandom& random);

}  // namespace velmora::linemodels
