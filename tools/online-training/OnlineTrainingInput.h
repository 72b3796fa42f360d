#pragma once
// What the online model is trained from: per character its Shift-JIS code, its reference strokes
// (KanjiVG's drawing in writing order) and, when there are any, handwritten samples.
#include <cstdint>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "kanjivg/KanjiVgCharacter.h"

namespace velmora::onlinetraining {

struct TrainingClass {
    std::uint16_t code = 0;                 // two-byte Shift-JIS, lead byte high
    CharacterPattern reference;             // any coordinate scale: the preparation rescales it
    std::vector<CharacterPattern> samples;  // pen strokes as BuildPattern makes them; may be empty
    // When above 0, this class's own limit of templates and share for a variant in place of the
    // settings' (kana, whose ways of writing splinter into many shapes, take more).
    int maxTemplates = 0;
    double variantShare = 0;
};

// The side of the square the reference strokes are drawn into: fine enough that rounding to
// whole units moves no feature point noticeably (the online frame itself is 300 units).
inline constexpr double kReferenceSide = 400.0;

// The drawing's strokes in writing order, scaled from the 109-unit design square to
// kReferenceSide and rounded.
CharacterPattern ReferencePattern(const kanjivg::Character& character);

}  // namespace velmora::onlinetraining
