#include "make-traces/PartDictionary.h"

#include "platform/core/FileSystem.h"
#include "platform/core/PlatformErrors.h"
#include "platform/core/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <sstream>

namespace velmora::traces {
namespace {

// Names of the radical forms that are not kanji of their own, or whose name as a radical is what
// a child learns. Position "" matches any position.
struct RadicalName {
    const char* element;
    const char* position;
    const char* name;
};

constexpr RadicalName kRadicalNames[] = {
    {"亻", "", "にんべん"},
    {"氵", "", "さんずい"},
    {"扌", "", "てへん"},
    {"艹", "", "くさかんむり"},
    {"宀", "", "うかんむり"},
    {"辶", "", "しんにょう"},
    {"阝", "left", "こざとへん"},
    {"阝", "right", "おおざと"},
    {"阝", "", "こざとへん"},
    {"冫", "", "にすい"},
    {"忄", "", "りっしんべん"},
    {"礻", "", "しめすへん"},
    {"衤", "", "ころもへん"},
    {"刂", "", "りっとう"},
    {"灬", "", "れんが"},
    {"彳", "", "ぎょうにんべん"},
    {"廴", "", "えんにょう"},
    {"疒", "", "やまいだれ"},
    {"广", "", "まだれ"},
    {"厂", "", "がんだれ"},
    {"尸", "", "しかばね"},
    {"冖", "", "わかんむり"},
    {"亠", "", "なべぶた"},
    {"癶", "", "はつがしら"},
    {"罒", "", "あみがしら"},
    {"耂", "", "おいかんむり"},
    {"攵", "", "のぶん"},
    {"殳", "", "るまた"},
    {"囗", "", "くにがまえ"},
    {"門", "", "もんがまえ"},
    {"勹", "", "つつみがまえ"},
    {"匚", "", "はこがまえ"},
    {"冂", "", "けいがまえ"},
    {"儿", "", "ひとあし"},
    {"⺮", "", "たけかんむり"},
    {"竹", "top", "たけかんむり"},
    {"禾", "", "のぎへん"},
    {"犭", "", "けものへん"},
    {"歹", "", "がつへん"},
    {"彡", "", "さんづくり"},
    {"頁", "", "おおがい"},
    {"隹", "", "ふるとり"},
    {"卩", "", "ふしづくり"},
    {"夂", "", "ふゆがしら"},
    {"爫", "", "つめかんむり"},
    {"戈", "", "ほこづくり"},
    {"气", "", "きがまえ"},
    {"飠", "", "しょくへん"},
    {"糸", "left", "いとへん"},
    {"言", "left", "ごんべん"},
    {"金", "left", "かねへん"},
    {"雨", "top", "あめかんむり"},
    {"穴", "top", "あなかんむり"},
    {"丶", "", "てん"},
    {"丿", "", "の"},
    {"亅", "", "はねぼう"},
    {"丨", "", "たてぼう"},
    {"乚", "", "おつ"},
    {"𠂉", "", "の"},
    {"⺌", "", "つ"},
    {"⺍", "", "つ"},
    {"⺈", "", "かたかなのク"},
    {"厶", "", "む"},
    {"廾", "", "にじゅうあし"},
    {"龷", "", "にじゅうあし"},
    {"凵", "", "うけばこ"},
    {"⺊", "", "ぼく"},
    {"⻖", "", "こざとへん"},
    {"⻏", "", "おおざと"},
    {"⺼", "", "にくづき"},
    {"⺣", "", "れんが"},
    {"⺡", "", "さんずい"},
    {"⺅", "", "にんべん"},
    {"⺖", "", "りっしんべん"},
    {"⺘", "", "てへん"},
    {"⺾", "", "くさかんむり"},
    {"⻌", "", "しんにょう"},
    {"⻍", "", "しんにょう"},
    {"⺹", "", "おいかんむり"},
    {"⺲", "", "あみがしら"},
    {"⻊", "", "あしへん"},
    {"⺧", "", "うし"},
    {"⺨", "", "けものへん"},
    {"⺩", "", "おう"},
    {"⻗", "", "あめかんむり"},
    {"⺝", "", "つき"},
    // Numerals go by the names children count with.
    {"一", "", "いち"},
    {"二", "", "に"},
    {"三", "", "さん"},
    {"四", "", "よん"},
    {"五", "", "ご"},
    {"六", "", "ろく"},
    {"七", "", "しち"},
    {"八", "", "はち"},
    {"九", "", "きゅう"},
    {"十", "", "じゅう"},
    {"百", "", "ひゃく"},
    {"千", "", "せん"},
    {"万", "", "まん"},
};

bool IsKatakana(char32_t c) { return c >= 0x30A1 && c <= 0x30F6; }
bool IsHiragana(char32_t c) { return c >= 0x3041 && c <= 0x3096; }

// A reading token without its okurigana dot and affix dashes; nothing when it is not a reading
// in the given script (the dot and dashes aside).
std::string CleanReading(const std::u32string& token, bool katakana) {
    std::string hiragana;
    for (const char32_t c : token) {
        if (c == U'.' || c == U'-') continue;
        if (katakana ? !IsKatakana(c) : !IsHiragana(c)) return {};
        hiragana += platform::EncodeUtf8(katakana ? c - 0x60 : c);
    }
    return hiragana;
}

std::string DecodeEucJp(const std::string& bytes) {
    iconv_t converter = iconv_open("UTF-8", "EUC-JP");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw platform::FileOpenError("EUC-JP is not available");
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        char* next = buffer;
        std::size_t room = sizeof buffer;
        if (iconv(converter, &in, &left, &next, &room) == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An undecodable byte: skip it and go on with the rest.
            ++in;
            --left;
        }
        out.append(buffer, static_cast<std::size_t>(next - buffer));
    }
    iconv_close(converter);
    return out;
}

}  // namespace

