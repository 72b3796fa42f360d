#pragma once
// Training-only variation of the ways people actually form strokes, on top of the child
// augmentation: neighbouring strokes joined by a connecting line, strokes broken where they turn
// or in their run, hooks and tails added at stroke ends, S-shaped bends, a path that drifts from
// side to side within a broad stroke (uneven width of the pen path), and a shaky hand. Kana take it:
// their few strokes carry the whole shape, so each of these habits moves a large share of it.
// Coordinates are those of the 109-unit model box. Mouse ink, for training and test samples alike:
// curves drawn as straight drags joined at corners, the pointer running a little past a corner or
// an end, a hook cut short or one added, and (through the pen) a speed that changes along the stroke.
#include "DeterministicRandom.h"
#include "PenInputRenderer.h"
#include "StrokeGeometry.h"

namespace velmora::modelbuilder {

struct VariationSettings {
    double joinChance = 0;         // per neighbouring pair whose gap is short enough
    double maxJoinGap = 0;         // the longest pen-up move that gets joined, in model units
    double cornerBreakChance = 0;  // per stroke with a sharp turn: the pen is lifted there
    double breakChance = 0;        // per long stroke: a break somewhere in its run
    double hookAddChance = 0;      // per stroke end without a hook: a short flick added
    double hookLength = 0;         // largest flick length, as a fraction of the stroke length
    double sBend = 0;              // deviation of the S-bend height, fraction of the stroke length
    double wander = 0;             // deviation of the side drift within the stroke's width, model units
    double tremor = 0;             // largest amplitude of the shaky hand's wiggle, model units
};

// strength 0 leaves every stroke as it is; 1 is a typical varied hand.
VariationSettings TrainingVariation(double strength);

StrokeSet VaryStrokes(const StrokeSet& strokes, const VariationSettings& settings, DeterministicRandom& random);

// The pen of varied samples: wider ranges of fill, position, point spacing and tremor.
PenSettings VariedPen();

struct MouseInkSettings {
    double straightenChance = 0;  // per stroke: its curves become straight runs joined at corners
    double tolerance = 0;         // largest distance of a run from the curve it stands for, model units
    double overshootChance = 0;   // per corner of the runs and per stroke end: the pointer runs past
    double overshootLength = 0;   // largest overshoot, model units
    double hookCutChance = 0;     // per hook: cut short to a part of its length
    double hookAddChance = 0;     // per stroke end without a hook: a short flick added
    double hookLength = 0;        // largest added flick, as a fraction of the stroke length
    double speedSpread = 0;       // the pen's PenSettings::speedSpread
};

// strength 0 leaves every stroke as it is; 1 is a typical mouse hand.
MouseInkSettings TrainingMouseInk(double strength);
// The test generator's mouse ink, in proportions of its own.
MouseInkSettings TestMouseInk();

StrokeSet MouseStrokes(const StrokeSet& strokes, const MouseInkSettings& settings, DeterministicRandom& random);

}  // namespace velmora::modelbuilder
