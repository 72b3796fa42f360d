#pragma once
// Reads characters from a KanjiVG folder (the one holding kanji/XXXXX.svg).
#include "kanjivg/KanjiVgCharacter.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::kanjivg {

// A missing, unreadable or inconsistent character file; the message names the file and the fault.
class KanjiVgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Chord tolerance of the Bézier flattening, in design units: 0.02 of 109 is below one unit of
// the 4000-unit square the traces are drawn in.
inline constexpr double kFlatteningTolerance = 0.02;

// "kanji/04f11.svg": five lower-case hex digits (more for code points above U+FFFFF).
std::string CharacterFileName(char32_t codePoint);

// The character of codePoint from folder; raises KanjiVgError.
Character LoadCharacter(const std::string& folder, char32_t codePoint);

// The character described by svg (a whole file's text). Strokes are ordered by the number in
// their ids "kvg:XXXXX-sN", which must run 1 .. n without gaps; raises KanjiVgError.
Character ParseCharacter(std::string_view svg, char32_t codePoint);

// Every code point with a base file in folder/kanji (variant files, whose names hold a dash, are
// not included), ascending. Raises KanjiVgError when the folder cannot be read.
std::vector<char32_t> ListCodePoints(const std::string& folder);

}  // namespace velmora::kanjivg
