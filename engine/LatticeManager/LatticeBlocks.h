#pragma once
// The blocks of one lattice build: runs of strokes between two strokes whose cut kind is not
// NoCut. A lattice node spans one or more consecutive blocks.
#include <cstdint>
#include <vector>

#include "Recognizer/Ink/Stroke.h"

namespace velmora {

struct LatticeBlock {
    std::int32_t first = 0;  // inclusive stroke range
    std::int32_t last = 0;
    std::int32_t endKind = LineStart;    // cut kind of the stroke after the block; LineStart at the end of the ink
    std::int32_t startKind = LineStart;  // kind of the last hard cut (LineStart or CertainCut) at or before first
};

// Cuts the strokes into blocks by their cut kinds; the first stroke always starts a block.
std::vector<LatticeBlock> CutIntoBlocks(const std::vector<Stroke>& strokes);

// Bounds the run of blocks between two hard cuts, which becomes one lattice set: after every
// maxRun blocks of a run the block ends with a certain cut. A set of n blocks holds n(n + 1)/2
// nodes; without the bound, ink of many small strokes (a row of dashes) that segmentation finds
// no certain cut in would make one set of them all.
void BoundRuns(std::vector<LatticeBlock>& blocks, int maxRun);

// A line start or a certain cut: no node crosses it.
inline bool IsHardCut(std::int32_t kind) { return kind == LineStart || kind == CertainCut; }

}  // namespace velmora
