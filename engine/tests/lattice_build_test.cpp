/*
 * Checks how strokes with cut kinds become blocks, sets and nodes, and how a second Build on the
 * same lattice keeps what it can. Build turns the ink into a start set, one set for each run
 * between hard cuts, and an end set, linked by predecessor pointers. The rebuild tests keep a
 * fixed order: build, MarkScored, Recut, build again. The marks take the place of recognition, so
 * a node that still carries its code was reused, and one with code 0 was made new.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LatticeManager/LatticeBlocks.h"
#include "LatticeManager/SegmentationLattice.h"
#include "LatticeTestKit.h"

namespace velmora {
namespace {

using testing::AttachBlockGeometry;
using testing::BarStroke;

// Ink of bars 20 wide, 40 apart, with the given cut kinds.
InkSet BarInk(const std::vector<std::int32_t>& kinds) {
    InkSet ink;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto left = static_cast<std::int32_t>(40 * i);
        ink.strokes.push_back(BarStroke(left, left + 20));
        ink.strokes.back().cutKind = kinds[i];
    }
    AttachBlockGeometry(ink);
    return ink;
}

// Gives existing ink new cut kinds, first adding bars on the same 40-unit grid until there is a
// stroke for each kind. It never removes strokes: a shorter list leaves the later ones with their
// old kinds. The lattice is not touched, so the caller has to build again.
void Recut(InkSet& ink, const std::vector<std::int32_t>& kinds) {
    while (ink.strokes.size() < kinds.size()) {
        const auto left = static_cast<std::int32_t>(40 * ink.strokes.size());
        ink.strokes.push_back(BarStroke(left, left + 20));
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) ink.strokes[i].cutKind = kinds[i];
    AttachBlockGeometry(ink);
}

// Marks every node as recognised, its first code telling its stroke range.
void MarkScored(SegmentationLattice& lattice) {
    for (std::size_t s = 1; s + 1 < lattice.sets.size(); ++s)
        for (LatticeNode& node : lattice.sets[s].nodes) {
            node.scored = true;
            // Strokes 2 ... 3 give 0x8000 + 32 + 3 = 0x8023. Codes stay distinct only while stroke
            // indices are below 16, which holds for the short inks here.
            node.codes[0] = static_cast<std::uint16_t>(0x8000 + 16 * node.firstStroke + node.lastStroke);
            // A dummy entry and its index in kept make the cell non-empty, so a test can tell a
            // node left in place from a copied one, whose cells must be empty.
            node.cells[0].entries.push_back({nullptr, -1, 1.0});
            node.cells[0].kept.push_back(0);
        }
}

// Looks a node up by its stroke range, because a rebuild may change its set, group and position.
// Start and end nodes are passed over so that their stroke fields cannot match by accident. Null
// means that no node covers exactly this range, which the tests use to show that a range is gone.
const LatticeNode* FindNode(const SegmentationLattice& lattice, int first, int last) {
    for (const LatticeSet& set : lattice.sets)
        for (const LatticeNode& node : set.nodes)
            if (node.kind != StartNode && node.kind != EndNode && node.firstStroke == first && node.lastStroke == last)
                return &node;
    return nullptr;
}

// A block closes before each stroke whose kind is not NoCut, and that kind becomes its endKind;
// the last block ends as if a new line followed. The startKind is the latest hard cut, and
// candidate cuts leave it alone. So in the last case stroke 2, after a candidate cut, still has
// the CertainCut that stroke 1 set.
TEST(LatticeBlocks, CutKindsCloseBlocksAndHardCutsSetTheStartKind) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> kinds;
        std::vector<LatticeBlock> blocks;
    };
    const Case cases[] = {
        {"one stroke", {LineStart}, {{0, 0, LineStart, LineStart}}},
        {"joined strokes", {LineStart, NoCut, NoCut}, {{0, 2, LineStart, LineStart}}},
        {"candidate cuts keep the start kind",
         {LineStart, CandidateCut, NoCut, CandidateCut},
         {{0, 0, CandidateCut, LineStart}, {1, 2, CandidateCut, LineStart}, {3, 3, LineStart, LineStart}}},
        {"a certain cut starts the next blocks",
         {LineStart, CertainCut, CandidateCut, LineStart},
         {{0, 0, CertainCut, LineStart},
          {1, 1, CandidateCut, CertainCut},
          {2, 2, LineStart, CertainCut},
          {3, 3, LineStart, LineStart}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InkSet ink = BarInk(c.kinds);
        const std::vector<LatticeBlock> blocks = CutIntoBlocks(ink.strokes);
        ASSERT_EQ(blocks.size(), c.blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].first, c.blocks[i].first) << i;
            EXPECT_EQ(blocks[i].last, c.blocks[i].last) << i;
            EXPECT_EQ(blocks[i].endKind, c.blocks[i].endKind) << i;
            EXPECT_EQ(blocks[i].startKind, c.blocks[i].startKind) << i;
        }
    }
}

// Group g holds the nodes that begin at block g, and Node(g, k) spans k + 1 blocks, so three
// blocks give 3 + 2 + 1 nodes. They lie group after group in one vector, which makes groupStart 0,
// 3, 5. A node follows those that end just before its first block: Node(2, 0) follows Node(0, 1)
// and Node(1, 0), in group order.
TEST(SegmentationLattice, ThreeBlocksGiveSixNodesWithTheirPredecessorsAndKinds) {
    SegmentationLattice lattice;
    lattice.Build(BarInk({LineStart, CandidateCut, CandidateCut}));
    ASSERT_EQ(lattice.sets.size(), 3u);
    LatticeSet& set = lattice.sets[1];
    ASSERT_EQ(set.nodes.size(), 6u);
    EXPECT_EQ(set.groupCount, (std::vector<std::int32_t>{3, 2, 1}));
    EXPECT_EQ(set.groupStart, (std::vector<std::int32_t>{0, 3, 5}));
    const LatticeNode* start = &lattice.sets[0].nodes[0];
    EXPECT_EQ(start->kind, StartNode);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(set.Node(0, k).predecessors, (std::vector<LatticeNode*>{const_cast<LatticeNode*>(start)}));
    EXPECT_EQ(set.Node(1, 0).predecessors, (std::vector<LatticeNode*>{&set.Node(0, 0)}));
    EXPECT_EQ(set.Node(1, 1).predecessors, (std::vector<LatticeNode*>{&set.Node(0, 0)}));
    EXPECT_EQ(set.Node(2, 0).predecessors, (std::vector<LatticeNode*>{&set.Node(0, 1), &set.Node(1, 0)}));
    EXPECT_EQ(lattice.sets[2].nodes[0].predecessors,
              (std::vector<LatticeNode*>{&set.Node(0, 2), &set.Node(1, 1), &set.Node(2, 0)}));

    struct Expected {
        int group, k, first, last, blocks, kind;
        bool endsLine;
    };
    // Beginning the set outranks ending it: Node(0, 2) spans the whole line yet is a
    // LineFirstNode, and only endsLine tells that it also reaches the end.
    const Expected expected[] = {
        {0, 0, 0, 0, 1, LineFirstNode, false}, {0, 1, 0, 1, 2, LineFirstNode, false},
        {0, 2, 0, 2, 3, LineFirstNode, true},  {1, 0, 1, 1, 1, InnerNode, false},
        {1, 1, 1, 2, 2, LineEndNode, true},    {2, 0, 2, 2, 1, LineEndNode, true},
    };
    for (const Expected& e : expected) {
        const LatticeNode& node = set.Node(e.group, e.k);
        SCOPED_TRACE(::testing::Message() << "node " << e.group << "," << e.k);
        EXPECT_EQ(node.firstStroke, e.first);
        EXPECT_EQ(node.lastStroke, e.last);
        EXPECT_EQ(node.blockCount, e.blocks);
        EXPECT_EQ(node.kind, e.kind);
        EXPECT_EQ(node.endsLine, e.endsLine);
        EXPECT_TRUE(node.valid);
        EXPECT_FALSE(node.scored);
        EXPECT_EQ(node.candidateCount, kLatticeCandidateCount);
    }
    EXPECT_EQ(lattice.firstChangedSet, 0);
    EXPECT_FALSE(lattice.hasWritingBox);
}

// Each LineStart or CertainCut opens a set, so the six strokes give 0 ... 1, 2 ... 3 and 4 ... 5
// between the start and end sets. A certain cut makes the next set begin with CutFirstNode and
// keeps the nodes before it from ending the line.
TEST(SegmentationLattice, HardCutsSplitSetsAndGiveTheirKinds) {
    SegmentationLattice lattice;
    lattice.Build(BarInk({LineStart, CandidateCut, CertainCut, CandidateCut, LineStart, CandidateCut}));
    ASSERT_EQ(lattice.sets.size(), 5u);
    const LatticeSet& first = lattice.sets[1];
    const LatticeSet& second = lattice.sets[2];
    const LatticeSet& third = lattice.sets[3];
    EXPECT_EQ(first.Node(0, 0).kind, LineFirstNode);
    EXPECT_EQ(first.Node(1, 0).kind, SetEndNode);  // a certain cut follows: the line goes on
    EXPECT_FALSE(first.Node(1, 0).endsLine);
    EXPECT_FALSE(first.Node(0, 1).endsLine);
    EXPECT_EQ(second.Node(0, 0).kind, CutFirstNode);
    EXPECT_EQ(second.Node(0, 0).firstStroke, 2);
    EXPECT_EQ(second.Node(1, 0).kind, LineEndNode);
    EXPECT_TRUE(second.Node(0, 1).endsLine);
    EXPECT_EQ(third.Node(0, 0).kind, LineFirstNode);
    EXPECT_EQ(third.Node(0, 0).firstStroke, 4);
    // The first node of a set follows the last node of every group of the set before it.
    EXPECT_EQ(second.Node(0, 1).predecessors.size(), 2u);
    EXPECT_EQ(second.Node(0, 1).predecessors[1], &lattice.sets[1].nodes.back());
}

// Strokes 0 and 1 form one block and stroke 2 another. The values go on strokes 0 and 2 because a
// node reads its line, size and cut probabilities from the strokes that start blocks.
TEST(SegmentationLattice, NodeValuesComeFromTheBlockStarts) {
    InkSet ink = BarInk({LineStart, NoCut, CandidateCut});
    ink.strokes[0].characterSize = 75;
    ink.strokes[0].lineTop = 5;
    ink.strokes[0].lineBottom = 95;
    ink.strokes[0].lineCentre = 44;
    ink.strokes[0].cutLogProbability = -0.7;
    ink.strokes[2].joinLogProbability = -1.25;
    SegmentationLattice lattice;
    lattice.Build(ink);
    const LatticeSet& set = lattice.sets[1];
    const LatticeNode& one = set.Node(0, 0);  // strokes 0 ... 1: x 0 ... 60
    EXPECT_EQ(one.unionBox, (Box{0, 0, 60, 100}));
    // Centre 30, half the line height trunc(37.5) = 37: the box grows to the line height.
    EXPECT_EQ(one.recognitionBox, (Box{-7, 5, 67, 95}));
    EXPECT_EQ(one.lineHeight, 75);
    EXPECT_EQ(one.lineCentre, 44);
    EXPECT_EQ(one.startCutLogProbability, -0.7);
    EXPECT_EQ(one.bridgedJoinLogProbability, 0.0);
    const LatticeNode& both = set.Node(0, 1);
    EXPECT_EQ(both.unionBox, (Box{0, 0, 100, 100}));
    EXPECT_EQ(both.bridgedJoinLogProbability, -1.25);
    // Centre 50: the union is already wider than the line height.
    EXPECT_EQ(both.recognitionBox, (Box{0, 5, 100, 95}));
}

// With a line height of 100 the limit is 250 in either direction, and reaching it already makes a
// node invalid: a union from 0 to 250 fails, one from 0 to 249 passes.
TEST(SegmentationLattice, NodesOfTwoAndAHalfLineHeightsAreNotValid) {
    struct Case {
        const char* name;
        Stroke second;
        bool valid;
    };
    const Case cases[] = {
        {"exactly 2.5 wide", BarStroke(230, 250), false},
        {"slightly narrower", BarStroke(229, 249), true},
        {"exactly 2.5 tall", BarStroke(30, 50, 0, 250), false},
        {"narrower and shorter", BarStroke(30, 50, 0, 249), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InkSet ink;
        ink.strokes = {BarStroke(0, 20), c.second};
        ink.strokes[1].cutKind = CandidateCut;
        AttachBlockGeometry(ink);
        ink.strokes[0].cutKind = LineStart;
        SegmentationLattice lattice;
        lattice.Build(ink);
        const LatticeSet& set = lattice.sets[1];
        EXPECT_EQ(set.Node(0, 1).valid, c.valid);
        EXPECT_TRUE(set.Node(0, 0).valid);  // one block is always worth recognising
        // In the third case this block alone is 250 tall and still valid, so the size limit does
        // not apply to a node of one block.
        EXPECT_TRUE(set.Node(1, 0).valid);
    }
}

// Cut kinds and boxes agree here: each certain cut falls where the next box begins, so each box
// holds one block and its set one node. The lattice becomes a plain chain.
TEST(SegmentationLattice, WritingBoxesGiveOneNodePerBox) {
    InkSet ink = BarInk({LineStart, NoCut, CertainCut, NoCut, CertainCut});
    ink.writingBoxes = {{0, 0, 70, 100}, {80, 0, 150, 100}, {160, 0, 200, 100}};
    SegmentationLattice lattice;
    lattice.Build(ink);
    EXPECT_TRUE(lattice.hasWritingBox);
    ASSERT_EQ(lattice.sets.size(), 5u);
    const int ranges[3][2] = {{0, 1}, {2, 3}, {4, 4}};
    for (int s = 0; s < 3; ++s) {
        const LatticeSet& set = lattice.sets[s + 1];
        ASSERT_EQ(set.nodes.size(), 1u);
        EXPECT_EQ(set.nodes[0].firstStroke, ranges[s][0]);
        EXPECT_EQ(set.nodes[0].lastStroke, ranges[s][1]);
        EXPECT_EQ(set.nodes[0].predecessors.size(), 1u);
    }
}

TEST(SegmentationLattice, InkAddedAtTheEndRebuildsOnlyTheLastSetAndKeepsUnchangedNodes) {
    InkSet ink = BarInk({LineStart, CandidateCut, LineStart, CandidateCut});
    SegmentationLattice lattice;
    lattice.Build(ink);
    MarkScored(lattice);
    LatticeNode* firstLineNode = &lattice.sets[1].nodes[0];
    const std::uint16_t firstLineCode = firstLineNode->codes[0];

    Recut(ink, {LineStart, CandidateCut, LineStart, CandidateCut, CandidateCut});
    // A stroke added at the end does not count as changed, so Build has to notice the growth by
    // itself.
    ASSERT_TRUE(ink.changedStrokes.empty());
    lattice.Build(ink);

    ASSERT_EQ(lattice.sets.size(), 4u);
    EXPECT_EQ(lattice.firstChangedSet, 2);
    EXPECT_EQ(&lattice.sets[1].nodes[0], firstLineNode);  // the earlier line is untouched
    EXPECT_EQ(firstLineNode->codes[0], firstLineCode);
    EXPECT_FALSE(firstLineNode->cells[0].kept.empty());
    ASSERT_EQ(lattice.sets[2].nodes.size(), 6u);
    struct Expected {
        int first, last;
        bool reused;
    };
    // Ranges that end before stroke 4 were there already and keep their recognition, 2 ... 3 with
    // its code 0x8023. The three that reach stroke 4 are new.
    const Expected expected[] = {{2, 2, true}, {2, 3, true}, {2, 4, false}, {3, 3, true}, {3, 4, false}, {4, 4, false}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(::testing::Message() << e.first << "-" << e.last);
        const LatticeNode* node = FindNode(lattice, e.first, e.last);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->scored, e.reused);
        EXPECT_EQ(node->codes[0], e.reused ? 0x8000 + 16 * e.first + e.last : 0);
        // A copied node never shares the search state of the node it came from.
        EXPECT_TRUE(node->cells[0].entries.empty());
        EXPECT_TRUE(node->cells[0].kept.empty());
    }
    // The new line's first nodes follow the kept line's last nodes.
    EXPECT_EQ(lattice.sets[2].nodes[0].predecessors[1], &lattice.sets[1].nodes.back());
}

// Removing the cut before stroke 1 merges two blocks, so the first set shrinks from six nodes to
// three. The changed stroke lies in set 1, so rebuilding starts there.
TEST(SegmentationLattice, AChangedCutRebuildsFromItsSetAndReusesMatchingRanges) {
    InkSet ink = BarInk({LineStart, CandidateCut, CandidateCut, LineStart, CandidateCut});
    SegmentationLattice lattice;
    lattice.Build(ink);
    MarkScored(lattice);

    Recut(ink, {LineStart, NoCut, CandidateCut, LineStart, CandidateCut});
    ASSERT_EQ(ink.changedStrokes, (std::vector<std::int32_t>{1}));
    lattice.Build(ink);
    EXPECT_EQ(lattice.firstChangedSet, 1);
    ASSERT_EQ(lattice.sets.size(), 4u);
    ASSERT_EQ(lattice.sets[1].nodes.size(), 3u);
    struct Expected {
        int first, last;
        bool reused;
    };
    // Strokes 0 ... 1 are now one block: their old two-block node is reused as is. The sets after
    // the change are dropped and built anew.
    const Expected expected[] = {{0, 1, true}, {0, 2, true}, {2, 2, true}, {3, 3, false}, {3, 4, false}, {4, 4, false}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(::testing::Message() << e.first << "-" << e.last);
        const LatticeNode* node = FindNode(lattice, e.first, e.last);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->scored, e.reused);
        EXPECT_EQ(node->codes[0], e.reused ? 0x8000 + 16 * e.first + e.last : 0);
    }
    EXPECT_EQ(FindNode(lattice, 0, 0), nullptr);
    EXPECT_EQ(FindNode(lattice, 1, 1), nullptr);
}

// The new cut splits four blocks with ten nodes into two sets of three nodes. All six ranges lie
// within the old set, so both new sets reuse its nodes; the four ranges that cross the cut
// disappear.
TEST(SegmentationLattice, ANewCertainCutSplitsASetAndTheRestIsReused) {
    InkSet ink = BarInk({LineStart, CandidateCut, CandidateCut, CandidateCut});
    SegmentationLattice lattice;
    lattice.Build(ink);
    MarkScored(lattice);

    Recut(ink, {LineStart, CandidateCut, CertainCut, CandidateCut});
    lattice.Build(ink);
    ASSERT_EQ(lattice.sets.size(), 4u);
    EXPECT_EQ(lattice.sets[1].nodes.size(), 3u);
    EXPECT_EQ(lattice.sets[2].nodes.size(), 3u);
    // Strokes 2 ... 2 were an inner node before: the recognition is reused, but the kind follows
    // from the place in the new set.
    EXPECT_EQ(lattice.sets[2].nodes[0].kind, CutFirstNode);
    for (const LatticeSet* set : {&lattice.sets[1], &lattice.sets[2]})
        for (const LatticeNode& node : set->nodes) {
            SCOPED_TRACE(::testing::Message() << node.firstStroke << "-" << node.lastStroke);
            EXPECT_TRUE(node.scored);
            EXPECT_EQ(node.codes[0], 0x8000 + 16 * node.firstStroke + node.lastStroke);
        }
    EXPECT_EQ(FindNode(lattice, 1, 2), nullptr);  // crosses the new cut
}

}  // namespace
}  // namespace velmora
