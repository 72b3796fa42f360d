/*
 * Turns the drawings of a KanjiVG folder into a sorted list of classes without duplicates.
 * ListClasses widens each code point, converts it to Shift-JIS, tests it against the wanted set
 * and only then works out its class index and packed UTF-8. The helpers keep no state, so the same
 * drawings and set give the same list.
 */
#include "ClassList.h"

#include <algorithm>
#include <stdexcept>
#include <optional>
#include <string_view>
#include <tuple>

#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "kanjivg/KanjiVgReader.h"
#include "platform/core/TextEncoding.h"

namespace velmora::modelbuilder {

namespace {

// The test set: all hiragana shapes that children learn first, the kana and kanji that look alike
// in isolation (each pair present on both sides), digits and a few common kanji.
constexpr std::u32string_view kSmallSet =
    U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
    U"ゃゅょっべぺ"
    U"アイウエオカタニヘベペロ"
    U"口力工二夕一三人大小山川日月火水木金土"
    U"０１２３４５６７８９";

bool InRange(std::uint16_t code, std::uint16_t first, std::uint16_t last) { return code >= first && code <= last; }

// Punctuation and symbols, then full-width digits, capitals and small letters. The first range
// starts after 0x8140, so the ideographic space is not a class.
bool IsSymbolOrAlphanumeric(std::uint16_t code) {
    return InRange(code, 0x8141, 0x81AC) || InRange(code, 0x824F, 0x8258) || InRange(code, 0x8260, 0x8279) ||
           InRange(code, 0x8281, 0x829A);
}

std::optional<std::uint16_t> ToSjis(char32_t codePoint) {
    const std::string utf8 = EncodeUtf8(codePoint);
    const std::string sjis = platform::Utf8ToCp932(utf8);
    // Drops what CP932 holds in one byte, such as ASCII and half-width katakana.
    if (sjis.size() != 2) return std::nullopt;
    // Characters that CP932 holds twice (NEC and IBM rows) or that map to another character do
    // not come back unchanged; they are left out.
    if (platform::Cp932ToUtf8(sjis) != utf8) return std::nullopt;
    // The bytes go through unsigned char because a lead byte of 0x81 or more would be
    // sign-extended where char is signed. Bytes 82 A0 give 0x82A0.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]));
}

}  // namespace

// The iteration marks and the long-vowel mark have codes inside the symbol block, so they are
// named separately to count as kana.
bool IsKana(std::uint16_t code) {
    return InRange(code, 0x829F, 0x82F1) || InRange(code, 0x8340, 0x8396) || code == 0x815B ||
           InRange(code, 0x8152, 0x8155);
}

std::string EncodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For example U+3042 becomes E3 81 82.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// E3 81 82 packs to 0xE38182. Zero stands for an empty string and for a character of four bytes.
std::uint32_t PackUtf8(const std::string& utf8) {
    if (utf8.size() > 3) return 0;
    std::uint32_t packed = 0;
    for (unsigned char byte : utf8) packed = packed << 8 | byte;
    return packed;
}

// The two blocks run in parallel: 0x41 becomes 0xFF21. The space, 0x20, lies outside the range.
char32_t ToFullWidth(char32_t c) { return (c >= 0x21 && c <= 0x7E) ? c + 0xFEE0 : c; }

// The small set is looked up by code point alone; the others go by Shift-JIS ranges, where 0x889F
// to 0x9872 is kanji level 1 and 0x989F to 0xEAA4 level 2.
bool InClassSet(std::uint16_t sjis, char32_t codePoint, ClassSet set) {
    if (set == ClassSet::Small) return kSmallSet.find(codePoint) != std::u32string_view::npos;
    if (IsKana(sjis) || IsSymbolOrAlphanumeric(sjis) || InRange(sjis, 0x889F, 0x9872)) return true;
    return set == ClassSet::Extended && InRange(sjis, 0x989F, 0xEAA4);
}

std::optional<ClassSet> ClassSetNamed(std::string_view name) {
    if (name == "small") return ClassSet::Small;
    if (name == "standard") return ClassSet::Standard;
    if (name == "extended") return ClassSet::Extended;
    return std::nullopt;
}

std::vector<CharacterClass> ListClasses(const std::string& kanjivgDir, ClassSet set) {
    std::vector<CharacterClass> classes;
    for (const char32_t drawing : kanjivg::ListCodePoints(kanjivgDir)) {
        // Must come before the conversion: a half-width letter has a one-byte code and would be
        // dropped.
        const char32_t character = ToFullWidth(drawing);
        const auto sjis = ToSjis(character);
        if (!sjis || !InClassSet(*sjis, character, set)) continue;
        const int classIndex = SjisToClassIndex(*sjis);
        if (classIndex >= kClassIndexCount) continue;
        classes.push_back({character, *sjis, classIndex, PackUtf8(EncodeUtf8(character)), drawing});
    }
    // Two drawings of one code (a half-width and a full-width one) keep the lower code point.
    std::sort(classes.begin(), classes.end(), [](const CharacterClass& a, const CharacterClass& b) {
        return std::tie(a.classIndex, a.drawingCodePoint) < std::tie(b.classIndex, b.drawingCodePoint);
    });
    // std::unique compares neighbours and keeps the first of each run, so it relies on the sort
    // above. A drawing of U+0041 therefore wins over one of U+FF21.
    classes.erase(
        std::unique(classes.begin(), classes.end(),
                    [](const CharacterClass& a, const CharacterClass& b) { return a.classIndex == b.classIndex; }),
        classes.end());
    return classes;
}

}  // namespace velmora::modelbuilder
