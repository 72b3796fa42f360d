#pragma once
// One handwritten character as the classifiers take it. Normalisation, joining and feature-point
// extraction change a pattern in place, so every consumer works on its own copy (copies are deep
// and independent).
#include <cstdint>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/RawPointList.h"
#include "Recognizer/Ink/Box.h"

namespace velmora {

struct PatternPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const PatternPoint&, const PatternPoint&) = default;
};

struct PatternStroke {
    std::vector<PatternPoint> points;         // in writing order
    std::vector<PatternPoint> featurePoints;  // filled by ExtractFeaturePoints
};

// One feature point of the online matcher, in the pattern's feature sequence. The online
// recognizer builds and owns the meaning of the matching fields.
struct FeatureRecord {
    std::int16_t x = 0, y = 0;
    std::int16_t dx = 0, dy = 0;  // step to the next record; unused on the last one
    std::int32_t firstCell = 0;   // first of this record's matching cells in the cell pool
    std::int16_t firstState = 0, lastState = 0;
};

struct CharacterPattern {
    std::vector<PatternStroke> strokes;  // in writing order
    bool hasFeaturePoints = false;
    Box box{0, 0, 0, 0};  // meaningful only while boxValid is set
    bool boxValid = false;
    std::vector<FeatureRecord> featureSequence;
};

// Each point of state kRawPointStrokeStart starts a new stroke; points before the first such
// point are dropped. Coordinates are sign-extended to 32 bits; the box is left invalid.
CharacterPattern BuildPattern(const RawPointList& list);

// The box over all points of all strokes; boxValid is set (a pattern without points gets a zero
// box).
void ComputeBoundingBox(CharacterPattern& pattern);

// Replaces the strokes by one stroke holding all points in order; nothing without strokes.
void JoinStrokes(CharacterPattern& pattern);

}  // namespace velmora
