#pragma once
// The one-character recognizer's input list made from ink strokes: each stroke's points in order
// (coordinates cut to their low 16 bits), its first point marked as a stroke start and its last
// as a stroke end. A one-point stroke gives its point twice, start then end, so that it still
// forms a stroke of two points; a stroke without points adds nothing.
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/RawPointList.h"
#include "Recognizer/Ink/Stroke.h"

namespace velmora {

// Writes the list into buffer, growing it when it is too small (never shrinking it), and returns
// a view of the points written; the view is valid until the buffer changes.
RawPointList StrokesToPointList(const Stroke* strokes, int count, std::vector<RawPoint>& buffer);

}  // namespace velmora
