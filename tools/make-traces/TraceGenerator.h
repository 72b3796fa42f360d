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
// `readings` name the parts in the part dictionary.
std::vector<std::string> GenerateTraces(const std::string& kanjivgFolder, const std::string& outFolder,
                                        const TraceSelection& selection, const KanjiReadings& readings);

// A grouping file in the layout of traces/KJBlock.txt for the given characters, in their order
// (the lessons' part table). Returns the KanjiVG files read; raises as GenerateTraces does.
std::vector<std::string> WriteBlockFile(const std::string& kanjivgFolder, const std::string& outPath,
                                        const std::vector<char32_t>& characters);

}  // namespace velmora::traces
