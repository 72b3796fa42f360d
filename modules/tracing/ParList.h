#pragma once
// The tracing task's saved task lists and presentation settings, and their file
// "_Bolvent/ParList.txt": a header line, the record count, the selected list, then two lines per
// record (the default record first). Fields are joined by the comma-text rules.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/StringList.h"

namespace velmora::tracing {

// How the model is presented (SETTING::condition), as the file stores it.
enum Condition : int { kConditionTrace = 1, kConditionLookAndWrite = 2 };
// How the model's lines are drawn (SETTING::lineStyle), as the file stores it.
enum LineStyle : int { kLineThick = 1, kLineDotted = 2, kLineThin = 3 };

// One task list with the way its model is presented.
struct SETTING {
    std::string name;   // UTF-8
    std::string chars;  // the characters to ask, in order (UTF-8)
    int condition = kConditionTrace;  // a Condition
    int lineStyle = kLineThick;       // a LineStyle
    bool startEnd = false;
    bool cross = false;
    bool leftArea = false;
    int R = 0, G = 0, B = 0;  // colour of the left half, 0 to 255 each
    int duration = 0;         // item 0 to 4 of "1秒" … "5秒"
    friend bool operator==(const SETTING&, const SETTING&) = default;
};

inline constexpr std::string_view kParListHeader = "settings_for_Fovela_Bolvent(2014zenbi)";
// Relative to the current directory.
inline constexpr std::string_view kParListPath = "_Bolvent/ParList.txt";
// The name the default record is written with.
inline constexpr std::string_view kDefaultRecordName = "default";

// What the file holds: the default record, the saved lists, and the selected list (-1 none).
struct ParList {
    SETTING defaultSetting;
    std::vector<SETTING> settings;
    int last = -1;
};

// The five lines written when there is no file yet.
platform::StringList SeedParList();

struct ParListRead {
    bool recognised = false;  // false: not a settings file, nothing was taken from it
    ParList list;
    std::string problem;  // empty when the file was read without a fault; else the faults, one a line
};

// Reads the lines of a settings file. A first line that is neither the header nor the header
// with a few bytes damaged is not recognised (unless the file starts with its count line).
// Records are found by what their lines hold: a name line and the value line after it, so a
// line lost, doubled, blank or broken costs its own record at most; a name line without its
// value line keeps its characters with the seed's presentation. The announced count is checked,
// not obeyed. Fields that are not integers read as 0 (the selection as -1); values outside their
// range take the default record's seed value, a selection beyond the saved lists reads as -1.
// When lines were lost and the first record is not named "default", it is taken as a saved list.
// Every fault is reported in `problem` (in Japanese, with its line and at most a short quote of
// the text), and reading goes on.
ParListRead ParseParList(const platform::StringList& lines);

// The lines of `list` as the file holds them: the default record written with the name "default".
platform::StringList FormatParList(const ParList& list);

}  // namespace velmora::tracing
