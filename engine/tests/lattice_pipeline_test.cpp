/*
 * Runs the whole path from pen points to text: strokes added to a context are segmented, built
 * into a lattice, scored, searched and reported as text and as character blocks. The character
 * recogniser is scripted and answers from a table, while its log shows what was read. Tests write
 * ink, call Recognize and then read the results; Clear drops the ink for a fresh start. The two
 * middle strokes are ambiguous, which lets the tests see what decides the reading.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/ModelFileNames.h"
#include "LatticeManager/CharacterSegmenterAdapter.h"
#include "LatticeManager/LatticeManager.h"
#include "LatticeTestKit.h"
#include "Recognizer/ContextDictionaryImage.h"
#include "Recognizer/RecognitionContext.h"
#include "Recognizer/RecognitionEngine.h"
#include "SegmentationFixtures.h"
#include "TempFolder.h"

namespace velmora {
namespace {

using testing::SjisText;
using testing::TableRecognizer;

constexpr std::uint16_t kA = 0x82A0, kI = 0x82A2, kU = 0x82A4, kKa = 0x82A9, kKi = 0x82AB, kSpace = 0x8140;

// Ink as a caller writes it: "あ", then "い" "う" close together (which also read "か"), then
// "き"; optionally a second line below.
const std::vector<std::vector<InkPoint>> kLine = {
    {{0, 0}, {10, 50}, {20, 100}}, {{150, 0}, {160, 100}}, {{175, 10}, {195, 90}}, {{320, 0}, {380, 100}}};

// Online scores are distances: the trained weights turn them into negative node scores.
class ContextPipelineTest : public ::testing::Test {
protected:
    // The raw recogniser pointer is taken before ownership moves on to the manager and the engine,
    // so tests can go on reading its log. context_ refers to engine_ and is declared after it, so
    // it is destroyed first.
    ContextPipelineTest() {
        auto recognizer = std::make_unique<TableRecognizer>();
        recognizer_ = recognizer.get();
        // Keys are the left edge of the first stroke and the number of strokes: {150, 2} is
        // strokes 1 and 2 read together. Their distance of 10 beats 20 + 20 for the two read
        // apart, unless a word favours the other reading.
        recognizer_->table[{0, 1}] = {{kA, 10.0}};
        recognizer_->table[{150, 1}] = {{kI, 20.0}};
        recognizer_->table[{175, 1}] = {{kU, 20.0}};
        recognizer_->table[{150, 2}] = {{kKa, 10.0}, {kI, 60.0}};
        recognizer_->table[{320, 1}] = {{kKi, 10.0}};
        recognizer_->fallback = {{kSpace, 400.0}};
        auto manager = std::make_unique<LatticeManager>(
            nullptr, testing::NeutralStructureModel(),
            std::make_unique<CharacterSegmenterAdapter>(segmentation::testing::WideGapModel()), std::move(recognizer));
        auto search = std::make_unique<Recognizer>(testing::UnitPairModel());
        engine_ = std::make_unique<RecognitionEngine>(std::move(manager), std::move(search));
        context_ = std::make_unique<RecognitionContextWithoutThread>(*engine_);
    }
    void Write(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) context_->AddStroke(kLine[i].data(), static_cast<int>(kLine[i].size()));
    }
    // A std::string must not be built from a null pointer, so a missing text becomes a word that
    // no expected reading matches.
    std::string Text() {
        const TextResult* result = context_->GetRecognitionResult();
        return result->text ? result->text : "(null)";
    }
    // A dictionary whose only entries are the reference bigram and trigram, both certain.
    void AttachReferenceDictionary() {
        // Child counts and starts link the three levels: 0x828F leads to 0x8292 as a pair, and
        // 0x95B6 to 0x9594 and on to 0x8FC8 as a triple. None of these codes is in the
        // recogniser's table.
        ContextDictionaryTables t;
        t.level1Codes = {0x828F, 0x95B6};
        t.level1ChildCounts = {1, 1};
        t.level1ChildStarts = {0, 1};
        t.unigrams = t.initialUnigrams = {-3.0f, -3.0f};
        t.level2Codes = {0x8292, 0x9594};
        t.level2InnerBigrams = t.level2InitialBigrams = {1, 1};
        t.level2ChildCounts = {0, 1};
        t.level2ChildStarts = {0, 0};
        t.level3Codes = {0x8FC8};
        t.level3Values = {1};
        // The level entries hold indices into these tables. They use index 1, whose 0 is the
        // logarithm of certainty; the rest get a heavy -30.
        for (float& v : t.bigramTable) v = -30.0f;
        for (float& v : t.trigramTable) v = -30.0f;
        t.bigramTable[1] = t.trigramTable[1] = 0.0f;
        const std::string base = dir_.File("words.res");
        ASSERT_TRUE(WriteContextDictionaryImage(ModelImagePath(base), t));
        dictionary_ = ContextDictionary(base);
        ASSERT_EQ(context_->AttachDictionary(&dictionary_), 0);
    }

    testing::TempFolder dir_;
    TableRecognizer* recognizer_;
    std::unique_ptr<RecognitionEngine> engine_;
    std::unique_ptr<RecognitionContext> context_;
    ContextDictionary dictionary_;
};

TEST_F(ContextPipelineTest, AFreeLineIsSegmentedAndRead) {
    ASSERT_FALSE(engine_->Failed());
    Write(0, 4);
    context_->Recognize();
    EXPECT_EQ(Text(), SjisText({kA, kKa, kKi}) + "\r\n");
    const TextResult* result = context_->GetRecognitionResult();
    ASSERT_EQ(result->count, 3);
    const int strokes[3][2] = {{0, 0}, {1, 2}, {3, 3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(result->first[i].firstStroke, strokes[i][0]) << i;
        EXPECT_EQ(result->first[i].lastStroke, strokes[i][1]) << i;
    }
    EXPECT_EQ(result->first[1].codes[0], kKa);
    EXPECT_EQ(result->first[1].left, 150);
    // The box is that of the resampled strokes.
    EXPECT_EQ(result->first[1].right, context_->InkSets().front().strokes[2].boundingBox.right);
    // Stroke 1 ends near 160 and stroke 2 begins at 175, so a right edge beyond 175 shows that the
    // box covers both.
    EXPECT_GT(result->first[1].right, 175);
    // The first strokes of the path become the committed boundaries.
    EXPECT_EQ(context_->InkSets().front().committedBoundaries, (std::vector<std::int32_t>{0, 1, 3}));
}

TEST_F(ContextPipelineTest, BlocksHoldTheKeptHypothesesAndTheirCandidates) {
    Write(0, 4);
    context_->Recognize();
    const RecognitionResult* blocks = context_->GetCharacterBlocks();
    ASSERT_NE(blocks, nullptr);
    ASSERT_EQ(blocks->characterCount, 3);
    // A block whose firstStroke is -1 closes the list, and the walk up to it must agree with
    // blockCount.
    int count = 0;
    while (blocks->blocks[count].firstStroke != -1) ++count;
    EXPECT_EQ(count, blocks->blockCount);
    const int firstStrokes[3] = {0, 1, 3};
    const std::uint16_t selectedCodes[3] = {kA, kKa, kKi};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int id = blocks->blockIds[i];
        ASSERT_GE(id, 0);
        ASSERT_LT(id, blocks->blockCount);
        const CharacterBlock& block = blocks->blocks[id];
        EXPECT_EQ(block.firstStroke, firstStrokes[i]);
        EXPECT_EQ(block.candidatePointers[block.selected], &block.candidates[block.selected]);
        EXPECT_EQ(block.candidates[block.selected].code, selectedCodes[i]);
    }
    EXPECT_EQ(blocks->blockIds[3], -1);
    const CharacterBlock& ka = blocks->blocks[blocks->blockIds[1]];
    EXPECT_EQ(ka.lastStroke, 2);
    EXPECT_EQ(ka.candidates[0].code, kKa);
    EXPECT_EQ(ka.candidates[1].code, kI);
    EXPECT_GT(ka.candidates[0].score, ka.candidates[1].score);
    // Two candidates were scripted for this pair of strokes, so code 0 in the third place ends the
    // list.
    EXPECT_EQ(ka.candidates[2].code, 0);
    // Every hypothesis kept scores at least the threshold or lies on the path.
    for (int b = 0; b < blocks->blockCount; ++b) {
        const CharacterBlock& block = blocks->blocks[b];
        bool onPath = false;
        for (int i = 0; i < 3; ++i) onPath = onPath || blocks->blockIds[i] == b;
        EXPECT_TRUE(onPath || block.candidates[0].score >= -200.0) << b;
    }
}

TEST_F(ContextPipelineTest, InkAddedAfterARecognitionKeepsTheEarlierResults) {
    Write(0, 3);
    context_->Recognize();
    EXPECT_EQ(Text(), SjisText({kA, kKa}) + "\r\n");
    // The log only grows, so this count marks where the entries of the second run begin.
    const auto recognitions = recognizer_->recognized.size();
    Write(3, 4);
    context_->Recognize();
    EXPECT_EQ(Text(), SjisText({kA, kKa, kKi}) + "\r\n");
    // Hypotheses whose strokes were already there are not recognised again: only the new
    // stroke and runs that reach it are.
    ASSERT_GT(recognizer_->recognized.size(), recognitions);
    for (std::size_t i = recognitions; i < recognizer_->recognized.size(); ++i) {
        const TableRecognizer::Key key = recognizer_->recognized[i];
        const bool reachesTheNewStroke = key == TableRecognizer::Key{320, 1} || key.second > 1;
        EXPECT_TRUE(reachesTheNewStroke) << key.first << "," << key.second;
    }
}

// The first pass shows that the dictionary alone leaves the joined reading in place. The
// registered word then makes the path through separate strokes 1 and 2 win, although their
// distances are 40 against 10. Clear removes the ink but not the word, so the same strokes are
// written again.
TEST_F(ContextPipelineTest, ARegisteredWordChangesTheReading) {
    AttachReferenceDictionary();
    Write(0, 3);
    context_->Recognize();
    EXPECT_EQ(Text(), SjisText({kA, kKa}) + "\r\n");
    context_->RegisterWord(SjisText({kA, kI, kU}).c_str());
    context_->Clear();
    Write(0, 3);
    context_->Recognize();
    EXPECT_EQ(Text(), SjisText({kA, kI, kU}) + "\r\n");
}

// Without ink the text result is still an object, with count 0, while the character blocks are
// null. Clear also withdraws the blocks of an earlier run.
TEST_F(ContextPipelineTest, WithoutInkThereIsNothingToReport) {
    context_->Recognize();
    EXPECT_EQ(context_->GetRecognitionResult()->count, 0);
    EXPECT_EQ(context_->GetCharacterBlocks(), nullptr);
    Write(0, 1);
    context_->Recognize();
    context_->Clear();
    EXPECT_EQ(context_->GetCharacterBlocks(), nullptr);
}

}  // namespace
}  // namespace velmora
