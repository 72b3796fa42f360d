/*
 * Runs the recognition check against the fake engine and compares the exact sequence of engine
 * calls and their arguments. The fixture binds the engine and then clears the log, so index 0 is
 * the first call of the check itself. Each test scripts an answer, runs the check and reads the
 * log through the probe. Numbered strokes make thinning visible, because each sent point carries
 * its original index. The remaining tests cover the writing box, missing answers, an unbound
 * engine and very long strokes.
 */
#include <gtest/gtest.h>

#include "FakeEngineProbe.h"
#include "RecognitionCheck.h"
#include "RecognizerBinding.h"

namespace velmora::modules {
namespace {

using testing::EngineCall;
using testing::FakeEngineProbe;

// The probe and LoadRecognizer must be given this same path; with another copy of the library the
// probe would script and read a different log.
const std::string kFakeEngine = VELMORA_FAKE_ENGINE_PATH;

// A stroke whose point i is (i, 1000 + i), so every sent point names its own index.
StrokePoints NumberedStroke(std::size_t count) {
    StrokePoints stroke;
    for (std::size_t i = 0; i < count; ++i)
        stroke.push_back({static_cast<std::int32_t>(i), static_cast<std::int32_t>(1000 + i)});
    return stroke;
}

// Turns the sent points back into their indexes in the captured stroke; the y check catches
// coordinates that were swapped or paired wrongly.
std::vector<std::int32_t> SentIndexes(const EngineCall& call) {
    std::vector<std::int32_t> indexes;
    for (const auto& [x, y] : call.points) {
        EXPECT_EQ(y, 1000 + x);
        indexes.push_back(x);
    }
    return indexes;
}

class RecognitionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadRecognizer(api, kFakeEngine), 1);
        // Has to follow the load, so that engine calls made while binding do not shift the indexes
        // the tests use.
        probe.Reset();
    }
    void TearDown() override { UnloadRecognizer(api); }

    // Constructed before SetUp runs and destroyed after TearDown, so its reference keeps the
    // library loaded throughout the binding's life.
    FakeEngineProbe probe{kFakeEngine};
    RecognizerApi api;
};

TEST_F(RecognitionCheckTest, TracingCheckSendsBoxThenEveryThirdPointOfEachStroke) {
    // The lengths lie around multiples of three: 1 and 3 points send only index 0, 4 and 5 send 0
    // and 3, and 7 sends 0, 3 and 6.
    const StrokeList ink{NumberedStroke(1), NumberedStroke(4), NumberedStroke(5), NumberedStroke(7), NumberedStroke(3)};
    probe.ScriptResultText("\x82\xa0\x82\xa2");  // "あい"

    const auto text = RunRecognitionCheck(api, ink, WritingArea{640, 1024});

    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "あい");
    const auto calls = probe.Calls();
    // Three preparing calls, five strokes and two calls for the result; the strokes therefore
    // start at index 3.
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls[0].name, "VelmoraClearBoundingBox");
    EXPECT_EQ(calls[1].name, "VelmoraAddBoundingBox");
    EXPECT_EQ(calls[1].arguments, (std::vector<std::int64_t>{0, 0, 640, 1024}));
    EXPECT_EQ(calls[2].name, "VelmoraClearAll");
    const std::vector<std::vector<std::int32_t>> expected{{0}, {0, 3}, {0, 3}, {0, 3, 6}, {0}};
    for (std::size_t s = 0; s < expected.size(); ++s) {
        const EngineCall& call = calls[3 + s];
        EXPECT_EQ(call.name, "VelmoraAddStroke");
        EXPECT_EQ(SentIndexes(call), expected[s]) << "stroke " << s;
        EXPECT_EQ(call.arguments, std::vector<std::int64_t>{static_cast<std::int64_t>(expected[s].size())});
    }
    EXPECT_EQ(calls[8].name, "VelmoraRecognize");
    EXPECT_EQ(calls[9].name, "VelmoraGetRecognitionResult");
}

