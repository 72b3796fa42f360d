#pragma once
// Strokes in writing order, each an ordered list of points: the shape of a model character
// (from its stroke trace) and of captured ink alike.
#include <cstdint>
#include <vector>

namespace velmora::modules {

struct StrokePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const StrokePoint&, const StrokePoint&) = default;
};

using StrokePoints = std::vector<StrokePoint>;
using StrokeList = std::vector<StrokePoints>;

}  // namespace velmora::modules
