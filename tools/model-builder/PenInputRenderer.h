#pragma once
// Turns strokes of the 109-unit model box into pen points as a child's input would give them:
// the character drawn into a writing box of 100 to 400 pixels, points sampled at a varying pen
// speed, with a little tremor, rounded to whole pixels.
#include <cstdint>
#include <vector>

#include "DeterministicRandom.h"
#include "StrokeGeometry.h"

namespace velmora::modelbuilder {

struct PenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PenPoint&) const = default;
};

struct PenCharacter {
    int boxSize = 0;  // side of the writing box in pixels (the recognizer's reference size)
    std::vector<std::vector<PenPoint>> strokes;
};

struct PenSettings {
    int minBox = 100;
    int maxBox = 400;
    double minFill = 0.85;  // the model box's share of the writing box
    double maxFill = 1.0;
    double minSpacing = 0.015;  // distance between pen points, as a share of the box side
    double maxSpacing = 0.05;
    double maxShake = 0.006;  // deviation of the tremor, as a share of the box side
    double maxOffset = 0.05;  // shift of the character inside the box, as a share of the box
    // A fixed shift on top of the drawn one, as a share of the box: a placement chosen by the caller.
    double shiftX = 0;
    double shiftY = 0;
    // Deviation of the log of the point spacing along a stroke, with the pen slowing into every
    // sharp turn, as a mouse moves; 0 keeps the spacing even (and draws nothing more).
    double speedSpread = 0;
};

PenCharacter RenderPenInput(const StrokeSet& strokes, const PenSettings& settings, DeterministicRandom& random);

}  // namespace velmora::modelbuilder