struct InkPastTheEdgeCase {
    const char* name;
    StrokeList ink;
    std::vector<std::int64_t> box;  // left, top, right, bottom sent
};

// Ink that runs past the edge of the writing area still belongs to its one box: the box sent
// grows to cover every captured point, and stays the area when the ink lies inside.
TEST_F(RecognitionCheckTest, BoxSentCoversInkRunPastTheEdge) {
    // In the left and top case the smallest x is -25 and the smallest y is -7, so those two edges
    // move out while right and bottom stay at 300.
    const InkPastTheEdgeCase cases[] = {
        {"inside", {{{10, 10}, {290, 290}}}, {0, 0, 300, 300}},
        {"on the edge", {{{0, 0}, {300, 300}}}, {0, 0, 300, 300}},
        {"past right and bottom", {{{250, 100}, {340, 120}}, {{100, 250}, {120, 360}}}, {0, 0, 340, 360}},
        {"past left and top", {{{-25, 50}, {40, 60}}, {{50, -7}, {60, 40}}}, {-25, -7, 300, 300}},
        // Only every third point is sent, but the box covers the whole stroke.
        {"far point not sent", {{{10, 10}, {20, 20}, {400, 20}, {30, 30}}}, {0, 0, 400, 300}},
    };
    for (const InkPastTheEdgeCase& c : cases) {
        probe.Reset();
        RunRecognitionCheck(api, c.ink, WritingArea{300, 300});
        const auto calls = probe.Calls();
        ASSERT_GE(calls.size(), 2u) << c.name;
        EXPECT_EQ(calls[1].name, "VelmoraAddBoundingBox") << c.name;
        EXPECT_EQ(calls[1].arguments, c.box) << c.name;
        // WritingBoxCovering is also asked directly, so the helper and the box that reaches the
        // engine must agree.
        EXPECT_EQ(WritingBoxCovering(WritingArea{300, 300}, c.ink),
                  (WritingBox{static_cast<int>(c.box[0]), static_cast<int>(c.box[1]), static_cast<int>(c.box[2]),
                              static_cast<int>(c.box[3])}))
            << c.name;
    }
}

// Without a writing area the old box is still cleared, or one from an earlier check would remain
// in force. The stroke is then call 2 instead of 3.
TEST_F(RecognitionCheckTest, PadCheckAddsNoBox) {
    probe.ScriptResultText("\x8e\x52");  // "山"
    const auto text = RunRecognitionCheck(api, {NumberedStroke(10)}, std::nullopt);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "山");
    EXPECT_EQ(probe.CallNames(),
              (std::vector<std::string>{"VelmoraClearBoundingBox", "VelmoraClearAll", "VelmoraAddStroke",
                                        "VelmoraRecognize", "VelmoraGetRecognitionResult"}));
    EXPECT_EQ(SentIndexes(probe.Calls()[2]), (std::vector<std::int32_t>{0, 3, 6, 9}));
}

// No ink is not an error: the box is the bare area, no stroke is sent, and the answer is an empty
// text, not a missing one.
TEST_F(RecognitionCheckTest, EmptyWritingAreaStillRunsTheWholeSequence) {
    const auto text = RunRecognitionCheck(api, {}, WritingArea{300, 300});
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "");
    EXPECT_EQ(probe.CallNames(),
              (std::vector<std::string>{"VelmoraClearBoundingBox", "VelmoraAddBoundingBox", "VelmoraClearAll",
                                        "VelmoraRecognize", "VelmoraGetRecognitionResult"}));
}

TEST_F(RecognitionCheckTest, EmptyStrokesAreNotSent) {
    RunRecognitionCheck(api, {{}, NumberedStroke(2), {}}, std::nullopt);
    const auto calls = probe.Calls();
    // Two clearing calls, the one stroke that has points, and two calls for the result.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[2].name, "VelmoraAddStroke");
    EXPECT_EQ(SentIndexes(calls[2]), std::vector<std::int32_t>{0});
}

