// Ink of many small strokes without a certain cut between them: the lattice cuts the run into
// sets of a bounded size (a set of n blocks holds n(n + 1)/2 nodes), reads the ink across those
// cuts as a whole, and gives search state only to the nodes the search can reach.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LatticeManager/LatticeBlocks.h"
#include "LatticeManager/LatticeManager.h"
#include "LatticeTestKit.h"
#include "Recognizer/Recognizer.h"

namespace velmora {
namespace {

using testing::BarStroke;
using testing::ScriptedSegmenter;
using testing::TableRecognizer;

constexpr std::uint16_t kA = 0x82A0;
// A set of at most this many blocks keeps the nodes of a long run in a few megabytes per set.
constexpr int kBlocksASetMayHold = 128;

TEST(LatticeBlocks, LongRunsEndWithACertainCutAfterEveryFullSet) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> kinds;
        int maxRun;
        // endKind and startKind of every block, in order
        std::vector<std::pair<std::int32_t, std::int32_t>> blocks;
    };
    const Case cases[] = {
        {"a run as long as a set stays", {LineStart, CandidateCut, CandidateCut}, 3,
         {{CandidateCut, LineStart}, {CandidateCut, LineStart}, {LineStart, LineStart}}},
        {"one block more is cut",
         {LineStart, CandidateCut, CandidateCut, CandidateCut},
         3,
         {{CandidateCut, LineStart}, {CandidateCut, LineStart}, {CertainCut, LineStart}, {LineStart, CertainCut}}},
        {"every full set is cut",
         {LineStart, CandidateCut, CandidateCut, CandidateCut, CandidateCut},
         2,
         {{CandidateCut, LineStart},
          {CertainCut, LineStart},
          {CandidateCut, CertainCut},
          {CertainCut, CertainCut},
          {LineStart, CertainCut}}},
        {"hard cuts start the count again",
         {LineStart, CandidateCut, CertainCut, CandidateCut, LineStart, CandidateCut},
         2,
         {{CandidateCut, LineStart},
          {CertainCut, LineStart},
          {CandidateCut, CertainCut},
          {LineStart, CertainCut},
          {CandidateCut, LineStart},
          {LineStart, LineStart}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Stroke> strokes;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            strokes.push_back(BarStroke(static_cast<std::int32_t>(40 * i), static_cast<std::int32_t>(40 * i + 20)));
            strokes.back().cutKind = c.kinds[i];
        }
        std::vector<LatticeBlock> blocks = CutIntoBlocks(strokes);
        BoundRuns(blocks, c.maxRun);
        ASSERT_EQ(blocks.size(), c.blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].first, static_cast<std::int32_t>(i)) << i;
            EXPECT_EQ(blocks[i].endKind, c.blocks[i].first) << i;
            EXPECT_EQ(blocks[i].startKind, c.blocks[i].second) << i;
        }
    }
}

// A row of bars 20 wide and 40 apart in a line 100 high, a candidate cut before each: nodes of up
// to six bars are narrower than 2.5 line heights and worth reading, longer ones are not.
class LongRunTest : public ::testing::Test {
protected:
    LongRunTest() {
        auto recognizer = std::make_unique<TableRecognizer>();
        recognizer->fallback = {{kA, -1.0}};
        recognizer_ = recognizer.get();
        manager_ =
            std::make_unique<LatticeManager>(&inkSets_, testing::NeutralStructureModel(),
                                             std::make_unique<ScriptedSegmenter>(&kinds_), std::move(recognizer));
        NodeWeights weights{};
        weights.onlineIntercept = 1.0;
        manager_->SetWeightsWithoutBox(weights);
        manager_->SetWeightsWithBox(weights);
        search_ = std::make_unique<Recognizer>(testing::UnitPairModel());
        search_->SetWeightsA({1.0, 0.0, 0.0, 0.0, 0.0});
        search_->SetWeightsB({1.0, 0.0, 0.0, 0.0, 0.0});
    }
    void WriteBars(int count) {
        for (int i = 0; i < count; ++i) inkSets_[0].strokes.push_back(BarStroke(40 * i, 40 * i + 20));
    }
    SegmentationLattice& Recognize() {
        manager_->Process(0);
        search_->Search(manager_->FirstLattice());
        return *manager_->FirstLattice();
    }

    InkSetList inkSets_ = InkSetList(1);
    std::vector<std::int32_t> kinds_;  // none: a candidate cut before every bar
    TableRecognizer* recognizer_;
    std::unique_ptr<LatticeManager> manager_;
    std::unique_ptr<Recognizer> search_;
};

TEST_F(LongRunTest, ARunOfAThousandBlocksIsSetAtCertainCutsAndReadWhole) {
    constexpr int kBars = 1000;
    WriteBars(kBars);
    const SegmentationLattice& lattice = Recognize();

    ASSERT_GE(lattice.sets.size(), 3u);
    std::int32_t nextStroke = 0;
    for (std::size_t s = 1; s + 1 < lattice.sets.size(); ++s) {
        SCOPED_TRACE(::testing::Message() << "set " << s);
        const LatticeSet& set = lattice.sets[s];
        EXPECT_LE(set.GroupCount(), kBlocksASetMayHold);
        // The sets follow each other block by block.
        EXPECT_EQ(set.Node(0, 0).firstStroke, nextStroke);
        nextStroke = set.Node(set.GroupCount() - 1, 0).lastStroke + 1;
        // A set that a bound cut off begins as after a certain cut, and the one before it does
        // not end the line.
        EXPECT_EQ(set.Node(0, 0).kind, s == 1 ? LineFirstNode : CutFirstNode);
        const bool last = s + 2 == lattice.sets.size();
        EXPECT_EQ(set.Node(0, set.groupCount[0] - 1).endsLine, last);
    }
    EXPECT_EQ(nextStroke, kBars);

    // The best path runs through every set: its characters cover the bars in order.
    ASSERT_GT(search_->BestPathLength(), 0);
    std::int32_t covered = 0;
    for (int i = 0; i < search_->BestPathLength(); ++i) {
        const PathCharacter& c = search_->BestPath()[i];
        EXPECT_EQ(c.firstStroke, covered) << i;
        covered = c.lastStroke + 1;
    }
    EXPECT_EQ(covered, kBars);
}

TEST_F(LongRunTest, OnlyNodesTheSearchCanReachHoldSearchState) {
    WriteBars(60);
    const SegmentationLattice& lattice = Recognize();
    ASSERT_EQ(lattice.sets.size(), 3u);
    const LatticeSet& set = lattice.sets[1];
    int valid = 0;
    for (const LatticeNode& node : set.nodes) {
        SCOPED_TRACE(::testing::Message() << node.firstStroke << "-" << node.lastStroke);
        EXPECT_EQ(node.valid, node.lastStroke - node.firstStroke < 6);
        EXPECT_EQ(node.cells.Made(), node.valid);
        if (!node.valid) {
            EXPECT_TRUE(node.predecessors.empty());
            continue;
        }
        ++valid;
        EXPECT_FALSE(node.predecessors.empty());
        for (const LatticeNode* p : node.predecessors) EXPECT_TRUE(p->valid);
    }
    EXPECT_EQ(valid, 6 * 60 - 15);  // six nodes begin at each bar, fewer at the last five
    // The end node follows the valid nodes that end the line, and only those.
    EXPECT_EQ(lattice.sets[2].nodes[0].predecessors.size(), 6u);
    // Only the first nodes were read; the others were not asked for.
    EXPECT_EQ(recognizer_->recognized.size(), static_cast<std::size_t>(valid));
}

}  // namespace
}  // namespace velmora
