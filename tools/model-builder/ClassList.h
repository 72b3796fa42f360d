#pragma once
// The classes of the models: every character that KanjiVG draws and that has a two-byte
// Shift-JIS code in the wanted ranges, in class-index order (class c of the online model is class
// c of the offline one). Half-width ASCII drawings stand for their full-width characters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::modelbuilder {

struct CharacterClass {
    char32_t codePoint = 0;         // the character as the model classes hold it (full-width for ASCII)
    std::uint16_t sjis = 0;         // two-byte Shift-JIS code
    int classIndex = 0;             // SjisToClassIndex(sjis)
    std::uint32_t packedUtf8 = 0;   // UTF-8 bytes in one word, first byte most significant
    char32_t drawingCodePoint = 0;  // the code point of the KanjiVG drawing (half-width for ASCII)
};

enum class ClassSet {
    Small,     // about a hundred characters for tests: kana, digits, the look-alike pairs, a few kanji
    Standard,  // kana, JIS level-1 kanji, digits, Latin letters and punctuation
    Extended,  // Standard plus JIS level-2 kanji
};

// The set a command line names "small", "standard" or "extended"; nothing for another name.
std::optional<ClassSet> ClassSetNamed(std::string_view name);

// The characters of the set among the drawings of <kanjivgDir>/kanji (variants passed over).
// Raises kanjivg::KanjiVgError when the folder cannot be read.
std::vector<CharacterClass> ListClasses(const std::string& kanjivgDir, ClassSet set);

// Whether a Shift-JIS code belongs to the set's ranges (kana with small kana, voiced marks, the
// long-vowel and iteration marks; kanji by level; full-width digits, Latin letters, punctuation).
bool InClassSet(std::uint16_t sjis, char32_t codePoint, ClassSet set);

// Hiragana and katakana with their small forms, the long-vowel mark and the kana iteration marks.
bool IsKana(std::uint16_t sjis);

std::string EncodeUtf8(char32_t codePoint);
std::uint32_t PackUtf8(const std::string& utf8);
// Half-width ASCII 0x21..0x7E becomes its full-width form; anything else is returned unchanged.
char32_t ToFullWidth(char32_t codePoint);

}  // namespace velmora::modelbuilder
