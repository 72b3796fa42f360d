#pragma once
// One recognition request through a bound engine table: the call sequence that both the
// tracing task's check and the input pad's button run.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "RecognizerApi.h"
#include "StrokeList.h"

namespace velmora::modules {

// The engine takes at most this many points in one VelmoraAddStroke call.
inline constexpr std::size_t kMaxPointsPerStroke = 10000;

// The writing area the ink was captured in; the box sent for it is WritingBoxCovering's.
struct WritingArea {
    int width = 0;
    int height = 0;
};

// The writing box handed to the engine, edges inclusive.
struct WritingBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const WritingBox&, const WritingBox&) = default;
};

// The box sent for a writing area: (0, 0, width, height), grown to cover every point of `strokes`.
// A stroke that a child runs past the edge still belongs to the character written there; the
// engine gives a stroke centred outside every box a box of its own and would read two characters.
WritingBox WritingBoxCovering(WritingArea area, const StrokeList& strokes);

// Fills `buffer` with the points of `stroke` that are sent: indexes 0, 3, 6, … (every third
// point, the last one only when its index is a multiple of 3). A stroke so long that this
// would exceed kMaxPointsPerStroke is thinned with a wider, even step instead, so the whole
// stroke still reaches the engine.
void SampleStroke(const StrokePoints& stroke, std::vector<InkPoint>& buffer);

// Clears the writing boxes, adds WritingBoxCovering(area, strokes) as the one box when an area is
// given, clears the ink, sends each non-empty stroke (sampled as above), recognises and returns
// the result's text converted from Shift-JIS to UTF-8 (all lines, CR LF kept; empty when nothing
// was recognised). Returns nullopt,
// calling nothing, when the table is not bound, and nullopt when the engine hands back no result
// record or one without a text (a recognition that failed, e.g. out of memory).
std::optional<std::string> RunRecognitionCheck(const RecognizerApi& api, const StrokeList& strokes,
                                               std::optional<WritingArea> area);

}  // namespace velmora::modules
