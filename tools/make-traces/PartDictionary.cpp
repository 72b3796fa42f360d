/*
 * Builds a kanji's dictionary entry from its parts, naming each part from the tables where they
 * have a name and from a kanjidic reading as the last resort. LoadKanjidic decodes the file, and
 * ParseKanjidic reduces it to one hiragana reading per kanji. ClueWords takes that map with the
 * name tables, picks one word per part and reports the parts that fell back to a reading.
 * AddPartEntry then writes the words beside running stroke totals, so it needs the same parts in
 * the same order as ClueWords was given.
 */
#include "make-traces/PartDictionary.h"

#include "platform/core/FileSystem.h"
#include "platform/core/PlatformErrors.h"
#include "platform/core/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <sstream>

namespace velmora::traces {
namespace {

bool IsKatakana(char32_t c) { return c >= 0x30A1 && c <= 0x30F6; }
bool IsHiragana(char32_t c) { return c >= 0x3041 && c <= 0x3096; }

// A reading token without its okurigana dot and affix dashes; nothing when it is not a reading
// in the given script (the dot and dashes aside).
std::string CleanReading(const std::u32string& token, bool katakana) {
    std::string hiragana;
    for (const char32_t c : token) {
        if (c == U'.' || c == U'-') continue;
        // One foreign character drops the whole token, not just itself; the caller then still has
        // no reading and tries the next field.
        if (katakana ? !IsKatakana(c) : !IsHiragana(c)) return {};
        // Katakana lie 0x60 above their hiragana: コ (0x30B3) becomes こ (0x3053). The ends of
        // IsKatakana's range land exactly on those of IsHiragana's, so the result stays in that
        // block.
        hiragana += platform::EncodeUtf8(katakana ? c - 0x60 : c);
    }
    return hiragana;
}

std::string DecodeEucJp(const std::string& bytes) {
    iconv_t converter = iconv_open("UTF-8", "EUC-JP");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw platform::FileOpenError("EUC-JP is not available");
    std::string out;
    char buffer[4096];
    // iconv wants a non-const pointer but only reads the input; it moves this pointer and `left`
    // forward past what it has converted.
    char* in = const_cast<char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        char* next = buffer;
        std::size_t room = sizeof buffer;
        // E2BIG only means the buffer is full: the input has advanced, so the next round continues
        // from there. Other failures, including a character cut off at the end of the file, must
        // consume a byte here or the loop would never end.
        if (iconv(converter, &in, &left, &next, &room) == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An undecodable byte: skip it and go on with the rest.
            ++in;
            --left;
        }
        // Runs after a failure too, because the buffer then holds the characters converted before
        // the bad byte.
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
        // Stops at the first usable kun reading, which outranks any on reading; until then the
        // first on reading is kept in reserve.
        while (fields >> field && kun.empty()) {
            // Name readings and the meanings in braces come after the ordinary readings, so
            // nothing from here on may be taken.
            if (field == "T1" || field == "T2" || field[0] == '{') break;
            const std::u32string token = platform::DecodeUtf8(field);
            if (token.empty() || token.front() == U'-') continue;  // suffix readings
            // A kun reading with okurigana or a prefix dash is no name of the kanji alone.
            if (IsKatakana(token.front())) {
                if (on.empty()) on = CleanReading(token, true);
            } else if (IsHiragana(token.front()) && token.find_first_of(U".-") == std::u32string::npos) {
                // For 木 the token "き" is taken, while "た.べる" is passed over for its dot. Codes and
                // numbers are in neither script and fall through both branches.
                kun = CleanReading(token, false);
            }
        }
        const std::string& reading = kun.empty() ? on : kun;
        // A kanji without a usable reading gets no entry, so a lookup that succeeds never yields
        // an empty string. If a kanji appears on two lines, the first one stays.
        if (!reading.empty()) readings.emplace(kanji, reading);
    }
    return readings;
}

KanjiReadings LoadKanjidic(const std::string& path) {
    const std::optional<std::string> bytes = platform::ReadFileBytes(path);
    if (!bytes) throw platform::FileOpenError("Cannot open file \"" + path + "\".");
    return ParseKanjidic(DecodeEucJp(*bytes));
}

namespace {

// The key follows the order of the inner parts: elements 立 and 日 give "立+日", which a table line
// must spell the same way round.
std::string InnerKey(const CharacterPart& part) {
    std::string key;
    for (const CharacterPart& inner : part.inner) {
        if (!key.empty()) key += "+";
        key += inner.element;
    }
    return key;
}

// Steps 2 to 4 of ClueWords.
std::optional<std::string> TableName(const CharacterPart& part, bool severalParts, const PartNameTables& names) {
    // A kanji that is a single stroke as a whole is not named by its stroke; it goes on to the
    // component lookup. A stroke type without a name does the same.
    if (severalParts && part.strokes == 1) {
        if (auto stroke = StrokeName(part.firstStrokeType)) return stroke;
    }
    const std::string key = part.element.empty() ? InnerKey(part) : part.element;
    if (key.empty()) return std::nullopt;
    // The more specific key goes first: 月 with original 肉 tries "月(肉)" and only then plain "月".
    if (!part.original.empty()) {
        if (auto name = names.Component(key + "(" + part.original + ")", part.position)) return name;
    }
    if (auto name = names.Component(key, part.position)) return name;
    // A part with its own element is never spelled out from its insides; it goes to the readings
    // in ClueWords instead.
    if (!part.element.empty()) return std::nullopt;
    std::string joined;
    for (const CharacterPart& inner : part.inner) {
        const std::optional<std::string> name = names.Component(inner.element, inner.position);
        // One unnamed component spoils the whole name, since a partial one would mislead.
        if (!name) return std::nullopt;
        joined += (joined.empty() ? "" : "・") + *name;
    }
    // The separators count towards the length: names of 3 and 4 characters make 8 and fit, two of
    // 4 make 9 and do not.
    if (!IsClueWord(joined)) return std::nullopt;
    return joined;
}

}  // namespace

std::vector<std::string> ClueWords(const std::string& kanji, const std::vector<CharacterPart>& parts,
                                   const PartNameTables& names, const KanjiReadings& readings,
                                   std::vector<UnnamedPart>& unnamed) {
    std::vector<std::string> clues;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const int number = static_cast<int>(p) + 1;
        // A copy, because the element may be filled in below and the caller's parts must stay as
        // they are.
        CharacterPart part = parts[p];
        if (parts.size() == 1 && part.element.empty()) part.element = kanji;  // the kanji as a whole
        std::optional<std::string> clue = names.KanjiPart(kanji, number);
        if (!clue) clue = TableName(part, parts.size() > 1, names);
        if (!clue) {
            // Readings have not been checked for length, unlike table names, so one that is too
            // long is passed over here just like a missing one.
            const auto own = readings.find(part.element);
            const auto whole = readings.find(kanji);
            if (own != readings.end() && IsClueWord(own->second))
                clue = own->second;
            else if (whole != readings.end() && IsClueWord(whole->second))
                clue = whole->second;
            else
                throw std::runtime_error("no clue word for part " + std::to_string(number) + " of " + kanji);
            // Entries added for earlier parts remain in `unnamed` even if a later part throws.
            unnamed.push_back({kanji, number, *clue});
        }
        clues.push_back(*clue);
    }
    return clues;
}

void AddPartEntry(platform::StringList& file, const std::string& character, const std::vector<CharacterPart>& parts,
                  const std::vector<std::string>& clues) {
    // The empty first field gives the leading comma: parts of 3 and 4 strokes become ",3,7", and
    // the last value, 7, is also the stroke count line.
    std::vector<std::string> ends{""};
    int end = 0;
    for (const CharacterPart& part : parts) {
        end += part.strokes;
        ends.push_back(std::to_string(end));
    }
    std::vector<std::string> fields{""};
    fields.insert(fields.end(), clues.begin(), clues.end());
    // Readers find the fields by position in groups of four, so these calls must keep their number
    // and order.
    file.Add(character);
    file.Add(std::to_string(end));
    file.Add(platform::JoinDelimited(ends));
    file.Add(platform::JoinDelimited(fields));
}

}  // namespace velmora::traces