KanjiReadings ParseKanjidic(const std::string& utf8Text) {
    KanjiReadings readings;
    std::istringstream lines(utf8Text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kanji;
        fields >> kanji;
        std::string on;
        std::string kun;
        std::string field;
        while (fields >> field && kun.empty()) {
            if (field == "T1" || field == "T2" || field[0] == '{') break;
            const std::u32string token = platform::DecodeUtf8(field);
            if (token.empty() || token.front() == U'-') continue;  // suffix readings
            if (IsKatakana(token.front()) && on.empty())
                on = CleanReading(token, true);
            else if (IsHiragana(token.front()))
                kun = CleanReading(token, false);
        }
        const std::string& reading = kun.empty() ? on : kun;
        if (!reading.empty()) readings.emplace(kanji, reading);
    }
    return readings;
}

KanjiReadings LoadKanjidic(const std::string& path) {
    const std::optional<std::string> bytes = platform::ReadFileBytes(path);
    if (!bytes) throw platform::FileOpenError("Cannot open file \"" + path + "\".");
    return ParseKanjidic(DecodeEucJp(*bytes));
}

std::string ClueWord(const CharacterPart& part, const KanjiReadings& readings) {
    if (part.element.empty()) {
        // A component without a name of its own: the names of what it is made of.
        std::string joined;
        for (const CharacterPart& inner : part.inner) {
            const std::string clue = ClueWord(inner, readings);
            if (clue.empty()) continue;
            if (!joined.empty()) joined += "と";
            joined += clue;
        }
        return joined;
    }
    for (const auto& radical : kRadicalNames) {
        if (part.element != radical.element) continue;
        if (*radical.position == '\0' || part.position == radical.position) return radical.name;
    }
    if (const auto found = readings.find(part.element); found != readings.end()) return found->second;
    // A component without a reading is named by itself when the dictionary's code page holds it.
    const std::string encoded = platform::Utf8ToCp932(part.element);
    if (encoded.find(platform::kCp932Replacement) != std::string::npos) return {};
    return part.element;
}

void AddPartEntry(platform::StringList& file, const std::string& character, const std::vector<CharacterPart>& parts,
                  const KanjiReadings& readings) {
    std::vector<std::string> ends{""};
    std::vector<std::string> clues{""};
    int end = 0;
    for (CharacterPart part : parts) {
        end += part.strokes;
        ends.push_back(std::to_string(end));
        if (parts.size() == 1 && part.element.empty()) part.element = character;
        clues.push_back(ClueWord(part, readings));
    }
    file.Add(character);
    file.Add(std::to_string(end));
    file.Add(platform::JoinDelimited(ends));
    file.Add(platform::JoinDelimited(clues));
}

}  // namespace velmora::traces
