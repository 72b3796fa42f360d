#pragma once
// What one search on a context's ink gave, kept with that context: the engine's lattice and search
// serve every context of the engine in turn, so a context's results are built from its own last
// outcome, never from whatever the engine searched last.
#include <string>
#include <vector>

#include "Recognizer/HypothesisSelection.h"
#include "Recognizer/Recognizer.h"

namespace velmora {

struct SearchOutcome {
    std::vector<PathCharacter> path;  // the best path's copies, in reading order
    std::string text;                 // Shift-JIS, as the search's result text gives it
    bool hasBlocks = false;           // a lattice and a non-empty path: there is a block result
    SelectedHypotheses blocks;
    // The search did not finish (it raised, e.g. out of memory): there is no reading at all.
    bool failed = false;

    // What a context holds while its search runs: should the search raise part-way, the context
    // is left with no reading, never with the one before.
    static SearchOutcome Unfinished() {
        SearchOutcome outcome;
        outcome.failed = true;
        return outcome;
    }

    // The lattice the blocks came from is gone; the path and its text stay.
    void DropBlocks() {
        hasBlocks = false;
        blocks = {};
    }
};

// The outcome of the search that has just run on lattice (null when there was none).
SearchOutcome TakeSearchOutcome(Recognizer& search, SegmentationLattice* lattice);

}  // namespace velmora
