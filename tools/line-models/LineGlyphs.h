#pragma once
// The characters the line models are built for: every class of the model builder's class set
// with its KanjiVG strokes in the 109-unit design box, where the drawing already places small
// kana, punctuation and the long-vowel mark as they sit in a writing cell.
#include <cstdint>
#include <string>
#include <vector>

#include "ClassList.h"
#include "StrokeGeometry.h"

namespace velmora::linemodels {

struct Glyph {
    std::uint16_t sjis = 0;
    char32_t codePoint = 0;
    modelbuilder::StrokeSet strokes;  // design-box coordinates, y downward
};

// Raises kanjivg::KanjiVgError when the folder cannot be read; characters whose drawing cannot
// be read are left out.
std::vector<Glyph> LoadGlyphs(const std::string& kanjivgDir, modelbuilder::ClassSet set);

}  // namespace velmora::linemodels
