/*
 * Splits a stroke sequence into consecutive blocks at its cuts, then optionally hardens some soft
 * cuts to limit how many blocks stand between hard ones.
 */
#include "LatticeManager/LatticeBlocks.h"

namespace velmora {

std::vector<LatticeBlock> CutIntoBlocks(const std::vector<Stroke>& strokes) {
    std::vector<LatticeBlock> blocks;
    if (strokes.empty()) return blocks;
    std::int32_t runStart = 0;
    std::int32_t lastHardKind = LineStart;
    const auto n = static_cast<std::int32_t>(strokes.size());
    for (std::int32_t j = 1; j < n; ++j) {
        const std::int32_t kind = strokes[j].cutKind;
        if (kind != LineStart && kind != CandidateCut && kind != CertainCut) continue;
        // Kinds LineStart, NoCut, CandidateCut, CertainCut give blocks 0-1, 2-2 and 3-3; only the
        // last has startKind CertainCut, as lastHardKind changes after the push.
        blocks.push_back({runStart, j - 1, kind, lastHardKind});
        if (IsHardCut(kind)) lastHardKind = kind;
        runStart = j;
    }
    blocks.push_back({runStart, n - 1, LineStart, lastHardKind});
    return blocks;
}

void BoundRuns(std::vector<LatticeBlock>& blocks, int maxRun) {
    int run = 0;
    std::int32_t lastHardKind = LineStart;
    for (LatticeBlock& block : blocks) {
        block.startKind = lastHardKind;
        // With maxRun 3, the third soft-ended block in a row becomes hard.
        if (!IsHardCut(block.endKind) && ++run == maxRun) block.endKind = CertainCut;
        if (IsHardCut(block.endKind)) {
            lastHardKind = block.endKind;
            run = 0;
        }
    }
}

}  // namespace velmora
