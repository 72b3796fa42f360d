#pragma once
// The pair geometry groups: characters that sit alike in a line share one group, so that the
// pair model needs a Gaussian per (previous group, current group) only. Kanji are group 3, the
// group the engine gives a kanji without a class of its own.
#include <cstdint>

#include "SmallKana.h"

namespace velmora::linemodels {

enum CharacterGroup : std::int8_t {
    FullKana = 0,        // hiragana and katakana of full size
    SmallKana = 1,       // ぁ ゃ ッ ... written smaller and lower
    LowPunctuation = 2,  // 、 。 ， ． written at the foot of the cell
    Kanji = 3,
    FlatMark = 4,     // ー － ～, 一 and other marks written across the middle
    OtherSymbol = 5,  // digits, Latin letters and the remaining symbols
};
inline constexpr int kCharacterGroupCount = 6;

CharacterGroup GroupOf(char32_t codePoint);
using modelbuilder::HasSmallOrLargeForm;
using modelbuilder::IsSmallKana;

}  // namespace velmora::linemodels
