#pragma once
// The nodes between two hard cuts. A set over n blocks has n groups; group g holds the n - g nodes
// that begin at block g, ordered by length (node k of group g spans blocks g ... g + k), so the
// last node of every group ends at the set's last block.
#include <cstdint>
#include <span>
#include <vector>

#include "LatticeManager/LatticeBlocks.h"
#include "LatticeManager/LatticeNode.h"

namespace velmora {

// A run without a hard cut is split into sets of at most this many blocks, far more than a line
// of real writing has between two certain cuts: the node count and its memory grow with the
// square of it.
constexpr int kMaxBlocksPerSet = 128;

struct LatticeSet {
    std::vector<std::int32_t> groupStart;  // index in nodes of each group's first node
    std::vector<LatticeNode> nodes;        // group after group
    std::vector<std::int32_t> groupCount;  // nodes per group

    int GroupCount() const { return static_cast<int>(groupCount.size()); }
    LatticeNode& Node(int group, int k) { return nodes[groupStart[group] + k]; }
    const LatticeNode& Node(int group, int k) const { return nodes[groupStart[group] + k]; }
    LatticeNode& LastOfGroup(int group) { return Node(group, groupCount[group] - 1); }

    // A set of one node (the start or the end of the lattice).
    static LatticeSet SingleNode(std::int32_t kind);

    // New nodes over the blocks, with their node values taken from the strokes.
    void BuildFresh(std::span<const LatticeBlock> blocks, const std::vector<Stroke>& strokes);
    // Rebuilds this set over the blocks, copying the recognition results of every old node whose
    // stroke range is unchanged. Returns the old groups from the block after the last one on
    // (with their nodes), for reuse at the next hard cut, when more blocks follow; else an
    // empty set.
    LatticeSet Rebuild(std::span<const LatticeBlock> blocks, const std::vector<Stroke>& strokes, bool moreBlocksFollow);

private:
    void LayOutGroups(int blockCount);
    void SetNodeValues(std::span<const LatticeBlock> blocks, const std::vector<Stroke>& strokes);
};

}  // namespace velmora
