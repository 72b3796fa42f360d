/*
 * Copies a finished search's path and text out of the shared engine, and selects blocks while the
 * lattice nodes still exist.
 */
#include "Recognizer/SearchOutcome.h"

namespace velmora {

SearchOutcome TakeSearchOutcome(Recognizer& search, SegmentationLattice* lattice) {
    SearchOutcome outcome;
    const PathCharacter* path = search.BestPath();
    const int n = path ? search.BestPathLength() : 0;
    outcome.path.assign(path, path + n);
    if (const char* text = search.ResultText()) outcome.text = text;
    const std::vector<LatticeNode*>& nodes = search.BestPathNodes();
    // The node list can be empty although the path's copies remain, after ForgetLatticeNodes.
    if (lattice && n > 0 && !nodes.empty()) {
        outcome.blocks = SelectHypotheses(*lattice, nodes);
        outcome.hasBlocks = true;
    }
    return outcome;
}

}  // namespace velmora
