#pragma once
// The kanji part dictionary "traces/KDic.txt" the writing worksheets read: four lines per kanji,
//   0: the kanji
//   1: its stroke count (not read by the worksheets)
//   2: ",e1,e2,...": the cumulative stroke counts at the end of each part (first field empty)
//   3: ",w1,w2,...": one clue word per part, the way a teacher names the part for a child
// The parts are those of CharacterParts, so they agree with the grouping file.
#include "make-traces/PartNames.h"
#include "make-traces/StrokeBlocks.h"
#include "platform/core/StringList.h"

#include <map>
#include <string>
#include <vector>

namespace velmora::traces {

// The most common reading of each kanji, in hiragana, as the name it goes by: its first Japanese
// (kun) reading that is a word of its own (no okurigana, no affix: 木 き, 寺 てら), else its first
// Sino-Japanese (on) reading turned into hiragana (交 こう, 化 か). Keys and values are UTF-8.
using KanjiReadings = std::map<std::string, std::string>;

// Parses the text of a kanjidic file (already decoded to UTF-8): one kanji per line, its readings
// in katakana (on) and hiragana (kun) among the other fields, the name readings after "T1"/"T2".
KanjiReadings ParseKanjidic(const std::string& utf8Text);
// Reads a kanjidic file (EUC-JP); raises platform::FileOpenError when it cannot be read.
KanjiReadings LoadKanjidic(const std::string& path);

// A part that our tables do not name, named by a reading instead.
struct UnnamedPart {
    std::string kanji;
    int number = 0;      // 1 for the first part
    std::string clue;    // the reading it was given
};

// The clue words of a kanji's parts, in part order, the way a teacher names each for a child:
//   1. the kanji's own line for that part (kanji-part-names.txt);
//   2. a part of one stroke, in a kanji of several parts, by the stroke (よこぼう, ノ, てん …);
//   3. the component's line for its position (component-names.txt), the component being the
//      part's element (first as the form of its original, "月(肉)", where KanjiVG gives one), or
//      for a part without one the elements inside it joined by "+";
//   4. for a part without an element, the names of the components inside it joined by "・",
//      when each has one and the whole fits over a cell;
//   5. otherwise the component's most common reading, or the kanji's when the component is no
//      kanji of the reading list; such a part is appended to `unnamed`.
// Every clue is a clue word (IsClueWord). Raises std::runtime_error when a part gets none.
std::vector<std::string> ClueWords(const std::string& kanji, const std::vector<CharacterPart>& parts,
                                   const PartNameTables& names, const KanjiReadings& readings,
                                   std::vector<UnnamedPart>& unnamed);

// Appends the kanji's four lines with the clue words of ClueWords.
void AddPartEntry(platform::StringList& file, const std::string& character, const std::vector<CharacterPart>& parts,
                  const std::vector<std::string>& clues);

}  // namespace velmora::traces
