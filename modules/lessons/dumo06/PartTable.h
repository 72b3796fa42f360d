#pragma once
// The kanji parts lesson's data: the part table "KJBlock.txt" (per kanji its school grade and the
// stroke counts at the end of each of its parts) and the task-list lines, a kanji followed by its
// reading in "（" "）".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "modules/shared/StrokeList.h"

namespace velmora::lessons {

// One kanji of the part table, and the question record of the lesson.
struct BLK {
    std::int32_t grade = 0;
    std::string kanji;                  // UTF-8
    std::vector<std::int32_t> partEnds;  // cumulative stroke counts, one per part, in part order
    std::string reading;                // only in questions
};

// The part table from its lines, in groups of three: the kanji (field 0), the grade (field 1)
// and the part ends (fields 1 and on). A group is left out when a field it needs is missing or
// is not a number, or when its part ends do not rise from 1 up; so is an unfinished last group.
std::vector<BLK> ReadPartTable(const std::vector<std::string>& lines);

// The index of the first entry of `blocks` whose kanji is `kanji`, -1 when none is.
int FindBlock(const std::vector<BLK>& blocks, const std::string& kanji);

// A task-list line as a question: its first character must be a kanji of `blocks` and the line
// must hold "（" and "）"; the reading is what follows the first "（" up to the next "）" (to the
// end of the line when none follows), so "祭り（まつり）" reads "まつり".
std::optional<BLK> ParseQuestionLine(const std::string& line, const std::vector<BLK>& blocks);

// The strokes of part `part` (0-based) of a kanji's trace.
modules::StrokeList PartStrokes(const modules::StrokeList& strokes, const std::vector<std::int32_t>& partEnds,
                                int part);

// True when the trace holds every stroke the part ends name.
bool TraceHoldsParts(const modules::StrokeList& strokes, const std::vector<std::int32_t>& partEnds);

}  // namespace velmora::lessons
