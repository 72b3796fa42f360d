/*
 * Builds the triangular table of candidate nodes over a run of stroke blocks: n blocks give n(n +
 * 1) / 2 nodes, one for each contiguous range of blocks. The nodes are created in group order, the
 * group tables are laid out to match, and geometry and boundary probabilities are then filled in
 * from the strokes. A rebuild takes the same path but seeds each node from an old one with the
 * same stroke range, so results stored there carry over.
 */
#include "LatticeManager/LatticeSet.h"

#include <algorithm>

namespace velmora {

namespace {

// A node wider or taller than this many line heights cannot be one character.
constexpr double kMaxNodeExtentInLineHeights = 2.5;

}  // namespace

LatticeSet LatticeSet::SingleNode(std::int32_t kind) {
    LatticeSet set;
    LatticeNode node;
    node.kind = kind;
    node.valid = true;
    node.endsLine = true;
    set.nodes.push_back(std::move(node));
    set.groupStart = {0};
    set.groupCount = {1};
    return set;
}

void LatticeSet::LayOutGroups(int blockCount) {
    groupStart.clear();
    groupCount.clear();
    // Three blocks give starts 0, 3, 5 and counts 3, 2, 1.
    std::int32_t start = 0;
    for (int g = 0; g < blockCount; ++g) {
        groupStart.push_back(start);
        groupCount.push_back(blockCount - g);
        start += blockCount - g;
    }
}

void LatticeSet::BuildFresh(std::span<const LatticeBlock> blocks, const std::vector<Stroke>& strokes) {
    const int n = static_cast<int>(blocks.size());
    nodes.clear();
    nodes.resize(static_cast<std::size_t>(n) * (n + 1) / 2);
    LayOutGroups(n);
    SetNodeValues(blocks, strokes);
}

LatticeSet LatticeSet::Rebuild(std::span<const LatticeBlock> blocks, const std::vector<Stroke>& strokes,
                               bool moreBlocksFollow) {
    // The old nodes are still read while this set is refilled, so they are moved aside first.
    LatticeSet old = std::move(*this);
    *this = LatticeSet{};
    const int oldGroups = old.GroupCount();
    // The old block of group g spans the strokes of its first (one-block) node.
    auto oldBlockFirst = [&](int g) { return old.Node(g, 0).firstStroke; };
    auto oldBlockLast = [&](int g) { return old.Node(g, 0).lastStroke; };
    auto lastOldGroup = [&](auto matches) {
        for (int g = oldGroups - 1; g >= 0; --g)
            if (matches(g)) return g;
        return -1;
    };

    const int n = static_cast<int>(blocks.size());
    nodes.reserve(static_cast<std::size_t>(n) * (n + 1) / 2);
    for (int g = 0; g < n; ++g) {
        const int l = lastOldGroup([&](int og) { return oldBlockFirst(og) == blocks[g].first; });
        for (int e = g; e < n; ++e) {
            // Only the outer strokes must match, inner cuts may differ. With old blocks 0-1, 2-3,
            // 4-5 and a new block 0-3, l is 0 and w is 1, so the old two-block node is reused and
            // its blockCount becomes 1 below.
            const int w = lastOldGroup([&](int og) { return oldBlockLast(og) == blocks[e].last; });
            // Old node spanning old blocks l ... w; it exists only when w is not before l.
            if (l >= 0 && w >= l && w - l < old.groupCount[l]) {
                nodes.push_back(old.Node(l, w - l));
            } else {
                nodes.emplace_back();
            }
        }
    }
    LayOutGroups(n);
    SetNodeValues(blocks, strokes);

    LatticeSet rest;
    if (!moreBlocksFollow) return rest;
    const std::int32_t nextFirst = blocks.back().last + 1;
    const int from = lastOldGroup([&](int og) { return oldBlockFirst(og) == nextFirst; });
    if (from < 0) return rest;
    for (int og = from; og < oldGroups; ++og) {
        // Starts are renumbered from 0, since the nodes before the reused groups are dropped.
        rest.groupStart.push_back(static_cast<std::int32_t>(rest.nodes.size()));
        rest.groupCount.push_back(old.groupCount[og]);
        for (int k = 0; k < old.groupCount[og]; ++k) rest.nodes.push_back(old.Node(og, k));
    }
    return rest;
}

void LatticeSet::SetNodeValues(std::span<const LatticeBlock> blocks, const std::vector<Stroke>& strokes) {
    const int n = static_cast<int>(blocks.size());
    for (int g = 0; g < n; ++g) {
        const Stroke& first = strokes[blocks[g].first];
        for (int k = 0; g + k < n; ++k) {
            LatticeNode& node = Node(g, k);
            node.firstStroke = blocks[g].first;
            node.lastStroke = blocks[g + k].last;
            node.blockCount = k + 1;
            node.lineHeight = first.characterSize;
            node.startCutLogProbability = first.cutLogProbability;
            node.lineCentre = first.lineCentre;
            node.bridgedJoinLogProbability = 0.0;
            node.unionBox = Box::Empty();
            node.unionBox.Unite(first.blockBox);
            for (int b = g + 1; b <= g + k; ++b) {
                const Stroke& blockStart = strokes[blocks[b].first];
                // Joins are summed over the inner boundaries only: a node over blocks 2 to 4 adds
                // those at blocks 3 and 4.
                node.bridgedJoinLogProbability += blockStart.joinLogProbability;
                node.unionBox.Unite(blockStart.blockBox);
            }
            const Box& u = node.unionBox;
            const std::int32_t cx = (u.left + u.right) / 2;
            const auto h = static_cast<std::int32_t>(0.5 * node.lineHeight);
            // At least about one line height wide around the ink's centre, wider if the ink is:
            // with height 100, ink from 40 to 60 gives 0 to 100, and ink from 0 to 180 keeps 0 to
            // 180.
            node.recognitionBox.right = std::max(cx + h, u.right);
            node.recognitionBox.left = std::min(cx - h, u.left);
            node.recognitionBox.top = first.lineTop;
            node.recognitionBox.bottom = first.lineBottom;
            const double extent = std::max(u.right - u.left, u.bottom - u.top);
            // A single block stays valid at any size, so no block is left without a node.
            node.valid = k == 0 || extent < kMaxNodeExtentInLineHeights * node.lineHeight;
        }
    }
}

}  // namespace velmora
