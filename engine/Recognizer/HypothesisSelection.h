#pragma once
// Which character hypotheses of a lattice the handle family hands to the caller as blocks: every
// valid node whose best score is at least the block threshold, and every node of the best path.
#include <vector>

#include "LatticeManager/SegmentationLattice.h"
#include "Recognizer/BlockResult.h"

namespace velmora {

struct SelectedHypotheses {
    std::vector<BlockHypothesis> kept;  // in set order; within a group, longest node first
    std::vector<int> pathBlocks;        // index in kept of each best-path node, in reading order
};

// The path nodes must be nodes of the lattice.
SelectedHypotheses SelectHypotheses(SegmentationLattice& lattice, const std::vector<LatticeNode*>& bestPath);

}  // namespace velmora
