/*
 * Checks the path search over a lattice of character hypotheses, from scripted ink to the final
 * text. The fixture joins a lattice manager and a search to a scripted segmenter and a table
 * recognizer, so a test sets the bars, their cut kinds and the score of each reading by hand.
 * Recognize() builds the lattice and searches it; the tests then compare the text, the path and a
 * final score that can be added up on paper. Cut kinds and table entries must be in place before
 * Recognize() runs. Further tests cover the insert position in a ranked list and the hypotheses
 * kept after a search.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/Diagnostics.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/LatticeManager.h"
#include "LatticeTestKit.h"
#include "Recognizer/ContextDictionaryImage.h"
#include "Recognizer/HypothesisSelection.h"
#include "Recognizer/Recognizer.h"
#include "TempFolder.h"

namespace velmora {
namespace {

using testing::BarStroke;
using testing::ScriptedSegmenter;
using testing::SjisText;
using testing::TableRecognizer;

constexpr std::uint16_t kA = 0x82A0, kI = 0x82A2, kU = 0x82A4, kKa = 0x82A9;
// The dictionary's reference entries, whose values registered words take: "ｏｒ" and "文部省".
constexpr std::uint16_t kO = 0x828F, kR = 0x8292, kBun = 0x95B6, kBu = 0x9594, kSho = 0x8FC8;

// A dictionary that knows only its two reference entries, both certain (log-probability 0).
ContextDictionaryTables ReferenceOnlyTables() {
    ContextDictionaryTables t;
    t.level1Codes = {kO, kBun};
    t.level1ChildCounts = {1, 1};
    // Starts and counts select each entry's children in the next level: kO has one child at 0
    // (kR), kBun one at 1 (kBu). On level 2 only kBu has a child, kSho, which completes the
    // three-character word.
    t.level1ChildStarts = {0, 1};
    t.unigrams = {-3.0f, -3.0f};
    t.initialUnigrams = {-3.0f, -3.0f};
    t.level2Codes = {kR, kBu};
    t.level2InnerBigrams = {1, 2};
    t.level2InitialBigrams = {1, 2};
    t.level2ChildCounts = {0, 1};
    t.level2ChildStarts = {0, 0};
    t.level3Codes = {kSho};
    t.level3Values = {1};
    for (float& v : t.bigramTable) v = -30.0f;
    for (float& v : t.trigramTable) v = -30.0f;
    // The level tables hold indexes into these two tables, not probabilities. Index 1 is raised
    // from -30 to 0, while bigram index 2, used by kBu, stays at -30.
    t.bigramTable[1] = 0.0f;
    t.trigramTable[1] = 0.0f;
    return t;
}

// The segmenter holds the address of kinds_ and the manager that of inkSets_, so a test may change
// both members between runs. They are declared before manager_ and therefore outlive it.
class LatticeSearchTest : public ::testing::Test {
protected:
    LatticeSearchTest() {
        auto recognizer = std::make_unique<TableRecognizer>();
        // The manager takes ownership below; this plain pointer lets tests fill the table and read
        // the calls for as long as manager_ lives.
        recognizer_ = recognizer.get();
        manager_ =
            std::make_unique<LatticeManager>(&inkSets_, testing::NeutralStructureModel(),
                                             std::make_unique<ScriptedSegmenter>(&kinds_), std::move(recognizer));
        // Node scores are the online scores; the search adds the context term and nothing else.
        NodeWeights nodeWeights{};
        nodeWeights.onlineIntercept = 1.0;
        manager_->SetWeightsWithoutBox(nodeWeights);
        manager_->SetWeightsWithBox(nodeWeights);
        search_ = std::make_unique<Recognizer>(testing::UnitPairModel());
        // The weights are, in order, context intercept, context slope, geometry intercept,
        // geometry slope and bias per character. Set A applies without writing boxes, set B with
        // them.
        search_->SetWeightsA({1.0, 0.0, 0.0, 0.0, 0.0});
        search_->SetWeightsB({1.0, 0.0, 0.0, 0.0, 0.0});
        previousHook_ = SetDiagnosticsHook(
            [this](const std::string& text, const std::string& caption) { messages_.push_back(text + "|" + caption); });
    }
    // The hook captures this fixture, so it must be put back before the fixture goes away, or a
    // later message would write into a destroyed vector.
    ~LatticeSearchTest() override { SetDiagnosticsHook(previousHook_); }

    void AddBar(std::int32_t left, std::int32_t right, std::int32_t top = 0, std::int32_t bottom = 100) {
        inkSets_[0].strokes.push_back(BarStroke(left, right, top, bottom));
    }
    // Runs both stages on ink set 0. A null result becomes "(null)", because a std::string must
    // not be built from a null pointer and an empty text has to stay distinguishable from it.
    std::string Recognize() {
        manager_->Process(0);
        search_->Search(manager_->FirstLattice());
        const char* text = search_->ResultText();
        return text ? text : "(null)";
    }
    void LoadDictionary() {
        const std::string base = dir_.File("context.res");
        ASSERT_TRUE(WriteContextDictionaryImage(ModelImagePath(base), ReferenceOnlyTables()));
        dictionary_ = ContextDictionary(base);
        // The search gets the address of the member, so words added to dictionary_ later count in
        // the next search without attaching it again.
        search_->AttachDictionary(&dictionary_);
    }
    // A line of three bars: "あ" alone, then "い" "う" that together also read "か".
    void WriteAThenIUOrKa() {
        AddBar(0, 80);
        AddBar(200, 240);
        AddBar(260, 300);
        kinds_ = {LineStart, CandidateCut, CandidateCut};
        // A key is the left edge of the first bar and the number of bars. "あか" scores -1 - 2 = -3
        // and "あいう" -1 - 5 - 5 = -11, so "か" wins until something outweighs the difference of 8.
        recognizer_->table[{0, 1}] = {{kA, -1.0}};
        recognizer_->table[{200, 1}] = {{kI, -5.0}};
        recognizer_->table[{260, 1}] = {{kU, -5.0}};
        recognizer_->table[{200, 2}] = {{kKa, -2.0}};
    }

    testing::TempFolder dir_;
    InkSetList inkSets_ = InkSetList(1);
    std::vector<std::int32_t> kinds_;
    TableRecognizer* recognizer_;
    std::unique_ptr<LatticeManager> manager_;
    std::unique_ptr<Recognizer> search_;
    ContextDictionary dictionary_;
    std::vector<std::string> messages_;
    DiagnosticsHook previousHook_;
};

TEST_F(LatticeSearchTest, PicksTheBestSegmentationOfALine) {
    WriteAThenIUOrKa();
    EXPECT_EQ(Recognize(), SjisText({kA, kKa}) + "\r\n");
    ASSERT_EQ(search_->BestPathLength(), 2);
    EXPECT_EQ(search_->BestPath()[0].firstStroke, 0);
    EXPECT_EQ(search_->BestPath()[1].firstStroke, 1);
    EXPECT_EQ(search_->BestPath()[1].lastStroke, 2);
    EXPECT_DOUBLE_EQ(search_->BestFinalScore(), -3.0);  // the empty dictionary scores 0
    ASSERT_EQ(search_->BestPathNodes().size(), 2u);
    EXPECT_EQ(search_->BestPathNodes()[1]->lastStroke, 2);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(LatticeSearchTest, UnknownCharactersTakeTheFallbackLogProbabilities) {
    WriteAThenIUOrKa();
    LoadDictionary();
    EXPECT_EQ(Recognize(), SjisText({kA, kKa}) + "\r\n");
    // "あ" pays the initial fallback and "か" the one for later characters. "あいう" would pay the
    // later one twice on top of its lower node scores.
    EXPECT_DOUBLE_EQ(search_->BestFinalScore(), -3.0 + kUnknownInitialLogProbability + kUnknownLogProbability);
}

TEST_F(LatticeSearchTest, ARegisteredWordChangesTheReading) {
    WriteAThenIUOrKa();
    LoadDictionary();
    EXPECT_EQ(Recognize(), SjisText({kA, kKa}) + "\r\n");
    // "あいう" gets the reference values: its bigram and trigram become certain.
    dictionary_.AddWord(SjisText({kA, kI, kU}).c_str());
    // The ink is unchanged, so the lattices are dropped to have the whole line searched again with
    // the new word.
    manager_->ClearLattices();
    EXPECT_EQ(Recognize(), SjisText({kA, kI, kU}) + "\r\n");
    // Only "あ" at the start still pays a fallback; "い" and "う" add 0 as parts of the registered
    // word. The total is thus -1 - 5 - 5 plus the initial value.
    EXPECT_NEAR(search_->BestFinalScore(), -11.0 + kUnknownInitialLogProbability, 1e-5);  // stored in single precision
}

TEST_F(LatticeSearchTest, ASingleHypothesisIgnoresTheContext) {
    AddBar(0, 80);
    kinds_ = {LineStart};
    recognizer_->table[{0, 1}] = {{kI, -1.0}, {kO, -2.0}};
    LoadDictionary();  // knows "ｏ" (-3) but not "い" (-18.42)
    EXPECT_EQ(Recognize(), SjisText({kI}) + "\r\n");
    EXPECT_DOUBLE_EQ(search_->BestFinalScore(), -1.0);

    // With a second hypothesis the context counts and "ｏ" wins.
    AddBar(200, 280);
    kinds_ = {LineStart, LineStart};
    recognizer_->table[{200, 1}] = {{kI, -1.0}, {kO, -2.0}};
    manager_->ClearLattices();
    // On the first character "ｏ" now totals -2 - 3 = -5 against -1 - 18.42 = -19.42 for "い".
    EXPECT_EQ(Recognize(), SjisText({kO}) + "\r\n" + SjisText({kO}) + "\r\n");
}

TEST_F(LatticeSearchTest, GeometryAndBiasTermsAtTheStartOfALine) {
    AddBar(0, 80);
    AddBar(200, 280, 20, 100);
    kinds_ = {LineStart, CandidateCut};
    recognizer_->table[{0, 1}] = {{kA, -1.0}};
    recognizer_->table[{200, 1}] = {{kI, -1.0}};
    // Only the geometry intercept and a bias of 0.5 per character are on, so the context adds
    // nothing to the expected sum.
    search_->SetWeightsA({0.0, 0.0, 1.0, 0.0, 0.5});
    EXPECT_EQ(Recognize(), SjisText({kA, kI}) + "\r\n");
    // The line's first character has no previous code: its geometry term is 0. The second one
    // is 20 units (0.2 line heights) lower at the top than the first.
    const BinaryFeatureModel pair = testing::UnitPairModel();
    const double second = pair.Score(-0.2f, 0.0f, kA, kI);
    // A pair score of 0 would let the final check pass even if the geometry term were dropped.
    ASSERT_LT(second, 0.0);
    EXPECT_DOUBLE_EQ(search_->BestFinalScore(), (-1.0 + 0.5) + (-1.0 + second + 0.5));
}

TEST_F(LatticeSearchTest, EachWeightWeighsItsOwnTerm) {
    // "あ" then "い" "う" (one block each, path score -11) or "か" (two blocks, -3); every bar
    // has the same top and bottom. The dictionary knows none of these characters.
    const double kaAfterA = testing::UnitPairModel().Score(0.0f, 0.0f, kA, kKa);
    const struct {
        const char* weight;
        SearchWeights weights;
        double aKa;    // the best final score of "あか"
        double aIU;    // of "あいう"
    } cases[] = {
        {"context intercept", {1.0, 0.0, 0.0, 0.0, 0.0}, -3.0 + kUnknownInitialLogProbability + kUnknownLogProbability,
         -11.0 + kUnknownInitialLogProbability + 2 * kUnknownLogProbability},
        // A slope weighs only hypotheses of more than one block: "か" here.
        {"context slope", {0.0, 1.0, 0.0, 0.0, 0.0}, -3.0 + kUnknownLogProbability, -11.0},
        {"geometry slope", {0.0, 0.0, 0.0, 1.0, 0.0}, -3.0 + kaAfterA, -11.0},
        {"bias per character", {0.0, 0.0, 0.0, 0.0, 10.0}, -3.0 + 2 * 10.0, -11.0 + 3 * 10.0},
    };
    WriteAThenIUOrKa();
    LoadDictionary();
    for (const auto& c : cases) {
        search_->SetWeightsA(c.weights);
        manager_->ClearLattices();
        // The expected reading follows from the two totals, so a changed fallback constant or pair
        // model moves the expectation along with it.
        const bool ka = c.aKa > c.aIU;
        EXPECT_EQ(Recognize(), (ka ? SjisText({kA, kKa}) : SjisText({kA, kI, kU})) + "\r\n") << c.weight;
        EXPECT_DOUBLE_EQ(search_->BestFinalScore(), ka ? c.aKa : c.aIU) << c.weight;
    }
}

TEST_F(LatticeSearchTest, EqualScoresKeepTheFirstCandidate) {
    AddBar(0, 80);
    AddBar(200, 280);
    kinds_ = {LineStart, CandidateCut};
    // The first candidate has the higher code here and the lower one in the next block, so a tie
    // broken by code in either direction would fail.
    recognizer_->table[{0, 1}] = {{kU, -1.0}, {kA, -1.0}};
    recognizer_->table[{200, 1}] = {{kI, -1.0}, {kKa, -1.0}};
    EXPECT_EQ(Recognize(), SjisText({kU, kI}) + "\r\n");
    EXPECT_EQ(search_->BestPath()[0].selected, 0);
    EXPECT_EQ(search_->BestPath()[1].selected, 0);
}

TEST_F(LatticeSearchTest, TextEndsEveryLineAndShowsACodeWithoutLeadByteAsASpace) {
    AddBar(0, 80);
    AddBar(0, 80);
    kinds_ = {LineStart, LineStart};
    // Both bars start at 0 and share this entry. 0x0041 has no lead byte and comes out as 0x81
    // 0x40, the Shift-JIS full-width space.
    recognizer_->table[{0, 1}] = {{0x0041, -1.0}};
    EXPECT_EQ(Recognize(), "\x81\x40\r\n\x81\x40\r\n");
}

TEST_F(LatticeSearchTest, AWritingBoxSwitchesToTheBoxWeights) {
    AddBar(0, 80);
    kinds_ = {LineStart};
    recognizer_->table[{0, 1}] = {{kA, -1.0}};
    search_->SetWeightsB({0.0, 0.0, 0.0, 0.0, 7.0});
    Recognize();
    EXPECT_EQ(search_->Weights().characterBias, 0.0);
    // The box alone switches the weight set: the lattices are not cleared, yet the score moves
    // from -1 to -1 + 7.
    inkSets_[0].writingBoxes.push_back({0, 0, 100, 100});
    Recognize();
    EXPECT_EQ(search_->Weights().characterBias, 7.0);
    EXPECT_DOUBLE_EQ(search_->BestFinalScore(), -1.0 + 7.0);
}

TEST_F(LatticeSearchTest, AHypothesisWithoutUsablePredecessorsReportsNumError) {
    AddBar(0, 80);
    AddBar(200, 280);
    kinds_ = {LineStart, CertainCut};
    recognizer_->table[{200, 1}] = {{kA, -1.0}};  // the first block has no candidate at all
    // Neither the first bar nor both bars together have a table entry, so "あ" at 200 has nothing
    // before it to build on. The search reports this once and leaves an empty text and a null
    // path.
    EXPECT_EQ(Recognize(), "");
    EXPECT_EQ(search_->BestPathLength(), 0);
    EXPECT_EQ(search_->BestPath(), nullptr);
    EXPECT_EQ(messages_, (std::vector<std::string>{"num error|"}));
}

TEST_F(LatticeSearchTest, GrowingInkKeepsTheEarlierLine) {
    WriteAThenIUOrKa();
    AddBar(0, 80);
    kinds_ = {LineStart, CandidateCut, CandidateCut, LineStart};
    EXPECT_EQ(Recognize(), SjisText({kA, kKa}) + "\r\n" + SjisText({kA}) + "\r\n");
    // Only the address matters: if it is the same after the next run, the first line's nodes were
    // not rebuilt.
    const LatticeNode* firstLine = &manager_->LatticeAt(0).sets[1].nodes[0];
    const auto recognitions = recognizer_->recognized.size();

    AddBar(200, 240);
    kinds_.push_back(CandidateCut);
    EXPECT_EQ(Recognize(), SjisText({kA, kKa}) + "\r\n" + SjisText({kA, kI}) + "\r\n");
    // Only the last line is rebuilt and searched again; only the new stroke's hypotheses are
    // recognised.
    EXPECT_EQ(manager_->LatticeAt(0).firstChangedSet, 2);
    EXPECT_EQ(&manager_->LatticeAt(0).sets[1].nodes[0], firstLine);
    // The new bar can stand alone or join the bar before it, which makes two calls. The joined
    // form has no table entry, so the line reads "あい".
    ASSERT_EQ(recognizer_->recognized.size(), recognitions + 2);
    EXPECT_EQ(recognizer_->recognized[recognitions], (TableRecognizer::Key{0, 2}));
    EXPECT_EQ(recognizer_->recognized[recognitions + 1], (TableRecognizer::Key{200, 1}));
}

TEST_F(LatticeSearchTest, NoLatticeGivesAnEmptyPath) {
    search_->Search(manager_->FirstLattice());
    EXPECT_EQ(search_->BestPathLength(), 0);
    // An empty text means that there was nothing to read; a null text means that the recognizer
    // itself failed to load its model.
    EXPECT_STREQ(search_->ResultText(), "");
    Recognizer failed{BinaryFeatureModel()};
    EXPECT_TRUE(failed.Failed());
    EXPECT_EQ(failed.ResultText(), nullptr);
}

// The index list is ordered from best to worst score, and -1 marks a free slot. A result equal to
// the list's length, 4 here, means that the entry is refused.
TEST(BestEntryInsertPosition, EqualScoresGoBehindAndAFullListRefuses) {
    const double scores[4] = {5.0, 3.0, 3.0, 0.0};
    const int some[4] = {0, 1, 2, -1};
    const int full[4] = {0, 1, 2, 3};
    struct Case {
        const char* name;
        const int* indexes;
        double score;
        int expected;
    };
    const Case cases[] = {
        {"best", some, 6.0, 0},
        {"equal to the best", some, 5.0, 1},
        {"between", some, 4.0, 1},
        {"equal to a tie", some, 3.0, 3},
        {"into the free slot", some, -1.0, 3},
        {"full and lowest", full, -1.0, 4},
        {"full and equal to the last", full, 0.0, 4},
        {"full and higher than the last", full, 1.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BestEntryInsertPosition(scores, std::span<const int>(c.indexes, 4), c.score), c.expected);
    }
}

TEST_F(LatticeSearchTest, BlocksKeepHypothesesFromTheThresholdAndThePath) {
    AddBar(0, 80);
    AddBar(100, 180);
    AddBar(400, 480);  // too far to join the others: its two- and three-block nodes are not valid
    kinds_ = {LineStart, CandidateCut, CandidateCut};
    recognizer_->table[{0, 1}] = {{kA, -200.0}};
    // "か" and "う" total -401 against -700.5 for three single bars. Both lie just below the -200
    // threshold, so only their place on the path keeps them.
    recognizer_->table[{0, 2}] = {{kKa, -200.5}};
    recognizer_->table[{100, 1}] = {{kI, -300.0}};
    recognizer_->table[{400, 1}] = {{kU, -200.5}};
    Recognize();
    ASSERT_EQ(search_->BestPathLength(), 2);  // "か" then "う"
    const SelectedHypotheses selected = SelectHypotheses(manager_->LatticeAt(0), search_->BestPathNodes());
    struct Expected {
        int first, last;
    };
    // Group 0 longest first: 0-2 is not valid, 0-1 lies on the path, 0-0 reaches -200; group 1:
    // 1-2 is not valid and 1-1 is below; group 2: 2-2 lies on the path.
    const Expected expected[] = {{0, 1}, {0, 0}, {2, 2}};
    ASSERT_EQ(selected.kept.size(), std::size(expected));
    for (std::size_t i = 0; i < selected.kept.size(); ++i) {
        EXPECT_EQ(selected.kept[i].firstStroke, expected[i].first) << i;
        EXPECT_EQ(selected.kept[i].lastStroke, expected[i].last) << i;
    }
    // These are indexes into the kept list, not stroke numbers: entry 1, the lone "あ", is kept but
    // lies off the path.
    EXPECT_EQ(selected.pathBlocks, (std::vector<int>{0, 2}));
    EXPECT_EQ(selected.kept[0].codes[0], kKa);
    EXPECT_EQ(selected.kept[0].scores[0], -200.5);
    for (const LatticeNode* node : search_->BestPathNodes()) {
        // The selection hands its result back by value and leaves the search's own nodes unmarked.
        EXPECT_FALSE(node->onBestPath);
        EXPECT_EQ(node->blockIndex, 0);
    }
}

}  // namespace
}  // namespace velmora
