#pragma once
// The kanji part dictionary "traces/KDic.txt" the writing worksheets read: four lines per kanji,
//   0: the kanji
//   1: its stroke count (not read by the worksheets)
//   2: ",e1,e2,...": the cumulative stroke counts at the end of each part (first field empty)
//   3: ",w1,w2,...": one clue word per part, the way a child names the part
// The parts are those of CharacterParts, so they agree with the grouping file.
#include "make-traces/StrokeBlocks.h"
#include "platform/core/StringList.h"

#include <map>
#include <string>
#include <vector>

namespace velmora::traces {

// The first reading of each kanji, in hiragana: its first Japanese (kun) reading without the
// okurigana dot and affix dashes ("ば.ける" → "ばける"), else its first Sino-Japanese (on) reading
// turned into hiragana. Keys and values are UTF-8.
using KanjiReadings = std::map<std::string, std::string>;

// Parses the text of a kanjidic file (already decoded to UTF-8): one kanji per line, its readings
// in katakana (on) and hiragana (kun) among the other fields, the name readings after "T1"/"T2".
KanjiReadings ParseKanjidic(const std::string& utf8Text);
// Reads a kanjidic file (EUC-JP); raises platform::FileOpenError when it cannot be read.
KanjiReadings LoadKanjidic(const std::string& path);

// The clue word of one part: the usual name of a radical form (亻 → にんべん, 阝 on the left →
// こざとへん), else the component's reading as a kanji (木 → き), else the component itself; for a
// component without a name, the clue words of the named components inside it joined by "と";
// empty for strokes that belong to no component.
std::string ClueWord(const CharacterPart& part, const KanjiReadings& readings);

// Appends the kanji's four lines; `character` is used for a single part without an element.
void AddPartEntry(platform::StringList& file, const std::string& character, const std::vector<CharacterPart>& parts,
                  const KanjiReadings& readings);

}  // namespace velmora::traces
