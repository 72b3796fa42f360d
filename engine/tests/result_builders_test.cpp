/*
 * Checks how hypotheses become the caller's result, and how ink size and position reorder
 * one-character candidates. BuildBlockResult turns kept hypotheses and a path of indexes into
 * blocks, ids and text; the result points into a separate storage object that must outlive it. For
 * one character, the ink is classed by size and position, a distance compares those classes with
 * the expected ones, and codes are then reordered where scores are close. The tests call these
 * three steps separately.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "Recognizer/BlockResult.h"
#include "Recognizer/OneCharacterPlacement.h"

namespace velmora {
namespace {

// Gives every code the text "c" followed by its low byte in hex, so texts are easy to predict.
class HexConverter : public CharacterCodeConverter {
public:
    std::uint16_t Utf8ToCode(const char*) const override { return 0; }
    // The letter, two hex digits and the terminator take 4 of the 5 bytes. Code 0 gives an empty
    // text, which is what unused candidate places show.
    void CodeToUtf8(std::uint16_t code, char out[5]) const override {
        if (code == 0) {
            out[0] = '\0';
            return;
        }
        std::snprintf(out, 5, "c%02X", code & 0xFF);
    }
};

BlockHypothesis Hypothesis(int first, int last, int selected, std::uint16_t firstCode) {
    BlockHypothesis h;
    h.firstStroke = first;
    h.lastStroke = last;
    // A stroke covers ten columns with inclusive edges: strokes 1 to 2 span 10 to 29.
    h.left = 10 * first;
    h.right = 10 * last + 9;
    for (int i = 0; i < 3; ++i) {
        h.codes[i] = static_cast<std::uint16_t>(firstCode + i);
        h.scores[i] = -1.0 * (i + 1);
    }
    h.selected = selected;
    return h;
}

TEST(BlockResult, BlocksEndMarkerIdsAndText) {
    const BlockHypothesis kept[] = {Hypothesis(0, 0, 1, 0x8210), Hypothesis(1, 2, 0, 0x8220),
                                    Hypothesis(0, 2, 2, 0x8230)};
    // Indexes into kept, in reading order. Entry 2 selects candidate 2, code 0x8232, and entry 0
    // selects candidate 1, code 0x8211, which gives "c32" and then "c11".
    const int path[] = {2, 0};
    BlockResultStorage storage;
    RecognitionResult result{};
    BuildBlockResult(kept, path, HexConverter(), storage, result);

    ASSERT_EQ(result.blockCount, 3);
    EXPECT_EQ(result.characterCount, 2);
    EXPECT_EQ(result.blocks[3].firstStroke, -1) << "end marker";
    EXPECT_EQ(result.cursor, result.blocks);
    const CharacterBlock& middle = result.blocks[1];
    EXPECT_EQ(middle.firstStroke, 1);
    EXPECT_EQ(middle.lastStroke, 2);
    EXPECT_EQ(middle.left, 10);
    EXPECT_EQ(middle.right, 29);
    EXPECT_EQ(middle.candidates[1].code, 0x8221);
    EXPECT_EQ(middle.candidates[1].score, -2.0);
    EXPECT_STREQ(middle.candidates[1].text, "c21");
    EXPECT_STREQ(middle.candidates[3].text, "") << "no candidate, no text";
    // The pointers must lead into the result's own block; moving the blocks after filling the
    // pointers would leave them aimed at the old place.
    for (int i = 0; i < kCandidateCount; ++i) EXPECT_EQ(middle.candidatePointers[i], &middle.candidates[i]);
    EXPECT_EQ(std::vector<std::int16_t>(result.blockIds, result.blockIds + 3), (std::vector<std::int16_t>{2, 0, -1}));
    EXPECT_STREQ(result.text, "c32c11") << "selected candidates of the path's blocks in reading order";
}

TEST(BlockResult, RebuildingMovesTheCursorToTheNewBlocks) {
    const BlockHypothesis kept[] = {Hypothesis(0, 0, 0, 0x8210)};
    const int path[] = {0};
    BlockResultStorage storage;
    RecognitionResult result{};
    BuildBlockResult(kept, path, HexConverter(), storage, result);
    result.cursor = result.blocks + 1;
    BuildBlockResult(kept, path, HexConverter(), storage, result);
    EXPECT_EQ(result.cursor, result.blocks);
    EXPECT_EQ(result.cursor, storage.blocks.data());
}

TEST(BlockResult, HypothesesKeptForTheCaller) {
    EXPECT_TRUE(IsKeptHypothesis(-200.0, false));
    EXPECT_FALSE(IsKeptHypothesis(-200.5, false));
    EXPECT_TRUE(IsKeptHypothesis(-200.5, true));
    EXPECT_TRUE(IsKeptHypothesis(0.0, false));
}

TEST(OneCharacterPlacement, SizeClassUsesSinglePrecision) {
    struct Case {
        const char* name;
        Box ink;
        std::int16_t lineTop, lineBottom;
        std::int32_t reference;
        int sizeClass, positionClass;
    };
    // The line is 100 high since edges are inclusive. 30 / 100 as a float is about 0.30000001,
    // just over 0.3, so height 30 gets size class 1; 50 / 100 still counts as 1 and 51 / 100 as 2.
    // Position class 2 is high in the line, 1 the middle and 0 low.
    const Case cases[] = {
        {"30 of 100 is above 0.3 in single precision", {0, 0, 9, 29}, 0, 99, 100, 1, 2},
        {"29 of 100", {0, 0, 9, 28}, 0, 99, 100, 0, 2},
        {"half the line", {0, 25, 9, 74}, 0, 99, 100, 1, 1},
        {"just over half the line", {0, 25, 50, 75}, 0, 99, 100, 2, 1},
        {"low in the line", {0, 70, 9, 89}, 0, 99, 100, 0, 0},
        {"outside the line: measured against itself", {0, 0, 9, 200}, 0, 99, 201, 2, 1},
    };
    for (const Case& c : cases) {
        const InkPlacement p = ClassifyInkPlacement(c.ink, c.lineTop, c.lineBottom);
        EXPECT_EQ(p.reference, c.reference) << c.name;
        EXPECT_EQ(p.sizeClass, c.sizeClass) << c.name;
        EXPECT_EQ(p.positionClass, c.positionClass) << c.name;
    }
    // Both classes are one apart, yet the distance is 3, so it is not a plain sum of the
    // differences.
    EXPECT_EQ(PlacementDistance(2, 1, {100, 1, 2}), 1 + 2);
}

TEST(OneCharacterPlacement, ReorderingMovesCodesNotScores) {
    struct Case {
        const char* name;
        std::vector<double> scores;
        std::vector<int> distances;
        std::vector<std::uint16_t> expected;
    };
    // Codes move between fixed score places: in the first case code 2 ends beside the score -10.
    // In the last one code 4 passes 3 and 2, which are 30 and 40 better, and stops at 1, which is
    // 90 better.
    const Case cases[] = {
        {"close scores exchange", {-10, -50}, {4, 0}, {2, 1}},
        {"85 apart: nothing moves", {-10, -95}, {4, 0}, {1, 2}},
        {"a fitting candidate stops the walk", {-10, -20, -30}, {0, 4, 1}, {1, 3, 2}},
        {"moves past several unfitting ones", {-10, -20, -30, -40}, {3, 3, 3, 1}, {4, 1, 2, 3}},
        {"stops at the first one 80 better", {-10, -60, -70, -100}, {3, 3, 3, 0}, {1, 4, 2, 3}},
    };
    for (const Case& c : cases) {
        double scores[kCandidateCount] = {};
        std::uint16_t codes[kCandidateCount] = {};
        int distances[kCandidateCount] = {};
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            scores[i] = c.scores[i];
            codes[i] = static_cast<std::uint16_t>(i + 1);
            distances[i] = c.distances[i];
        }
        for (std::size_t i = c.scores.size(); i < kCandidateCount; ++i) {
            // The padding has distance 0 and would fit best of all, so its very low score alone
            // keeps it behind.
            scores[i] = -10000;  // far behind: never moves ahead
            distances[i] = 0;
        }
        ReorderByPlacement(scores, codes, distances);
        EXPECT_EQ(std::vector<std::uint16_t>(codes, codes + c.expected.size()), c.expected) << c.name;
        for (std::size_t i = 0; i < c.scores.size(); ++i) EXPECT_EQ(scores[i], c.scores[i]) << c.name;
    }
}

}  // namespace
}  // namespace velmora
