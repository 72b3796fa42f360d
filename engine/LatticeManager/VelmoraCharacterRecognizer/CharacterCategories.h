#pragma once
// The nine character categories by which callers restrict recognition, in flag order, with the
// Shift-JIS code ranges each admits (inclusive, visited in table order).
#include <cstdint>
#include <span>

namespace velmora {

enum CharacterCategory : int {
    kHiragana = 1,
    kKatakana = 2,
    kAlphabet = 3,
    kJis1Kanji = 4,
    kJis2Kanji = 5,
    kNumeric = 6,
    kSymbol = 7,
    kGreek = 8,
    kPunctuation = 9,
};
constexpr int kCategoryCount = 9;

struct CodeRange {
    std::uint16_t first;
    std::uint16_t last;
};

// The ranges of category 1 to 9; empty for any other value.
std::span<const CodeRange> CategoryRanges(int category);

}  // namespace velmora
