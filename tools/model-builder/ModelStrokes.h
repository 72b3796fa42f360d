#pragma once
// The model strokes of a class: its KanjiVG drawing as polylines in the 109-unit box.
#include "ClassList.h"
#include "StrokeGeometry.h"

namespace velmora::modelbuilder {

// Raises kanjivg::KanjiVgError when the drawing cannot be read.
StrokeSet LoadModelStrokes(const std::string& kanjivgDir, const CharacterClass& characterClass);

}  // namespace velmora::modelbuilder