// The log grows through all three runs without a reset, so only its last entry is compared. It
// shows that the result was asked for in the failing runs too.
TEST_F(RecognitionCheckTest, MissingRecordOrTextIsHandled) {
    probe.ScriptNullResult(true);
    EXPECT_FALSE(RunRecognitionCheck(api, {NumberedStroke(3)}, WritingArea{10, 10}).has_value());
    EXPECT_EQ(probe.CallNames().back(), "VelmoraGetRecognitionResult");

    // A record without a text is a failed recognition: no answer either, not an empty reading.
    probe.ScriptNullResult(false);
    probe.ScriptResultText(nullptr);
    EXPECT_FALSE(RunRecognitionCheck(api, {NumberedStroke(3)}, WritingArea{10, 10}).has_value());
    EXPECT_EQ(probe.CallNames().back(), "VelmoraGetRecognitionResult");

    probe.ScriptResultText("");
    const auto text = RunRecognitionCheck(api, {NumberedStroke(3)}, WritingArea{10, 10});
    ASSERT_TRUE(text.has_value()) << "nothing recognised is an empty reading";
    EXPECT_EQ(*text, "");
}

// Not a fixture test, because the fixture would bind the engine; here the api keeps its default
// state while the probe watches for calls.
TEST(RecognitionCheckUnbound, CallsNothingWithoutABinding) {
    FakeEngineProbe probe{kFakeEngine};
    RecognizerApi api;
    EXPECT_FALSE(RunRecognitionCheck(api, {NumberedStroke(3)}, WritingArea{10, 10}).has_value());
    EXPECT_TRUE(probe.Calls().empty());
}

struct LongStrokeCase {
    std::size_t captured;
    std::size_t step;
};

TEST_F(RecognitionCheckTest, LongStrokesStayWithinTheLimitAndKeepTheirWholeLength) {
    // The step grows only when three is too small. 30'000 points at step 3 give 10'000; one more
    // would give 10'001, so the step becomes 4 and 7'501 are sent. The same happens between 40'000
    // and 40'001.
    const LongStrokeCase cases[] = {{29'998, 3}, {30'000, 3}, {30'001, 4}, {40'000, 4}, {40'001, 5}, {100'000, 10}};
    for (const LongStrokeCase& c : cases) {
        probe.Reset();
        RunRecognitionCheck(api, {NumberedStroke(c.captured)}, std::nullopt);
        const auto indexes = SentIndexes(probe.Calls().at(2));
        ASSERT_FALSE(indexes.empty());
        EXPECT_LE(indexes.size(), kMaxPointsPerStroke) << c.captured;
        // Division rounded up, because index 0 is always sent: 29'998 points at step 3 give
        // 10'000, not 9'999.
        EXPECT_EQ(indexes.size(), (c.captured + c.step - 1) / c.step) << c.captured;
        for (std::size_t k = 0; k < indexes.size(); ++k) ASSERT_EQ(indexes[k], static_cast<std::int32_t>(k * c.step));
        // The tail of the stroke is still sent: the last point lies within one step of the end.
        EXPECT_GT(static_cast<std::size_t>(indexes.back()) + c.step, c.captured - 1) << c.captured;
    }
}

// The second, shorter stroke must replace the first one's three points; if they were kept or
// appended to, old ink would be sent with the new stroke.
TEST(SampleStroke, ReusesTheBufferForEachStroke) {
    std::vector<InkPoint> buffer;
    SampleStroke(NumberedStroke(9), buffer);
    ASSERT_EQ(buffer.size(), 3u);
    SampleStroke(NumberedStroke(2), buffer);
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer[0].x, 0);
    EXPECT_EQ(buffer[0].y, 1000);
}

}  // namespace
}  // namespace velmora::modules
