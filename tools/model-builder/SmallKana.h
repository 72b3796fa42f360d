#pragma once
// The small kana and their large forms: the same shape drawn at two sizes (KanjiVG draws the
// small form as a scaled copy), which in a writing box only the ink's size tells apart.
#include <string_view>

namespace velmora::modelbuilder {

// Pairs, the small form first.
inline constexpr std::u32string_view kSmallAndLargeKana =
    U"ぁあぃいぅうぇえぉおっつゃやゅゆょよゎわゕかゖけァアィイゥウェエォオッツャヤュユョヨヮワヵカヶケ";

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

}  // namespace velmora::modelbuilder
