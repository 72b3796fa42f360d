/*
 * Loads and checks the name tables, and answers lookups for components, for single parts of a
 * kanji and for strokes. Load reads both files and hands their texts to Parse, which runs each
 * through ReadTable and stores the lines in two maps. ReadTable puts each name through IsClueWord
 * before it is stored, so callers can use a name they look up without checking it again. A bad
 * line stops the loading with an exception instead of being skipped.
 */
#include "make-traces/PartNames.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/PlatformErrors.h"
#include "platform/core/StringList.h"
#include "platform/core/TextEncoding.h"

#include <stdexcept>
#include <vector>

namespace velmora::traces {
namespace {

// Sets joined names apart: ノ・よこぼう.
constexpr char32_t kNameSeparator = U'・';

bool IsKana(char32_t c) {
    // The ranges leave out the separator ・ (0x30FB), which lies just between the last katakana and
    // the long-vowel mark 0x30FC; IsClueWord handles it by its own rule.
    return (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC;
}

// The stroke shapes by the first character of KanjiVG's stroke type, in the words a teacher uses
// when a part is one stroke.
struct StrokeShape {
    char32_t type;
    const char* name;
};
// These names reach the sheet without passing through IsClueWord, so a new one must itself be kana
// of at most kMaxClueLength characters. Several types may share a name, but a type listed twice
// would only ever give its first.
constexpr StrokeShape kStrokeShapes[] = {
    {U'㇐', "よこぼう"}, {U'㇑', "たてぼう"}, {U'㇒', "ノ"},     {U'㇓', "ノ"},     {U'㇔', "てん"},
    {U'㇏', "はらい"},   {U'㇀', "はね"},     {U'㇚', "はね"},   {U'㇂', "はね"},   {U'㇟', "し"},
    {U'㇗', "おれ"},     {U'㇄', "おれ"},     {U'㇕', "おれ"},   {U'㇆', "フ"},     {U'㇇', "フ"},
    {U'㇈', "おれまがり"}, {U'㇙', "レ"},     {U'㇛', "く"},
};

// Applies `add(key, second, name, lineNumber)` to every table line of three fields.
template <class Add>
void ReadTable(const std::string& text, const char* table, Add add) {
    platform::StringList lines;
    lines.SetText(text);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line.front() == '#') continue;
        const std::string where = std::string(table) + " line " + std::to_string(i + 1);
        const std::vector<std::string> fields = platform::SplitDelimited(line);
        // The second field may be empty here: for a component that means any position, while the
        // kanji part table rejects it as a number.
        if (fields.size() != 3 || fields[0].empty())
            throw std::runtime_error(where + ": expected three fields, got \"" + line + "\"");
        if (!IsClueWord(fields[2]))
            throw std::runtime_error(where + ": \"" + fields[2] + "\" is not kana (names set apart by one ・) of 1 to " +
                                     std::to_string(kMaxClueLength) + " characters");
        add(fields[0], fields[1], fields[2], where);
    }
}

std::string ReadTableFile(const std::string& path) {
    const std::optional<std::string> bytes = platform::ReadFileBytes(path);
    if (!bytes) throw platform::FileOpenError("Cannot open file \"" + path + "\".");
    return *bytes;
}

}  // namespace

// Length is measured in decoded characters, not bytes: よこぼう counts as 4 although it takes 12 bytes
// in UTF-8.
bool IsClueWord(const std::string& utf8) {
    const std::u32string text = platform::DecodeUtf8(utf8);
    if (text.empty() || text.size() > kMaxClueLength || text.front() == kNameSeparator ||
        text.back() == kNameSeparator)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool separator = text[i] == kNameSeparator;
        // Looking back at i - 1 stays in range because a leading separator was already refused
        // above. "ノ・フ" passes; "ノ・・フ" fails at the second separator.
        if (separator ? text[i - 1] == kNameSeparator : !IsKana(text[i])) return false;
    }
    return true;
}

PartNameTables PartNameTables::Parse(const std::string& componentText, const std::string& kanjiPartText) {
    PartNameTables tables;
    ReadTable(componentText, "component-names.txt",
              [&](const std::string& key, const std::string& position, const std::string& name, const std::string& where) {
                  // The key is the pair, so one component may have a line for each position plus
                  // one with an empty position; only an exact repeat is an error.
                  if (!tables.components_.emplace(std::make_pair(key, position), name).second)
                      throw std::runtime_error(where + ": " + key + "," + position + " is named twice");
              });
    ReadTable(kanjiPartText, "kanji-part-names.txt",
              [&](const std::string& kanji, const std::string& number, const std::string& name, const std::string& where) {
                  // Two digits at most keep std::stoi from overflowing and limit part numbers to 1
                  // to 99; a sign or a space is refused as a non-digit.
                  const bool digits = !number.empty() && number.size() <= 2 &&
                                      number.find_first_not_of("0123456789") == std::string::npos;
                  const int part = digits ? std::stoi(number) : 0;
                  if (part < 1) throw std::runtime_error(where + ": bad part number \"" + number + "\"");
                  // The number is stored as an integer, so "1" and "01" for the same kanji count
                  // as the same part named twice.
                  if (!tables.kanjiParts_.emplace(std::make_pair(kanji, part), name).second)
                      throw std::runtime_error(where + ": part " + number + " of " + kanji + " is named twice");
              });
    return tables;
}

std::string PartNameTables::ComponentTablePath(const std::string& folder) {
    return platform::JoinPath(folder, "component-names.txt");
}

std::string PartNameTables::KanjiPartTablePath(const std::string& folder) {
    return platform::JoinPath(folder, "kanji-part-names.txt");
}

PartNameTables PartNameTables::Load(const std::string& folder) {
    return Parse(ReadTableFile(ComponentTablePath(folder)), ReadTableFile(KanjiPartTablePath(folder)));
}

std::optional<std::string> PartNameTables::Component(const std::string& key, const std::string& position) const {
    if (const auto found = components_.find({key, position}); found != components_.end()) return found->second;
    // The empty position is the general line, tried only after the exact one; a name given for
    // some other position is never borrowed.
    if (const auto found = components_.find({key, ""}); found != components_.end()) return found->second;
    return std::nullopt;
}

// An exact match only: nothing found tells ClueWords to go on to the stroke and component names.
std::optional<std::string> PartNameTables::KanjiPart(const std::string& kanji, int number) const {
    if (const auto found = kanjiParts_.find({kanji, number}); found != kanjiParts_.end()) return found->second;
    return std::nullopt;
}

std::optional<std::string> StrokeName(const std::string& strokeType) {
    const std::u32string type = platform::DecodeUtf8(strokeType);
    if (type.empty()) return std::nullopt;
    for (const StrokeShape& shape : kStrokeShapes) {
        // Only the first character is compared, so "㇔a" finds the same name as "㇔".
        if (shape.type == type.front()) return std::string(shape.name);
    }
    return std::nullopt;
}

}  // namespace velmora::traces
