#pragma once
// The tables we write that name the parts of kanji on the writing sheets: "component-names.txt"
// (a component, by where it stands) and "kanji-part-names.txt" (one part of one kanji), both in
// this folder, and the names of single strokes. See the head of each table for its lines.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace velmora::traces {

// A clue word is printed over a part's writing cell; longer words would run into the next
// column of the sheet.
inline constexpr std::size_t kMaxClueLength = 8;

// Whether the text can stand over a part: one to kMaxClueLength characters, each a hiragana, a
// katakana or the long-vowel mark, so that a first-grader can read it (no kanji, no codes); names
// joined are set apart by one "・" (ノ・よこぼう), so that they do not run together into another
// word (ひととき).
bool IsClueWord(const std::string& utf8);

class PartNameTables {
public:
    // Parses the two tables' texts (UTF-8). Raises std::runtime_error naming the table and line
    // for a line that is not three fields, a part number that is not a positive integer, a name
    // that is no clue word, or a key given twice.
    static PartNameTables Parse(const std::string& componentText, const std::string& kanjiPartText);
    // Reads the two tables from `folder`; raises platform::FileOpenError when one cannot be read.
    static PartNameTables Load(const std::string& folder);
    // The tables' paths in `folder`.
    static std::string ComponentTablePath(const std::string& folder);
    static std::string KanjiPartTablePath(const std::string& folder);

    // The name of a component (its element, or the elements inside joined by "+") at a position:
    // the line for that position, else the line for any position.
    std::optional<std::string> Component(const std::string& key, const std::string& position) const;
    // The name of part `number` (1 for the first) of a kanji.
    std::optional<std::string> KanjiPart(const std::string& kanji, int number) const;

private:
    std::map<std::pair<std::string, std::string>, std::string> components_;
    std::map<std::pair<std::string, int>, std::string> kanjiParts_;
};

// The name a teacher gives a single stroke, by its KanjiVG stroke type ("㇐" よこぼう, "㇒" ノ,
// "㇔" てん …; a variant letter after the type is ignored); nothing for a type without one.
std::optional<std::string> StrokeName(const std::string& strokeType);

}  // namespace velmora::traces
