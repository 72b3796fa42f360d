/*
 * Checks the calls that read a finished recognition result, using a RecognitionResult built by
 * hand, so no recogniser is created and no ink is searched. The fixture owns the blocks, text and
 * block ids, and the result only points into them. Iteration state lives in the result's own
 * cursor, which the iterator calls move through the block array up to an end marker. After many
 * calls the tests also read the error code, because a return of 0 can mean success, an empty
 * answer or a refusal.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "VelmoraRecognizer.h"

namespace {

// A block result as a context lays it out: two blocks and the end marker, "あい" as text.
class ResultWalkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sized once, before any address is taken: a later reallocation would leave
        // candidatePointers and result_.blocks dangling. The new blocks are zeroed, so candidates
        // not filled below have code 0.
        blocks_.resize(3);
        for (int b = 0; b < 2; ++b) {
            CharacterBlock& block = blocks_[b];
            block.firstStroke = 2 * b;
            block.lastStroke = 2 * b + 1;
            for (int i = 0; i < VELMORA_CANDIDATE_COUNT; ++i) block.candidatePointers[i] = &block.candidates[i];
            // Three leading candidates with codes, then a gap, then one more.
            const char* texts[] = {b == 0 ? "あ" : "い", "ア", "安"};
            for (int i = 0; i < 3; ++i) {
                block.candidates[i].code = static_cast<uint16_t>(0x82A0 + i);
                block.candidates[i].score = -10.0 * (i + 1);
                std::strcpy(block.candidates[i].text, texts[i]);
            }
            // Candidates 3 and 4 keep code 0, so a count that stops at the first gap gives 3,
            // while one that skips gaps would give 4.
            block.candidates[5].code = 0x8140;
        }
        // A negative firstStroke marks the end; the block count of 2 leaves this entry out.
        blocks_[2].firstStroke = -1;
        text_ = "あい";
        blockIds_ = {0, 1, -1};
        result_ = {text_.data(), blockIds_.data(), blocks_.data(), nullptr, 2, 2};
    }
    std::vector<CharacterBlock> blocks_;
    std::string text_;
    std::vector<int16_t> blockIds_;
    RecognitionResult result_{};
};

TEST_F(ResultWalkerTest, IteratingToTheEndMarker) {
    CharacterBlockIterator iterator = VelmoraGetCharacterBlockIterator(&result_);
    // The iterator is the address of the cursor inside the result, so one result carries one
    // iteration at a time.
    ASSERT_EQ(iterator, &result_.cursor);
    EXPECT_EQ(VelmoraGetCharacterBlockCount(&result_), 2);
    std::vector<int> firstStrokes;
    while (VelmoraHasNextBlock(iterator)) {
        CharacterBlock* block = VelmoraNextBlock(iterator);
        ASSERT_NE(block, nullptr);
        int info[2];
        EXPECT_EQ(VelmoraGetBlockInfo(block, info), 0);
        EXPECT_EQ(info[1], info[0] + 1);
        firstStrokes.push_back(info[0]);
    }
    EXPECT_EQ(firstStrokes, (std::vector<int>{0, 2}));
    EXPECT_EQ(VelmoraHasNextBlock(iterator), 0);
    EXPECT_EQ(VelmoraNextBlock(iterator), nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS) << "the end is no failure";
    int info[2] = {7, 7};
    // The cursor now rests on the end marker, which gives the distinct status 5, sets no error and
    // leaves info unwritten.
    EXPECT_EQ(VelmoraGetBlockInfo(result_.cursor, info), 5);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    EXPECT_EQ(info[0], 7);
    CandidateRecord* handles[25];
    EXPECT_EQ(VelmoraGetCandidateHandles(result_.cursor, handles, 25), 0);

    // Restarts the iteration, so that the stop below is tried on a cursor that is not already at
    // the end.
    VelmoraGetCharacterBlockIterator(&result_);
    EXPECT_EQ(VelmoraStopBlockIteration(iterator), 0);
    EXPECT_EQ(VelmoraHasNextBlock(iterator), 0);
}

TEST_F(ResultWalkerTest, CandidateHandlesCountTheLeadingCodedCandidates) {
    CandidateRecord* handles[25] = {};
    EXPECT_EQ(VelmoraGetCandidateHandles(&blocks_[0], handles, 24), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    // The return value is not the number of entries written: 3 are counted, yet the array needs
    // room for all 25.
    EXPECT_EQ(VelmoraGetCandidateHandles(&blocks_[0], handles, 25), 3);
    EXPECT_EQ(handles[5], &blocks_[0].candidates[5]) << "all 25 pointers are copied";
    double score = 0;
    EXPECT_EQ(VelmoraGetCandidateInfo(handles[1], &score), 0);
    EXPECT_EQ(score, -20.0);
    EXPECT_EQ(VelmoraGetCandidateInfo(nullptr, &score), 4);
}

TEST_F(ResultWalkerTest, CandidateStringsNeedFourBytesAndGetNoTerminator) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    CandidateRecord* candidate = &blocks_[0].candidates[0];
    EXPECT_EQ(VelmoraGetCandidateString(candidate, buffer, 3), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    // "あ" takes three UTF-8 bytes, so 3 is returned and the '#' after them survives; callers must
    // end the string themselves.
    EXPECT_EQ(VelmoraGetCandidateString(candidate, buffer, 4), 3);
    EXPECT_EQ(std::memcmp(buffer, "あ", 3), 0);
    EXPECT_EQ(buffer[3], '#');
}

TEST_F(ResultWalkerTest, ResultTextNeedsRoomForItsTerminator) {
    const int length = static_cast<int>(text_.size());
    std::vector<char> buffer(16, '#');
    // Two characters of three bytes make length 6: a buffer of 6 is refused untouched, one of 7
    // fits the text and its terminator.
    EXPECT_EQ(VelmoraGetResultText(&result_, buffer.data(), length), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(VelmoraGetResultText(&result_, buffer.data(), length + 1), length);
    EXPECT_STREQ(buffer.data(), "あい");
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
}

TEST_F(ResultWalkerTest, BlockIdsNeedRoomForEveryCharacter) {
    int16_t ids[4] = {9, 9, 9, 9};
    EXPECT_EQ(VelmoraGetResultBlockId(&result_, ids, 1), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    // Capacity counts entries, not bytes, and the closing -1 is not copied, so ids[2] keeps its 9.
    EXPECT_EQ(VelmoraGetResultBlockId(&result_, ids, 2), 2);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 9);
}

TEST_F(ResultWalkerTest, ClosingClearsThePointersOnly) {
    EXPECT_EQ(VelmoraCloseRecognitionResult(&result_), 0);
    EXPECT_EQ(result_.text, nullptr);
    EXPECT_EQ(result_.blocks, nullptr);
    EXPECT_EQ(result_.cursor, nullptr);
    EXPECT_EQ(result_.blockCount, 0);
    EXPECT_EQ(result_.characterCount, 2) << "the character count stays";
    char buffer[16];
    EXPECT_EQ(VelmoraGetResultText(&result_, buffer, 16), 0);
    // The iterator itself is still a valid address here; it is the cursor it points to that is
    // null.
    EXPECT_EQ(VelmoraHasNextBlock(&result_.cursor), 0);
    EXPECT_EQ(VelmoraCloseRecognitionResult(nullptr), 4);
}

TEST(ResultWalkers, NullArgumentsAreRefused) {
    EXPECT_EQ(VelmoraGetCharacterBlockIterator(nullptr), nullptr);
    EXPECT_EQ(VelmoraGetCharacterBlockCount(nullptr), 0);
    EXPECT_EQ(VelmoraHasNextBlock(nullptr), 0);
    EXPECT_EQ(VelmoraNextBlock(nullptr), nullptr);
    EXPECT_EQ(VelmoraStopBlockIteration(nullptr), 4);
    int info[2];
    EXPECT_EQ(VelmoraGetBlockInfo(nullptr, info), 4);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    // Takes no handle, and its success replaces the error code left by the refused call before it.
    EXPECT_EQ(VelmoraCloseBlockHandle(), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
}

}  // namespace
