#pragma once
// A font glyph's strokes in KanjiVG's order and direction, for the classifiers that need them:
// KanjiVG's drawing of the character, fitted onto the glyph's bounds, is laid onto the glyph's
// traced skeleton point by point (every point moved onto the nearest skeleton point). A glyph is
// matched only when every point of every stroke lies within the tolerance of the skeleton and
// the strokes together cover the skeleton; one drawn another way is not matched.
#include "StrokeGeometry.h"

namespace velmora::modelbuilder {

struct StrokeMatchSettings {
    double tolerance = 9;   // KanjiVG units (of its 109-unit box) a point may move at most
    double coverage = 0.9;  // share of the skeleton that lies near a matched stroke
};

// The matched strokes, one for each of KanjiVG's in its order and direction; empty when the
// glyph does not match.
StrokeSet MatchToKanjiVgStrokes(const StrokeSet& kanjivg, const StrokeSet& glyph,
                                const StrokeMatchSettings& settings = {});

}  // namespace velmora::modelbuilder
