#include "LatticeManager/VelmoraCharacterRecognizer/CharacterCategories.h"

#include <array>

namespace velmora {
namespace {

// The prolonged sound mark 0x815B belongs to both kana categories; the iteration marks follow
// their kana.
constexpr std::array<CodeRange, 3> kHiraganaRanges{{{0x829F, 0x82F1}, {0x815B, 0x815B}, {0x8154, 0x8155}}};
constexpr std::array<CodeRange, 3> kKatakanaRanges{{{0x8340, 0x8396}, {0x815B, 0x815B}, {0x8152, 0x8153}}};
constexpr std::array<CodeRange, 2> kAlphabetRanges{{{0x8260, 0x8279}, {0x8281, 0x829A}}};
constexpr std::array<CodeRange, 1> kJis1KanjiRanges{{{0x889F, 0x9872}}};
// Runs across every lead byte up to 0xFC; codes without a class index are passed over, the
// user-defined area is admitted when the model has classes there.
constexpr std::array<CodeRange, 1> kJis2KanjiRanges{{{0x989F, 0xFC4B}}};
constexpr std::array<CodeRange, 1> kNumericRanges{{{0x824F, 0x8258}}};
constexpr std::array<CodeRange, 2> kSymbolRanges{{{0x8145, 0x81FC}, {0x8740, 0x879C}}};
constexpr std::array<CodeRange, 2> kGreekRanges{{{0x839F, 0x83B6}, {0x83BF, 0x83D6}}};
constexpr std::array<CodeRange, 2> kPunctuationRanges{{{0x8141, 0x8147}, {0x8165, 0x8168}}};

}  // namespace

std::span<const CodeRange> CategoryRanges(int category) {
    switch (category) {
        case kHiragana:
            return kHiraganaRanges;
        case kKatakana:
            return kKatakanaRanges;
        case kAlphabet:
            return kAlphabetRanges;
        case kJis1Kanji:
            return kJis1KanjiRanges;
        case kJis2Kanji:
            return kJis2KanjiRanges;
        case kNumeric:
            return kNumericRanges;
        case kSymbol:
            return kSymbolRanges;
        case kGreek:
            return kGreekRanges;
        case kPunctuation:
            return kPunctuationRanges;
        default:
            return {};
    }
}

}  // namespace velmora
