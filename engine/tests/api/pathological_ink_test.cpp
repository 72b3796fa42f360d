// Ink far beyond real writing: thousands of small strokes in one row or on one spot, one stroke
// of a million points. Through the global family the calls answer as for any ink: code 0 and a
// text whose characters cover every stroke in writing order. Through a handle context with one
// writing box over all of it, as the tracing task sends its ink: code 0 and one character of
// every stroke.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApiFixture.h"
#include "VelmoraRecognizer.h"

namespace velmora::testing {
namespace {

using Strokes = std::vector<std::vector<InkPoint>>;

Strokes RowOfDashes(int count) {
    Strokes strokes;
    for (int i = 0; i < count; ++i) strokes.push_back({{20 + 30 * i, 100}, {32 + 30 * i, 100}});
    return strokes;
}

Strokes DashesOnOneSpot(int count) {
    return Strokes(static_cast<std::size_t>(count), std::vector<InkPoint>{{100, 100}, {112, 104}});
}

// A zigzag filling a 400-unit square, as a pen scribbling without a pause.
Strokes OneLongStroke(int points) {
    std::vector<InkPoint> stroke(static_cast<std::size_t>(points));
    for (int k = 0; k < points; ++k) stroke[static_cast<std::size_t>(k)] = {100 + (k * 7) % 400, 100 + (k / 400) % 400};
    return {stroke};
}

TEST_F(InitialisedEngineTest, InkFarBeyondRealWritingIsReadWithCodeZero) {
    struct Case {
        const char* name;
        Strokes strokes;
    };
    const Case cases[] = {
        {"a row of 2,000 dashes", RowOfDashes(2000)},
        {"a row of 3,000 dashes", RowOfDashes(3000)},
        {"2,000 dashes on one spot", DashesOnOneSpot(2000)},
        {"one stroke of a million points", OneLongStroke(1000000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(VelmoraClearBoundingBox(), 0);
        ASSERT_EQ(VelmoraClearAll(), 0);
        for (const auto& stroke : c.strokes)
            ASSERT_EQ(VelmoraAddStroke(stroke.data(), static_cast<int>(stroke.size())), 0);
        PresetErrorCode();
        VelmoraRecognize();
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
        const TextResult* result = VelmoraGetRecognitionResult();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
        ASSERT_NE(result->text, nullptr);
        ASSERT_GE(result->count, 1);
        const std::string text = result->text;
        EXPECT_GE(text.size(), 2u * static_cast<std::size_t>(result->count) + 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        std::int32_t next = 0;
        for (int i = 0; i < result->count; ++i) {
            EXPECT_EQ(result->first[i].firstStroke, next) << i;
            next = result->first[i].lastStroke + 1;
        }
        EXPECT_EQ(next, static_cast<std::int32_t>(c.strokes.size()));
    }
}

TEST_F(HandleContextTest, InkFarBeyondRealWritingInOneBoxIsReadAsOneCharacter) {
    struct Case {
        const char* name;
        Strokes strokes;
    };
    const Case cases[] = {
        {"a row of 3,000 dashes", RowOfDashes(3000)},
        {"one stroke of a million points", OneLongStroke(1000000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(VelmoraClear(context_), 0);
        ASSERT_EQ(VelmoraClearBounding(context_), 0);
        ASSERT_EQ(VelmoraAddBounding(context_, 0, 0, 100000, 1000), 0);
        for (const auto& stroke : c.strokes)
            ASSERT_EQ(VelmoraAddPoints(context_, stroke.data(), static_cast<int>(stroke.size())), 0);
        PresetErrorCode();
        const RecognitionResult* result = VelmoraContextRecognize(context_);
        EXPECT_EQ(VelmoraGetErrorCode(), 0);
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->characterCount, 1);
        ASSERT_GE(result->blockCount, 1);
        const CharacterBlock& block = result->blocks[result->blockIds[0]];
        EXPECT_EQ(block.firstStroke, 0);
        EXPECT_EQ(block.lastStroke, static_cast<std::int32_t>(c.strokes.size()) - 1);
        EXPECT_EQ(result->blocks[result->blockCount].firstStroke, -1);
        EXPECT_NE(block.candidates[0].code, 0) << "the one character has a reading";
    }
}

}  // namespace
}  // namespace velmora::testing
