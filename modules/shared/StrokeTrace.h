#pragma once
// Reader of stroke-trace files: one text file per model character under "traces/" in the
// program folder, listing its strokes in writing order in a 4000-unit square.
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
// - A count or coordinate that is not a number, or a file shorter than its counts: not loaded,
//   no strokes, and a message naming the file and the line.
// `programFolder` is the folder the "traces/" tree lives in (the executable's folder).
StrokeTraceLoad LoadStrokeTrace(const std::string& character, int size, StrokeList& strokes,
                                TraceKind kind = TraceKind::Kanji, const std::string& programFolder = {});

}  // namespace velmora::modules
