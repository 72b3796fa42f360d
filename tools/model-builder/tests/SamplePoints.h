#pragma once
// The points of synthesised samples, for tests that compare two runs of the sample pipeline.
#include <vector>

#include "SampleSynthesizer.h"

namespace velmora::modelbuilder::testing {

// Every sample's points, its strokes one after another.
inline std::vector<std::vector<PatternPoint>> PointsOf(const std::vector<Sample>& samples) {
    std::vector<std::vector<PatternPoint>> out;
    for (const auto& s : samples) {
        out.emplace_back();
        for (const auto& stroke : s.pattern.strokes)
            out.back().insert(out.back().end(), stroke.points.begin(), stroke.points.end());
    }
    return out;
}

}  // namespace velmora::modelbuilder::testing
