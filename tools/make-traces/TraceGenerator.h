#pragma once
// Writes the stroke-trace tree of the program folder from KanjiVG:
//   traces/<kanji>.txt, traces/Kana/<hiragana>.txt (file names are the characters, UTF-8)
//   traces/KJBlock.txt (kanji in the given order, then the hiragana)
//   traces/KDic.txt (the part dictionary of the kanji, in the given order)
// All files are CP932 with CR LF line ends, each written through a temporary file and renamed.
#include "make-traces/PartDictionary.h"

#include <string>
#include <vector>

namespace velmora::traces {

struct TraceSelection {
    std::vector<char32_t> kanji;
    std::vector<char32_t> kana;
};

// The picker's kanji in grid order, and every hiragana that folder holds (at least the picker's
// 46; a missing one raises kanjivg::KanjiVgError, as does a missing kanji later).
TraceSelection PickerSelection(const std::string& kanjivgFolder);

// Returns the KanjiVG files read, for build-dependency tracking. Raises kanjivg::KanjiVgError for
// a missing or broken character file and platform::FileCreateError when a file cannot be written.
// `names` and `readings` name the parts in the part dictionary (ClueWords); the parts that only a
// reading names are appended to `unnamed`.
std::vector<std::string> GenerateTraces(const std::string& kanjivgFolder, const std::string& outFolder,
                                        const TraceSelection& selection, const PartNameTables& names,
                                        const KanjiReadings& readings, std::vector<UnnamedPart>& unnamed);

// The kanji parts lesson's part table for the given school kanji, in their order: three lines
// per kanji,
//   0: the kanji
//   1: ",g": its school grade (first field empty)
//   2: ",e1,e2,...": the cumulative stroke counts at the end of each part (first field empty)
// with the part boundaries of the grouping file. Returns the KanjiVG files read; raises as
// GenerateTraces does, and kanjivg::KanjiVgError for a character without a school grade.
std::vector<std::string> WritePartTable(const std::string& kanjivgFolder, const std::string& outPath,
                                        const std::vector<char32_t>& characters);

}  // namespace velmora::traces
