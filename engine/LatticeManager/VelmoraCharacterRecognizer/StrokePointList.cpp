/*
 * Flattens strokes into one buffer in two passes, sizing before filling, so the storage cannot
 * move while points are written.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/StrokePointList.h"

namespace velmora {

RawPointList StrokesToPointList(const Stroke* strokes, int count, std::vector<RawPoint>& buffer) {
    if (!strokes || count <= 0) return {};
    std::size_t needed = 0;
    // Strokes of 3, 1 and 0 points need 3 + 2 + 0 = 5 entries.
    for (int s = 0; s < count; ++s) needed += strokes[s].points.size() + (strokes[s].points.size() == 1 ? 1 : 0);
    if (buffer.size() < needed) buffer.resize(needed);

    std::size_t written = 0;
    for (int s = 0; s < count; ++s) {
        const std::vector<InkPoint>& points = strokes[s].points;
        if (points.empty()) continue;
        const std::size_t first = written;
        for (const InkPoint& point : points)
            buffer[written++] = {static_cast<std::int16_t>(point.x), static_cast<std::int16_t>(point.y),
                                 kRawPointInside};
        // The copy comes before the marks: start and end then fall on separate entries, where a
        // single entry would keep only the end mark.
        if (points.size() == 1) buffer[written++] = buffer[first];
        buffer[first].state = kRawPointStrokeStart;
        buffer[written - 1].state = kRawPointStrokeEnd;
    }
    return {buffer.data(), static_cast<std::int32_t>(written)};
}

}  // namespace velmora
