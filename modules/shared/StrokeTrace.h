#pragma once
// Reader of stroke-trace files: one text file per model character under "traces/" in the
// program folder, listing its strokes in writing order in a 4000-unit square.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "StrokeList.h"

namespace velmora::modules {

// Which trace folder a character is looked up in.
enum class TraceKind {
    Kanji,           // "traces/", falling back to "traces/Kana/" when the file is not there
    Kana,            // "traces/Kana/"
    Bushu,           // "traces/Bush/"
    KanjiComponent,  // "traces/KCmp/"
};

// Limits well above any real trace (a few dozen strokes of a few hundred points): a trace past
// them is refused before its points are read.
inline constexpr std::int32_t kMaxTraceStrokes = 200;
inline constexpr std::int32_t kMaxTraceStrokePoints = 5000;
inline constexpr std::int32_t kMaxTracePoints = 20000;
// A trace within those limits takes well under a megabyte.
inline constexpr std::size_t kMaxTraceBytes = 4u << 20;

// Outcome of LoadStrokeTrace. `message` is for the caller's message box; empty when loaded.
struct StrokeTraceLoad {
    bool loaded = false;
    std::string message;
};

// True when `character` can name a trace file: not empty, and no control character or path
// separator that could make "traces/" + character + ".txt" name a file outside its folder.
bool CanNameTrace(std::string_view character);

// Fills `strokes` with the trace of `character` (UTF-8, the file name without ".txt"), scaled
// from the 4000-unit square onto a square of `size` pixels: every coordinate times
// size * 0.00025, truncated toward zero.
// - No file (or a name that CanNameTrace refuses): not loaded, message "File Not Found\n" + path.
// - A first line other than "画数" with its quotes: loaded, with no strokes.
// - A count or coordinate that is not a number, a count past the limits above, or a file shorter
//   than its counts: not loaded, no strokes, and a message naming the file and the line.
// - A file larger than kMaxTraceBytes or one that cannot be read: not loaded, with a message.
// `programFolder` is the folder the "traces/" tree lives in (the executable's folder).
StrokeTraceLoad LoadStrokeTrace(const std::string& character, int size, StrokeList& strokes,
                                TraceKind kind = TraceKind::Kanji, const std::string& programFolder = {});

}  // namespace velmora::modules
