// Threading mode 1 through the exported interface: the default context and handle-family
// contexts recognise on a worker, give what mode 0 gives, and closing right after a Recognize
// waits for the worker (the sanitizer builds see a worker that outlives its context or engine).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApiFixture.h"
#include "HandDrawnClassifierModel.h"

namespace velmora::testing {
namespace {

// The ink of one drawing scaled by three, in the writing box (0, 0)-(299, 299).
std::vector<std::vector<InkPoint>> Ink(const HandDrawnCharacter& character) {
    std::vector<std::vector<InkPoint>> strokes;
    for (const auto& stroke : character.strokes) {
        strokes.emplace_back();
        for (const InkPoint& p : stroke) strokes.back().push_back({p.x * 3, p.y * 3});
    }
    return strokes;
}

void WriteThroughTheGlobalFamily(const HandDrawnCharacter& character) {
    EXPECT_EQ(VelmoraClearBoundingBox(), 0);
    EXPECT_EQ(VelmoraAddBoundingBox(0, 0, 299, 299), 0);
    EXPECT_EQ(VelmoraClearAll(), 0);
    for (const auto& stroke : Ink(character))
        EXPECT_EQ(VelmoraAddStroke(stroke.data(), static_cast<int>(stroke.size())), 0);
}

// The result text and every candidate code and score, as one comparable string.
std::string Describe(const TextResult* result) {
    if (!result) return "no result";
    std::string out = result->text ? result->text : "";
    for (int i = 0; i < result->count; ++i) {
        const CharacterResult& character = result->first[i];
        out.append(" [").append(std::to_string(character.firstStroke)).append("-");
        out.append(std::to_string(character.lastStroke)).append("]");
        for (int c = 0; c < 25; ++c)
            out.append(" ").append(std::to_string(character.codes[c])).append(":").append(std::to_string(character.scores[c]));
    }
    return out;
}

// Each drawing through the global family of a fresh initialisation in mode.
std::vector<std::string> RecogniseEveryDrawing(int mode) {
    EXPECT_EQ(VelmoraSetThreadingMode(mode), 0);
    EXPECT_EQ(VelmoraInitialize(), 1);
    std::vector<std::string> results;
    for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
        WriteThroughTheGlobalFamily(character);
        VelmoraRecognize();
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
        results.push_back(Describe(VelmoraGetRecognitionResult()));
    }
    VelmoraClose();
    return results;
}

using ThreadedRecognitionTest = EngineApiTest;

TEST_F(ThreadedRecognitionTest, TheThreadedDefaultContextGivesWhatTheSynchronousOneGives) {
    const std::vector<std::string> synchronous = RecogniseEveryDrawing(0);
    ASSERT_EQ(synchronous.size(), HandDrawnCharacters().size());
    for (std::size_t i = 0; i < synchronous.size(); ++i) {
        const std::uint16_t code = HandDrawnCharacters()[i].code;
        EXPECT_EQ(synchronous[i].substr(0, 4),
                  std::string({static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), '\r', '\n'}));
    }
    EXPECT_EQ(RecogniseEveryDrawing(1), synchronous);
}

TEST_F(ThreadedRecognitionTest, ClosingRightAfterRecognizeWaitsForTheWorker) {
    ASSERT_EQ(VelmoraSetThreadingMode(1), 0);
    for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
        ASSERT_EQ(VelmoraInitialize(), 1);
        WriteThroughTheGlobalFamily(character);
        VelmoraRecognize();
        VelmoraClose();
        EXPECT_EQ(VelmoraGetRecognitionResult(), nullptr);
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT) << "closed";
    }
}

TEST_F(ThreadedRecognitionTest, HandleFamilyContextsCloseRightAfterRecognizeAndTheNextOneRecognises) {
    ASSERT_EQ(VelmoraSetThreadingMode(1), 0);
    VelmoraRecognizerHandle engine = VelmoraCreateRecognizer();
    ASSERT_NE(engine, nullptr);
    for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
        VelmoraContextHandle first = VelmoraCreateRecognitionContext(engine);
        VelmoraContextHandle second = VelmoraCreateRecognitionContext(engine);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        for (VelmoraContextHandle context : {first, second}) {
            EXPECT_EQ(VelmoraAddBounding(context, 0, 0, 299, 299), 0);
            for (const auto& stroke : Ink(character))
                EXPECT_EQ(VelmoraAddPoints(context, stroke.data(), static_cast<int>(stroke.size())), 0);
        }
        VelmoraRecognizeWithoutResult(first);
        VelmoraRecognizeWithoutResult(second);
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
        EXPECT_EQ(VelmoraCloseRecognitionContext(first), 0);
        // The second context's strokes waited for the first one's worker; its own Recognize now
        // starts one, and its blocks call waits for that.
        VelmoraRecognizeWithoutResult(second);
        VelmoraGetCharacterBlock(second);
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
        EXPECT_EQ(VelmoraCloseRecognitionContext(second), 0);
    }
    EXPECT_EQ(VelmoraCloseRecognizer(engine), 0);
}

}  // namespace
}  // namespace velmora::testing
