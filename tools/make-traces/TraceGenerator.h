#pragma once
// Writes the stroke-trace tree of the program folder from KanjiVG:
//   traces/<kanji>.txt, traces/Kana/<hiragana>.txt (file names are the characters, UTF-8)
//   traces/KJBlock.txt (kanji in the given order, then the hiragana)
// All files are CP932 with CR LF line ends, each written through a temporary file and renamed.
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
std::vector<std::string> GenerateTraces(const std::string& kanjivgFolder, const std::string& outFolder,
                                        const TraceSelection& selection);

}  // namespace velmora::traces
