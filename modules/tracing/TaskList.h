#pragma once
// The tracing task's task list: one item per selected character that has a stroke trace, each
// with its block numbers from the trace grouping file "traces/KJBlock.txt".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::tracing {

struct TASK {
    std::string character;             // one character, UTF-8
    std::vector<std::int32_t> blocks;  // kept with the item; no step of the task reads them
};

// Fills `tasks` from `selectedText`: one item per character, in order (repeats included), that
// has a trace in "traces/" or "traces/Kana/" under `workingFolder` (the current directory).
// Characters without a trace, line breaks and path separators are skipped. Then each item gets
// the numbers of the line after the first line of "traces/KJBlock.txt" that begins with its
// character (fields from the second on), or, when there is no such line, the stroke count of
// its "traces/Kana/" trace.
// Returns an empty text when all went well, else the message for the caller to show (the first
// problem met, in Japanese, naming the file); every item stays in the list, an item whose blocks
// could not be read without blocks. A grouping file missing from a working folder that is not
// `programFolder` (when given) is the task started from another folder: the message says so.
std::string BuildTaskList(std::string_view selectedText, std::vector<TASK>& tasks,
                          const std::string& workingFolder = ".", const std::string& programFolder = {});

}  // namespace velmora::tracing
