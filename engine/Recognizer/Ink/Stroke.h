#pragma once
// One pen-down trace of the engine's ink and the values that segmentation attaches to it.
#include <cstdint>
#include <vector>

#include "Recognizer/Ink/Box.h"
#include "VelmoraRecognizer.h"

namespace velmora {

// The kind of gap before a stroke.
enum CutKind : std::int32_t {
    NoCut = 0,
    LineStart = 1,     // begins a text line; always the first stroke of an ink set
    CandidateCut = 2,  // a character boundary may lie before the stroke
    CertainCut = 3,    // a character boundary lies before the stroke
};

struct Stroke {
    std::vector<InkPoint> points;
    Box boundingBox;
    std::int32_t pathLength = 0;
    std::int32_t gapMeasure = 0;  // hundredths of the character size
    std::int32_t crossingMeasure = 0;
    std::int32_t cutKind = NoCut;
    Box blockBox;  // meaningful on strokes that start a block
    std::int32_t lineTop = 0;
    std::int32_t lineBottom = 0;
    double characterSize = 0.0;
    double effectiveSize = 0.0;
    double cutLogProbability = 0.0;  // natural logarithms
    double joinLogProbability = 0.0;
    std::int32_t lineCentre = 0;

    // Resets boundingBox to the box of the points (the empty box without points) and returns it.
    Box ComputeBoundingBox();
    // Mean of the coordinates, each an integer division truncated toward zero; (0, 0) for a
    // stroke without points (the contexts never hand such a stroke to an ink set).
    InkPoint Centroid() const;
};

// The union of the bounding boxes of count consecutive strokes (recomputing each).
Box UnionStrokeBoxes(Stroke* strokes, int count);

}  // namespace velmora
