#pragma once
// The text record of one checked tracing item and the names its two files get: the header lines
// (child, information, presentation condition, model character) followed by every captured point
// with its time, and a base name that always stays one file name inside the record folder.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "StrokeList.h"

namespace velmora::tracing {
using modules::StrokeList;

// The folder, relative to the current directory, that every record goes to, and its parent.
inline constexpr std::string_view kRecordParentFolder = "_Bolvent";
inline constexpr std::string_view kRecordFolder = "_Bolvent/record";
// The child dialog's default name; also what an unusable name is replaced by.
inline constexpr std::string_view kDefaultChildName = "ろねみ太郎";

struct StrokeRecord {
    std::string childName;        // UTF-8, as typed
    std::string information;      // the information memo's text, lines joined by line breaks
    std::string condition;        // caption of the condition button that is down
    std::string lineStyle;        // caption of the line-style button that is down
    std::string startEndCaption;  // the start-and-end box's caption when checked, else empty
    std::string modelCharacter;
    const StrokeList* strokes = nullptr;
    const std::vector<std::vector<std::uint32_t>>* times = nullptr;  // parallel to strokes, ms
};

// The lines of the text file, in order (UTF-8; the writer stores them as CP932 with CR LF).
// The information is split as comma text and joined again as delimited text. A stroke whose
// time list is shorter than its points (never made by the capture) gets 0 for the missing times.
std::vector<std::string> StrokeRecordLines(const StrokeRecord& record);

// The child name as one file-name component: path separators, control characters and the
// characters that file names on other systems cannot hold are dropped, as are leading dots (so
// "." and ".." cannot name a folder); an empty result is the default name.
std::string RecordNameComponent(std::string_view childName);

// Local date and time as "yyyymmddhhnnss" (14 digits).
std::string RecordTimeStamp(std::time_t when);

// folder + "/" + component + stamp, or with "_2", "_3", … behind the stamp when a record of that
// base name is already there (`taken` tells whether a base path is in use), so two records saved
// within the same second keep both.
std::string UniqueRecordBase(const std::string& folder, const std::string& component, const std::string& stamp,
                             const std::function<bool(const std::string& basePath)>& taken);

}  // namespace velmora::tracing
