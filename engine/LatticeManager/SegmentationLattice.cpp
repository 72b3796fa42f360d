#include "LatticeManager/SegmentationLattice.h"

#include <span>
#include <type_traits>

namespace velmora {

// Predecessor lists and search cells hold node addresses; moving a set must keep its node buffer.
static_assert(std::is_nothrow_move_constructible_v<LatticeSet>);

void SegmentationLattice::Build(const InkSet& inkSet) {
    hasWritingBox = !inkSet.writingBoxes.empty();
    const bool wasEmpty = sets.empty();
    if (wasEmpty) sets.push_back(LatticeSet::SingleNode(StartNode));
    if (sets.size() > 2) sets.pop_back();  // the end set of the previous build

    std::vector<LatticeBlock> blocks = CutIntoBlocks(inkSet.strokes);
    BoundRuns(blocks, kMaxBlocksPerSet);
    if (!inkSet.changedStrokes.empty() && sets.size() > 1) {
        const std::int32_t firstChanged = inkSet.changedStrokes.front();
        while (sets.size() > 1 && sets.back().nodes.front().firstStroke > firstChanged) sets.pop_back();
    }

    // The block where the last kept set begins; a set whose start is no longer a block start
    // cannot be rebuilt in place. The start set begins at stroke 0, which always starts a block.
    std::size_t b = blocks.size();
    while (true) {
        const std::int32_t setFirst = sets.back().nodes.front().firstStroke;
        for (std::size_t i = blocks.size(); i-- > 0;) {
            if (blocks[i].first == setFirst) {
                b = i;
                break;
            }
        }
        if (b < blocks.size() || sets.size() == 1) break;
        sets.pop_back();
    }
    if (b == blocks.size()) b = 0;
    firstChangedSet = static_cast<std::int32_t>(sets.size()) - 1;

    for (std::size_t i = b; i < blocks.size(); ++i) {
        if (!IsHardCut(blocks[i].endKind)) continue;
        const std::span<const LatticeBlock> covered(blocks.data() + b, i - b + 1);
        if (sets.size() == 1) {
            LatticeSet fresh;
            fresh.BuildFresh(covered, inkSet.strokes);
            sets.push_back(std::move(fresh));
            sets.emplace_back();  // pending set, rebuilt at the next hard cut
        } else {
            LatticeSet rest = sets.back().Rebuild(covered, inkSet.strokes, i + 1 < blocks.size());
            sets.push_back(std::move(rest));
        }
        MarkNodeKinds(sets[sets.size() - 2], blocks[b].startKind, blocks[i].endKind);
        b = i + 1;
    }
    if (sets.size() > 1 && sets.back().groupCount.empty()) sets.pop_back();
    sets.push_back(LatticeSet::SingleNode(EndNode));
    for (std::size_t s = 0; s + 1 < sets.size(); ++s) LinkSets(sets[s], sets[s + 1]);
    if (wasEmpty) firstChangedSet = 0;
}

void SegmentationLattice::MarkNodeKinds(LatticeSet& set, std::int32_t startKind, std::int32_t endKind) {
    const bool lineEnds = endKind == LineStart;
    for (int g = 0; g < set.GroupCount(); ++g) {
        const int count = set.groupCount[g];
        for (int k = 0; k < count; ++k) {
            LatticeNode& node = set.Node(g, k);
            const bool last = k == count - 1;
            if (g == 0) {
                node.kind = startKind == LineStart ? LineFirstNode : CutFirstNode;
                node.endsLine = last && lineEnds;
            } else if (!last) {
                node.kind = InnerNode;
                node.endsLine = false;
            } else {
                node.kind = lineEnds ? LineEndNode : SetEndNode;
                node.endsLine = lineEnds;
            }
        }
    }
}

void SegmentationLattice::LinkSets(LatticeSet& previous, LatticeSet& next) {
    // The search never extends a path through an invalid node, nor from one: only valid nodes
    // get a list, and the lists name only valid nodes.
    std::vector<LatticeNode*> lastNodes;
    for (int g = 0; g < previous.GroupCount(); ++g)
        if (previous.LastOfGroup(g).valid) lastNodes.push_back(&previous.LastOfGroup(g));
    for (int i = 0; i < next.GroupCount(); ++i) {
        for (int k = 0; k < next.groupCount[i]; ++k) {
            LatticeNode& node = next.Node(i, k);
            node.predecessors.clear();
            if (!node.valid) {
                node.predecessors.shrink_to_fit();
                continue;
            }
            if (i == 0) {
                node.predecessors = lastNodes;
                continue;
            }
            // Node j ... i - 1 of the same set: node i - j - 1 of group j.
            for (int j = 0; j < i; ++j) {
                LatticeNode& before = next.Node(j, i - j - 1);
                if (before.valid) node.predecessors.push_back(&before);
            }
        }
    }
}

}  // namespace velmora
