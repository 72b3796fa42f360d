#include "LineGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "LatticeManager/Segmentation/GapFeatures.h"

namespace velmora::linemodels {

LineValues MeasureLine(const SyntheticLine& line) {
    LineValues values;
    if (line.glyphs.empty()) return values;
    std::vector<Box> boxes;
    std::int32_t top = line.glyphs.front().top, bottom = line.glyphs.front().bottom;
    for (const auto& g : line.glyphs) {
        boxes.push_back({g.left, g.top, g.right, g.bottom});
        top = std::min(top, g.top);
        bottom = std::max(bottom, g.bottom);
    }
    values.size = segmentation::EstimateCharacterSize(boxes);
    const std::int32_t middle = (top + bottom) / 2;
    long long sum = 0;
    int count = 0;
    for (const auto& g : line.glyphs) {
        const std::int32_t centre = (g.top + g.bottom) / 2;
        if (std::abs(centre - middle) / values.size != 0) continue;
        sum += centre;
        ++count;
    }
    values.centre = count ? static_cast<std::int32_t>(sum / count) : middle;
    return values;
}

}  // namespace velmora::linemodels
