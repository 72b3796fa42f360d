#pragma once
// The lattice of character hypotheses of one ink set. After a build the first set holds only the
// start node, the last set only the end node, and the sets between cover the strokes in writing
// order, each between two hard cuts. Builds are incremental: sets before the first changed stroke
// keep their nodes and search state.
#include <cstdint>
#include <vector>

#include "LatticeManager/LatticeSet.h"
#include "Recognizer/Ink/InkSet.h"

namespace velmora {

struct SegmentationLattice {
    bool hasWritingBox = false;  // the ink had a writing box at the last build
    std::vector<LatticeSet> sets;
    std::int32_t firstChangedSet = 0;  // first set whose nodes are new or rebuilt

    // Rebuilds the sets from the first stroke whose cut kind changed (the ink set's
    // changedStrokes) and links every set to the one before it. Node addresses of sets before
    // firstChangedSet stay valid.
    void Build(const InkSet& inkSet);

    // Gives the nodes of a set their kinds from the kind of the hard cut before it (startKind)
    // and after it (endKind).
    static void MarkNodeKinds(LatticeSet& set, std::int32_t startKind, std::int32_t endKind);
    // Replaces the predecessor lists of next's nodes: each valid node lists the valid nodes that
    // may precede it; an invalid node lists none.
    static void LinkSets(LatticeSet& previous, LatticeSet& next);
};

}  // namespace velmora
