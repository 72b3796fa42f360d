#pragma once
// Facts of shape, the one table that the tracing verdict (modules/tracing), the model builders and
// the print glyphs read:
// - characters drawn the same when each stands alone: a katakana and the kanji or hiragana of the
//   same shape (ロ and 口, カ and 力, へ and ヘ …);
// - the small kana and their large forms (つ and っ, ャ and ヤ …), the same shape drawn at two sizes
//   (the small form is a scaled copy of the large one).
#include <string_view>

namespace velmora::modules {

// Pairs, two characters each.
inline constexpr std::u32string_view kLookAlikePairs = U"へヘべベぺペロ口カ力エ工ニ二タ夕ー一ト卜ハ八オ才";

// Pairs, the small form first.
inline constexpr std::u32string_view kSmallAndLargeKana =
    U"ぁあぃいぅうぇえぉおっつゃやゅゆょよゎわゕかゖけァアィイゥウェエォオッツャヤュユョヨヮワヵカヶケ";

// True when a and b (in either order) are one of the look-alike pairs above.
constexpr bool IsLookAlikePair(char32_t a, char32_t b) {
    for (std::size_t i = 0; i + 1 < kLookAlikePairs.size(); i += 2) {
        const char32_t first = kLookAlikePairs[i], second = kLookAlikePairs[i + 1];
        if ((first == a && second == b) || (first == b && second == a)) return true;
    }
    return false;
}

// The large form of a small kana; 0 for any other character.
constexpr char32_t LargeFormOf(char32_t small) {
    for (std::size_t i = 0; i + 1 < kSmallAndLargeKana.size(); i += 2)
        if (kSmallAndLargeKana[i] == small) return kSmallAndLargeKana[i + 1];
    return 0;
}

constexpr bool IsSmallKana(char32_t c) { return LargeFormOf(c) != 0; }

// A small kana or the large form of one.
constexpr bool HasSmallOrLargeForm(char32_t c) {
    return c != 0 && kSmallAndLargeKana.find(c) != std::u32string_view::npos;
}

}  // namespace velmora::modules
