#pragma once
// Stroke traces: a character's strokes as evenly spaced integer points in the 4000-unit square
// the tracing task draws model characters from, and the lines of the trace file that hold them.
#include "kanjivg/KanjiVgCharacter.h"
#include "platform/core/StringList.h"

#include <vector>

namespace velmora::traces {

inline constexpr int kTraceSize = 4000;
// Distance between neighbouring points of a trace, in trace units.
inline constexpr double kPointSpacing = 40.0;

struct TracePoint {
    int x = 0;
    int y = 0;
    bool operator==(const TracePoint&) const = default;
};
using TraceStroke = std::vector<TracePoint>;

// Every stroke scaled from the design square to the trace square (y still pointing down,
// rounded to the nearest unit, kept inside 0 .. 4000) and resampled at equal arc-length steps
// of about spacing: the first and last points are kept, and every stroke has at least two points.
std::vector<TraceStroke> MakeTraceStrokes(const kanjivg::Character& character, double spacing = kPointSpacing);

// The trace file's lines: "\"画数\"", the stroke count, the side of the square (a line readers
// skip), then per stroke its point count followed by x and y of each point on lines of their own.
platform::StringList TraceFileLines(const std::vector<TraceStroke>& strokes);

}  // namespace velmora::traces
