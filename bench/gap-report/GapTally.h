#pragma once
// Counting for the gap report: the proposed cuts of synthetic lines, each labelled by whether a
// glyph starts at it, against the rule that makes a cut certain; and the lattice sets and nodes
// that the certain cuts leave (every run of n blocks between hard cuts gives n(n + 1)/2 nodes,
// before the lattice drops the over-wide ones).
#include <array>
#include <cstdint>
#include <vector>

#include "LatticeManager/Segmentation/GapClassifierModel.h"

namespace velmora::report {

struct LabelledCut {
    bool boundary = false;  // a glyph starts at the stroke after the cut
    double decision = 0;    // the gap classifier's decision value
    std::array<std::int32_t, segmentation::kGapFeatureCount> features{};
};

struct LineCuts {
    int characters = 0;
    int unproposedBoundaries = 0;   // glyph starts that no cut was proposed for
    std::vector<LabelledCut> cuts;  // in stroke order
};

// Counts indexed by the label: [0] cuts inside a glyph, [1] glyph boundaries.
struct GapCounts {
    long lines = 0;
    long characters = 0;
    long unproposedBoundaries = 0;
    std::array<long, 2> cuts{};
    std::array<long, 2> confident{};  // decision value above the certain-cut level
    std::array<long, 2> wide{};       // f10 above the certain-cut width
    std::array<long, 2> certain{};
    long blocks = 0;
    long sets = 0;
    long nodes = 0;

    long Boundaries() const { return cuts[1] + unproposedBoundaries; }
};

void AddLine(GapCounts& counts, const LineCuts& line);

}  // namespace velmora::report
