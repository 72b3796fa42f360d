/*
 * Collects a line's glyph boxes and vertical extent and has the engine's segmentation functions
 * derive size and centre from them.
 */
#include "LineGeometry.h"

#include <algorithm>
#include <vector>

#include "LatticeManager/Segmentation/GapFeatures.h"

namespace velmora::linemodels {

LineValues MeasureLine(const SyntheticLine& line) {
    LineValues values;
    // Keeps the defaults, size 1 and centre 0; front() below needs at least one glyph.
    if (line.glyphs.empty()) return values;
    std::vector<Box> boxes;
    std::int32_t top = line.glyphs.front().top, bottom = line.glyphs.front().bottom;
    for (const auto& g : line.glyphs) {
        boxes.push_back({g.left, g.top, g.right, g.bottom});
        top = std::min(top, g.top);
        bottom = std::max(bottom, g.bottom);
    }
    values.size = segmentation::EstimateCharacterSize(boxes);
    values.centre = segmentation::LineCentreOfGroups(boxes, (top + bottom) / 2, values.size);
    return values;
}

}  // namespace velmora::linemodels
