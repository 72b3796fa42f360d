/*
 * Turns the nodes of a searched lattice into a flat list of block hypotheses and expresses the
 * best path as indices into that list. The path nodes are marked first, the sets are then
 * filtered, and each kept node remembers its list position in blockIndex. A last pass over the
 * path reads those positions and removes the marks.
 */
#include "Recognizer/HypothesisSelection.h"

#include <cstring>

namespace velmora {

SelectedHypotheses SelectHypotheses(SegmentationLattice& lattice, const std::vector<LatticeNode*>& bestPath) {
    for (LatticeNode* node : bestPath) node->onBestPath = true;
    SelectedHypotheses selected;
    auto& sets = lattice.sets;
    // The first and last sets are skipped; writing the bound as s + 1 avoids unsigned wraparound
    // when there are no sets.
    for (std::size_t s = 1; s + 1 < sets.size(); ++s) {
        LatticeSet& set = sets[s];
        for (int g = 0; g < set.GroupCount(); ++g) {
            for (int k = set.groupCount[g]; k-- > 0;) {
                LatticeNode& node = set.Node(g, k);
                if (!node.onBestPath && !(node.valid && IsKeptHypothesis(node.score[0], false))) continue;
                node.blockIndex = static_cast<std::int32_t>(selected.kept.size());
                BlockHypothesis h;
                h.firstStroke = node.firstStroke;
                h.lastStroke = node.lastStroke;
                h.left = node.unionBox.left;
                h.right = node.unionBox.right;
                std::memcpy(h.scores, node.score, sizeof h.scores);
                std::memcpy(h.codes, node.codes, sizeof h.codes);
                h.selected = node.selected;
                selected.kept.push_back(h);
            }
        }
    }
    for (LatticeNode* node : bestPath) {
        selected.pathBlocks.push_back(node->blockIndex);
        node->onBestPath = false;
        node->blockIndex = 0;
    }
    return selected;
}

}  // namespace velmora
