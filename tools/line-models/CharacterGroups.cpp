#include "CharacterGroups.h"

#include <string_view>

namespace velmora::linemodels {

namespace {
constexpr std::u32string_view kLowPunctuation = U"、。，．";
// 一 is a kanji written as ー is, one stroke across the middle: beside another character it sits
// as the marks do (in lines its samples are a tenth of the size high, about the line centre).
constexpr std::u32string_view kFlatMarks = U"ー－～‐―…‥＝一";
}  // namespace

CharacterGroup GroupOf(char32_t c) {
    if (IsSmallKana(c)) return SmallKana;
    if (kLowPunctuation.find(c) != std::u32string_view::npos) return LowPunctuation;
    if (kFlatMarks.find(c) != std::u32string_view::npos) return FlatMark;
    if ((c >= 0x3041 && c <= 0x309F) || (c >= 0x30A1 && c <= 0x30FE)) return FullKana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || c == 0x3005) return Kanji;
    return OtherSymbol;
}

}  // namespace velmora::linemodels
