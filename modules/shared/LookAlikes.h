#pragma once
// Characters drawn the same when each stands alone: a katakana and the kanji or hiragana of the
// same shape (ロ and 口, カ and 力, へ and ヘ …). Neither size nor place in a writing box tells
// such a pair apart, so a reading of one stands for the other. Small and large kana are no such
// pair: their size in the box tells them apart.
#include <string_view>

namespace velmora::modules {

// Pairs, two characters each.
inline constexpr std::u32string_view kLookAlikePairs = U"へヘべベぺペロ口カ力エ工ニ二タ夕ー一ト卜ハ八オ才";

// True when a and b (in either order) are one of the pairs above.
constexpr bool IsLookAlikePair(char32_t a, char32_t b) {
    for (std::size_t i = 0; i + 1 < kLookAlikePairs.size(); i += 2) {
        const char32_t first = kLookAlikePairs[i], second = kLookAlikePairs[i + 1];
        if ((first == a && second == b) || (first == b && second == a)) return true;
    }
    return false;
}

}  // namespace velmora::modules
