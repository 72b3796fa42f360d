/*
 * Adds one line's cuts to the running counts in a single pass, closing a lattice set at each
 * certain cut.
 */
#include "GapTally.h"

#include "LatticeManager/Segmentation/SegmentCharacter.h"

namespace velmora::report {

namespace {

long NodesOfSet(long blocks) { return blocks * (blocks + 1) / 2; }

}  // namespace

void AddLine(GapCounts& counts, const LineCuts& line) {
    ++counts.lines;
    counts.characters += line.characters;
    counts.unproposedBoundaries += line.unproposedBoundaries;
    // Starts at 1 because a line with k cuts has k + 1 blocks.
    long blocksInSet = 1;
    for (const LabelledCut& cut : line.cuts) {
        const int label = cut.boundary ? 1 : 0;
        ++counts.cuts[label];
        if (cut.decision > segmentation::kCertainCutDecision) ++counts.confident[label];
        if (cut.features[10] > segmentation::kCertainCutWidth) ++counts.wide[label];
        if (!segmentation::IsCertainCut(cut.decision, cut.features)) {
            ++blocksInSet;
            continue;
        }
        ++counts.certain[label];
        counts.nodes += NodesOfSet(blocksInSet);
        ++counts.sets;
        blocksInSet = 1;
    }
    counts.blocks += static_cast<long>(line.cuts.size()) + 1;
    // No cut closes the last set, so it is added here; a line without cuts thus gives one set and
    // one node.
    counts.nodes += NodesOfSet(blocksInSet);
    ++counts.sets;
}

}  // namespace velmora::report
