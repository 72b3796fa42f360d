/*
 * Checks how LatticeManager turns ink into scored nodes, with a scripted classifier and segmenter.
 * Process cuts the ink by the scripted kinds, sets size and line at block starts, builds the
 * lattice, has valid nodes without a score recognised, and adds up the weighted terms. Tests
 * therefore set ink, kinds, tables and weights first, call Process, and read strokes and nodes
 * afterwards. Candidate scores stay with a node across runs while cut terms are added anew, so a
 * test that changes the score weights has to clear the lattices.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LatticeManager/CharacterModelIndex.h"
#include "LatticeManager/LatticeManager.h"
#include "LatticeTestKit.h"

namespace velmora {
namespace {

using testing::BarStroke;
using testing::ScriptedSegmenter;
using testing::TableCandidate;
using testing::TableRecognizer;

constexpr std::uint16_t kA = 0x82A0, kI = 0x82A2, kU = 0x82A4;

// kinds_ is handed over by address, so a test can fill it after the constructor has run. inkSets_
// and kinds_ are declared before manager_ and so outlive the manager that points to them.
// recognizer_ only observes; the manager is given the object.
class LatticeScoringTest : public ::testing::Test {
protected:
    LatticeScoringTest() {
        auto recognizer = std::make_unique<TableRecognizer>();
        recognizer_ = recognizer.get();
        manager_ =
            std::make_unique<LatticeManager>(&inkSets_, testing::NeutralStructureModel(),
                                             std::make_unique<ScriptedSegmenter>(&kinds_), std::move(recognizer));
    }
    void AddBar(std::int32_t left, std::int32_t right) { inkSets_[0].strokes.push_back(BarStroke(left, right)); }
    // Index 0 is the start set, so the first set with ink is Set(1).
    LatticeSet& Set(int s) { return manager_->LatticeAt(0).sets[s]; }
    // The structure scores the neutral model gives one candidate of the node.
    std::array<double, 3> StructureOf(const LatticeNode& node, std::uint16_t code) {
        // Reads effectiveSize and lineCentre, which Process fills in, so it gives the expected
        // values only after a run.
        std::array<double, 3> out{};
        const Stroke& first = inkSets_[0].strokes[node.firstStroke];
        manager_->StructureModel().StructureScores(&first, node.lastStroke - node.firstStroke + 1,
                                                   static_cast<int>(first.effectiveSize), node.lineCentre, &code,
                                                   out.data(), 1);
        return out;
    }

    InkSetList inkSets_ = InkSetList(1);
    std::vector<std::int32_t> kinds_;
    TableRecognizer* recognizer_;
    std::unique_ptr<LatticeManager> manager_;
};

// Another context's ink of the same shape must not inherit the nodes scored for this one.
TEST_F(LatticeScoringTest, BindingOtherInkDropsTheLatticeBuiltFromThisInk) {
    AddBar(0, 20);
    AddBar(40, 60);
    kinds_ = {LineStart, CandidateCut};
    manager_->Process(0);
    ASSERT_EQ(manager_->LatticeCount(), 1);
    const std::size_t recognitions = recognizer_->recognized.size();
    ASSERT_GT(recognitions, 0u);

    // Ink is told apart by the address of its list, not by content: the copy below is equal stroke
    // for stroke and still drops the lattice.
    manager_->SetInkSets(&inkSets_);
    EXPECT_EQ(manager_->LatticeCount(), 1) << "the same ink keeps its lattice";
    InkSetList other = inkSets_;
    manager_->SetInkSets(&other);
    EXPECT_EQ(manager_->LatticeCount(), 0);
    EXPECT_EQ(manager_->FirstLattice(), nullptr);
    manager_->Process(0);
    EXPECT_EQ(recognizer_->recognized.size(), 2 * recognitions) << "every node of the other ink is scored anew";
}

// Each term is a raw score times (intercept + slope * t), with t = 0 for one block and 1 for two.
// With one weight at 1 and the rest at 0, the node score is that term alone: the online slope
// gives 0 * -3 = 0 for one block and 1 * -5 = -5 for two.
TEST_F(LatticeScoringTest, EachWeightScalesItsOwnTerm) {
    AddBar(0, 20);
    AddBar(40, 60);
    kinds_ = {LineStart, CandidateCut};
    recognizer_->table[{0, 1}] = {{kA, -3.0, -40.0}};
    recognizer_->table[{0, 2}] = {{kI, -5.0, -70.0}};
    struct Case {
        const char* name;
        double NodeWeights::*weight;
        // Expected score of the one-block node (t = 0) and of the two-block node (t = 1).
        double oneBlock, twoBlocks;
    };
    // This run with zero weights is only there to fill the sizes and line centres that StructureOf
    // reads.
    manager_->SetWeightsWithoutBox({});
    manager_->Process(0);
    const std::array<double, 3> s = StructureOf(Set(1).Node(0, 0), kA);
    const std::array<double, 3> s2 = StructureOf(Set(1).Node(0, 1), kI);
    const Case cases[] = {
        {"online intercept", &NodeWeights::onlineIntercept, -3.0, -5.0},
        {"online slope", &NodeWeights::onlineSlope, 0.0, -5.0},
        {"s1 intercept", &NodeWeights::gapIntercept, s[0], s2[0]},
        {"s1 slope", &NodeWeights::gapSlope, 0.0, s2[0]},
        {"s2 intercept", &NodeWeights::sizeIntercept, s[1], s2[1]},
        {"s2 slope", &NodeWeights::sizeSlope, 0.0, s2[1]},
        {"s3 intercept", &NodeWeights::positionIntercept, s[2], s2[2]},
        {"s3 slope", &NodeWeights::positionSlope, 0.0, s2[2]},
        {"offline intercept", &NodeWeights::offlineIntercept, -40.0, -70.0},
        {"offline slope", &NodeWeights::offlineSlope, 0.0, -70.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeWeights w{};
        w.*c.weight = 1.0;
        // Without this the nodes would keep the score from the previous weight, because a scored
        // node is not scored again.
        manager_->ClearLattices();
        manager_->SetWeightsWithoutBox(w);
        manager_->Process(0);
        EXPECT_DOUBLE_EQ(Set(1).Node(0, 0).score[0], c.oneBlock);
        EXPECT_DOUBLE_EQ(Set(1).Node(0, 1).score[0], c.twoBlocks);
        EXPECT_DOUBLE_EQ(Set(1).Node(0, 0).total[0], c.oneBlock);
    }
    EXPECT_NE(s[2], 0.0);  // the position term is really there
}

// score keeps what recognition gave; total is score plus the cut terms and is formed anew in each
// Process, so new cut weights take effect without reading the ink again.
TEST_F(LatticeScoringTest, CutTermsAreAddedToEveryCandidateAndRecomputedOnEveryRun) {
    AddBar(0, 20);
    AddBar(40, 60);
    kinds_ = {LineStart, CandidateCut};
    recognizer_->table[{0, 2}] = {{kA, -1.0}, {kI, -2.0}};
    NodeWeights w{};
    w.onlineIntercept = 1.0;
    w.startCut = 2.0;
    w.bridgedJoins = 3.0;
    manager_->SetWeightsWithoutBox(w);
    manager_->Process(0);
    const LatticeNode& node = Set(1).Node(0, 1);
    const double cutTerms = 2.0 * node.startCutLogProbability + 3.0 * node.bridgedJoinLogProbability;
    // If the bridged term were 0, raising its weight from 3 to 10 would not show in the totals.
    ASSERT_NE(node.bridgedJoinLogProbability, 0.0);
    EXPECT_DOUBLE_EQ(node.total[0], -1.0 + cutTerms);
    EXPECT_DOUBLE_EQ(node.total[1], -2.0 + cutTerms);
    const auto recognitions = recognizer_->recognized.size();

    w.bridgedJoins = 10.0;
    manager_->SetWeightsWithoutBox(w);
    manager_->Process(0);
    const LatticeNode& again = Set(1).Node(0, 1);
    EXPECT_EQ(recognizer_->recognized.size(), recognitions);  // nothing recognised again
    EXPECT_DOUBLE_EQ(again.score[0], -1.0);
    EXPECT_DOUBLE_EQ(again.total[0],
                     -1.0 + 2.0 * again.startCutLogProbability + 10.0 * again.bridgedJoinLogProbability);
}

// With three scripted candidates the fourth code is empty, and candidateCount drops from the full
// capacity to 3. The second run finds the node already scored and must keep that length, not go
// back to the capacity.
TEST_F(LatticeScoringTest, ACandidateListEndsAtTheFirstEmptyCodeAndKeepsItsLengthLater) {
    AddBar(0, 20);
    kinds_ = {LineStart};
    recognizer_->table[{0, 1}] = {{kA, -1.0}, {kI, -2.0}, {kU, -3.0}};
    manager_->Process(0);
    EXPECT_EQ(Set(1).nodes[0].candidateCount, 3);
    manager_->Process(0);
    EXPECT_EQ(Set(1).nodes[0].candidateCount, 3);
    EXPECT_EQ(recognizer_->recognized.size(), 1u);
}

TEST_F(LatticeScoringTest, InvalidNodesAreNotRecognisedAndTheBoxGoesInItsOrder) {
    AddBar(0, 20);
    AddBar(230, 250);  // together 2.5 line heights wide
    kinds_ = {LineStart, CandidateCut};
    manager_->Process(0);
    ASSERT_FALSE(Set(1).Node(0, 1).valid);
    // The key {0, 2} is missing: the joined node is in the lattice but was not sent to the
    // recogniser.
    EXPECT_EQ(recognizer_->recognized, (std::vector<TableRecognizer::Key>{{0, 1}, {230, 1}}));
    ASSERT_EQ(recognizer_->boxes.size(), 2u);
    EXPECT_EQ(recognizer_->boxes[0], Set(1).Node(0, 0).recognitionBox);
    // The bar's centre is 10 and half its line height 50, so the box runs from -40 to 60 across;
    // the line gives 0 to 100 down.
    EXPECT_EQ(recognizer_->boxes[0], (Box{-40, 0, 60, 100}));
}

TEST_F(LatticeScoringTest, GuideLinesGiveEveryBlockItsLineAndSize) {
    AddBar(0, 20);
    AddBar(40, 60);
    kinds_ = {LineStart, CandidateCut};
    manager_->SetGuideLines(10, 69);
    manager_->Process(0);
    for (const Stroke& stroke : inkSets_[0].strokes) {
        EXPECT_EQ(stroke.lineTop, 10);
        EXPECT_EQ(stroke.lineBottom, 69);
        // The centre (10 + 69) / 2 is cut to 39. Both guide lines belong to the line, so its size
        // is 69 - 10 + 1 = 60.
        EXPECT_EQ(stroke.lineCentre, 39);
        EXPECT_EQ(stroke.effectiveSize, 60);
    }
    EXPECT_EQ(Set(1).Node(0, 0).recognitionBox.top, 10);
}

TEST_F(LatticeScoringTest, TheWritingBoxesPickTheWeightSet) {
    AddBar(0, 20);
    kinds_ = {LineStart};
    NodeWeights without{}, with{};
    without.onlineIntercept = 1.0;
    with.onlineIntercept = 2.0;
    manager_->SetWeightsWithoutBox(without);
    manager_->SetWeightsWithBox(with);
    manager_->Process(0);
    EXPECT_EQ(manager_->Weights(), without);
    // The box does not have to cover the bar: having a box at all switches the weights, and
    // Process chooses again on each run.
    inkSets_[0].writingBoxes.push_back({0, 0, 9, 9});
    manager_->Process(0);
    EXPECT_EQ(manager_->Weights(), with);
    EXPECT_TRUE(manager_->LatticeAt(0).hasWritingBox);
}

// A writing box changes the weights only: a boxed character keeps the size and line centre that
// segmentation measured (100 and 50 here), whatever the box's own size and centre; guide lines
// still win.
TEST_F(LatticeScoringTest, AWritingBoxLeavesTheCharacterTheSizeAndLineCentreSegmentationMeasured) {
    AddBar(10, 30);    // in box 0 (100 x 100)
    AddBar(120, 140);  // in box 1 (80 wide, 100 high, centred at 69)
    AddBar(300, 320);  // outside both
    kinds_ = {LineStart, CertainCut, CertainCut};
    inkSets_[0].writingBoxes = {{0, 0, 99, 99}, {100, 20, 179, 119}};
    manager_->Process(0);
    const auto& s = inkSets_[0].strokes;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s[i].effectiveSize, 100.0) << i;
        EXPECT_EQ(s[i].lineCentre, 50) << i;
        // Certain cuts give each bar a set of its own, so bar i is the only node of set i + 1.
        const LatticeNode& node = Set(1 + i).Node(0, 0);
        EXPECT_EQ(node.lineHeight, 100.0) << i;
        EXPECT_EQ(node.lineCentre, 50) << i;
    }

    manager_->SetGuideLines(0, 59);
    manager_->Process(0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s[i].effectiveSize, 60.0) << i;
        EXPECT_EQ(s[i].lineCentre, 29) << i;
    }
}

// The size model measures boxed ink against the character size segmentation gave it, not against
// the box: a 42-unit square in a 60-unit box, with a character size of 100, is 4 tenths wide and
// high (against the box's 51 it would be 8).
TEST(LatticeBoxedSize, BoxedInkIsMeasuredAgainstTheSegmentedCharacterSize) {
    constexpr std::uint16_t kNarrow = 0x82C2, kWide = 0x82C1;
    CharacterStructureTables structure;
    structure.gapProfiles.resize(kStructureIndexCount);
    structure.sizeModels.resize(kStructureIndexCount);
    // A character without a gap profile falls back to another entry for its size model too.
    structure.gapProfiles[SjisToStructureIndex(kNarrow)] = GapProfile{};
    structure.gapProfiles[SjisToStructureIndex(kWide)] = GapProfile{};
    // Width and height in tenths of the character size.
    structure.sizeModels[SjisToStructureIndex(kNarrow)] = SizeModel{4000, 4000, 1000, 1000, 0};
    structure.sizeModels[SjisToStructureIndex(kWide)] = SizeModel{8000, 8000, 1000, 1000, 0};
    CharacterPositionTables position;
    position.positionClasses.assign(kModelIndexCount, -1);
    position.gaussians.resize(3345);

    InkSetList inkSets(1);
    std::vector<std::int32_t> kinds = {LineStart};
    auto recognizer = std::make_unique<TableRecognizer>();
    // Classifier scores favour the wide form a little, whatever the ink.
    recognizer->fallback = {{kWide, -1.0, -1.0}, {kNarrow, -1.1, -1.0}};
    LatticeManager manager(&inkSets, CharacterStructureModel(structure, position),
                           std::make_unique<ScriptedSegmenter>(&kinds), std::move(recognizer));
    // Only the classifier and size terms get a weight, so gaps and position cannot decide the
    // result. The with-box weights are the ones to fill, because the ink has a writing box.
    NodeWeights weights{};
    weights.onlineIntercept = 1.0;
    weights.sizeIntercept = 1.0;
    manager.SetWeightsWithBox(weights);
    inkSets[0].writingBoxes.push_back({0, 0, 59, 59});
    // Edges are inclusive: 51 - 10 + 1 = 42 wide and 50 - 9 + 1 = 42 high.
    inkSets[0].strokes.push_back(BarStroke(10, 51, 9, 50));
    manager.Process(0);
    const LatticeNode& node = manager.LatticeAt(0).sets[1].Node(0, 0);
    ASSERT_EQ(node.candidateCount, 2);
    // The candidates need not stand in score order, so the better one is found by comparing
    // scores.
    const int best = node.score[0] >= node.score[1] ? 0 : 1;
    EXPECT_EQ(node.codes[best], kNarrow);
}

TEST_F(LatticeScoringTest, GuideLinesReachOnlyOpenBlockStartsAndOtherwiseTheCharacterSizeCounts) {
    for (std::int32_t left : {0, 40, 80, 120}) AddBar(left, left + 20);
    kinds_ = {LineStart, NoCut, CandidateCut, CertainCut};
    manager_->Process(0);
    const auto& s = inkSets_[0].strokes;
    for (int i : {0, 2, 3}) EXPECT_EQ(s[i].effectiveSize, s[i].characterSize) << i;

    // Stroke 0 now lies before the open part, and stroke 1 starts no block. Their sizes are zeroed
    // because a value left from the first run would hide whether Process writes to them.
    inkSets_[0].committedStart = 1;
    for (int i : {0, 1}) inkSets_[0].strokes[i].effectiveSize = 0.0;
    manager_->SetGuideLines(-5, 2);
    manager_->Process(0);
    EXPECT_EQ(s[0].effectiveSize, 0.0) << "before the first open stroke";
    EXPECT_EQ(s[1].effectiveSize, 0.0) << "no block starts at a stroke without a cut";
    for (int i : {2, 3}) {
        EXPECT_EQ(s[i].lineCentre, -1) << "(-5 + 2) / 2 truncates toward zero";
        // Both guide lines count: 2 - (-5) + 1 = 8.
        EXPECT_EQ(s[i].effectiveSize, 8.0);
        EXPECT_EQ(s[i].lineTop, -5);
        EXPECT_EQ(s[i].lineBottom, 2);
    }
}

// Three cases leave the lattice count at 0: an ink set without strokes, an index past the only set
// in the list, and a manager built without a segmenter, whose Ok is false. The run that succeeds
// between them shows that the same manager works once there is ink.
TEST_F(LatticeScoringTest, NoLatticeWithoutInkOrWithoutItsComponents) {
    manager_->Process(0);
    EXPECT_EQ(manager_->LatticeCount(), 0);
    AddBar(0, 20);
    manager_->Process(3);
    EXPECT_EQ(manager_->LatticeCount(), 0);
    manager_->Process(0);
    EXPECT_EQ(manager_->LatticeCount(), 1);

    InkSetList other(1);
    other[0].strokes.push_back(BarStroke(0, 20));
    LatticeManager failed(&other, testing::NeutralStructureModel(), nullptr, std::make_unique<TableRecognizer>());
    EXPECT_FALSE(failed.Ok());
    failed.Process(0);
    EXPECT_EQ(failed.LatticeCount(), 0);
}

}  // namespace
}  // namespace velmora
