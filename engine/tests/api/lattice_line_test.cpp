// Recognition of boxed and free ink through the exported interface, on the test model set whose
// classifiers know a few hand-drawn characters: ink goes through segmentation, the lattice and
// the search in both families.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ApiFixture.h"
#include "Common/ModelFileNames.h"
#include "HandDrawnClassifierModel.h"
#include "Recognizer/ContextDictionaryImage.h"

namespace velmora::testing {
namespace {

// Finds a drawing by comparing the UTF-8 text, not the pointer. An unknown character throws, so a
// misspelt test line stops the test instead of running on with wrong ink.
const HandDrawnCharacter& Drawing(const char* utf8) {
    for (const HandDrawnCharacter& c : HandDrawnCharacters())
        if (std::strcmp(c.utf8, utf8) == 0) return c;
    throw std::logic_error("no drawing");
}

// Drawings of 100 units side by side, `pitch` apart from left edge to left edge.
std::vector<std::vector<InkPoint>> Line(const std::vector<const char*>& characters, int pitch = 160, int top = 20) {
    std::vector<std::vector<InkPoint>> strokes;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Character i starts at x = 20 + i * pitch: at the default pitch the third one starts at
        // 340 and leaves 60 free units after the second, which ends at 280. A pitch of 140 narrows
        // that gap to 40. Strokes are appended in writing order, so their indices match the stroke
        // ranges that results report.
        const int left = 20 + static_cast<int>(i) * pitch;
        for (const auto& stroke : Drawing(characters[i]).strokes) {
            strokes.emplace_back();
            for (const InkPoint& p : stroke) strokes.back().push_back({p.x + left, p.y + top});
        }
    }
    return strokes;
}

// Builds the text the global family answers with: two bytes per character, high byte first, so
// 0x828F becomes 0x82 0x8F. A code below 0x100 would put a zero byte in front and cut off any
// comparison as a C string.
std::string Sjis(const std::vector<const char*>& characters) {
    std::string text;
    for (const char* c : characters) {
        const std::uint16_t code = Drawing(c).code;
        text.push_back(static_cast<char>(code >> 8));
        text.push_back(static_cast<char>(code & 0xFF));
    }
    return text;
}

// The counterpart for the handle family, whose result text is UTF-8.
std::string Utf8(const std::vector<const char*>& characters) {
    std::string text;
    for (const char* c : characters) text += c;
    return text;
}

class HandleLineTest : public HandleContextTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the test still goes
    // on to recognise whatever ink was added before the failure.
    void Write(const std::vector<std::vector<InkPoint>>& strokes) {
        for (const auto& stroke : strokes)
            ASSERT_EQ(VelmoraAddPoints(context_, stroke.data(), static_cast<int>(stroke.size())), 0);
    }
};

// Every kept block scores at least -200 or lies on the best path; the list ends with a block whose
// first stroke is -1.
void ExpectKeptBlocks(const RecognitionResult& result) {
    EXPECT_EQ(result.blocks[result.blockCount].firstStroke, -1);
    EXPECT_EQ(result.blockIds[result.characterCount], -1);
    for (int b = 0; b < result.blockCount; ++b) {
        // A block is looked up among the path's ids first, because a block on the path is kept
        // however low its score. A block off the path with a best score of -250 would fail here,
        // one with -150 would pass.
        bool onPath = false;
        for (int i = 0; i < result.characterCount; ++i) onPath = onPath || result.blockIds[i] == b;
        EXPECT_TRUE(onPath || result.blocks[b].candidates[0].score >= -200.0) << b;
    }
}

TEST_F(HandleLineTest, AFreeLineComesBackCharacterByCharacterWithItsBlocks) {
    const std::vector<const char*> line = {"く", "し", "ノ", "一"};
    Write(Line(line));
    const RecognitionResult* result = VelmoraContextRecognize(context_);
    ASSERT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::string(result->text), Utf8(line));
    ASSERT_EQ(result->characterCount, 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(line[i]);
        const int id = result->blockIds[i];
        ASSERT_GE(id, 0);
        ASSERT_LT(id, result->blockCount);
        const CharacterBlock& block = result->blocks[id];
        // These four characters have one stroke each, so character i is made of stroke i alone.
        EXPECT_EQ(block.firstStroke, i);
        EXPECT_EQ(block.lastStroke, i);
        // The block only has to overlap the area of its drawing, since the ink need not fill all
        // 100 units. For i = 2 that means a left edge of at most 440 and a right edge of at least
        // 340.
        EXPECT_LE(block.left, 20 + 160 * i + 100);
        EXPECT_GE(block.right, 20 + 160 * i);
        EXPECT_STREQ(block.candidates[block.selected].text, line[i]);
        EXPECT_EQ(block.candidates[block.selected].code, Drawing(line[i]).code);
        EXPECT_EQ(block.candidatePointers[block.selected], &block.candidates[block.selected]);
        // A code of 0 ends a candidate list that is shorter than 25; up to there the scores must
        // not rise.
        for (int c = 1; c < 25 && block.candidates[c].code != 0; ++c)
            EXPECT_LE(block.candidates[c].score, block.candidates[c - 1].score) << c;
    }
    ExpectKeptBlocks(*result);
    const char* segmentation = VelmoraGetSegmentationResult(context_);
    EXPECT_EQ(std::string(segmentation), std::string("\x03\x01\x01\x01")) << "a line start, then candidate cuts";
}

TEST_F(HandleLineTest, InkAddedAfterARecognitionKeepsTheEarlierResults) {
    const std::vector<const char*> line = {"く", "し", "ノ", "一"};
    const auto strokes = Line(line);
    Write({strokes[0], strokes[1]});
    const RecognitionResult* first = VelmoraContextRecognize(context_);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->text), Utf8({"く", "し"}));
    // The scores are copied now, so the comparison does not depend on what the second recognition
    // does with the memory behind the first result. Ids are looked up anew in each result, because
    // a block's position in the list may change as ink is added.
    double earlier[2][25];
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 25; ++c) earlier[i][c] = first->blocks[first->blockIds[i]].candidates[c].score;

    Write({strokes[2], strokes[3]});
    const RecognitionResult* second = VelmoraContextRecognize(context_);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(second->text), Utf8(line));
    ASSERT_EQ(second->characterCount, 4);
    for (int i = 0; i < 2; ++i) {
        const CharacterBlock& block = second->blocks[second->blockIds[i]];
        EXPECT_EQ(block.firstStroke, i);
        for (int c = 0; c < 25; ++c) EXPECT_EQ(block.candidates[c].score, earlier[i][c]) << i << " " << c;
    }
}

TEST_F(HandleLineTest, ALongLineGrowsCharacterByCharacter) {
    // Past five characters the earlier boundaries become certain and segmentation restarts later.
    const std::vector<const char*> line = {"く", "し", "ノ", "一", "く", "し", "ノ", "一", "く"};
    const auto strokes = Line(line, 140);
    for (std::size_t n = 1; n <= line.size(); ++n) {
        SCOPED_TRACE(n);
        // One stroke is added per round and nothing is cleared, so round n recognises the first n
        // characters and must read exactly that prefix. An earlier character that changes its
        // reading while the line grows fails in the round where it happens.
        Write({strokes[n - 1]});
        const RecognitionResult* result = VelmoraContextRecognize(context_);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(std::string(result->text), Utf8(std::vector<const char*>(line.begin(), line.begin() + n)));
    }
    const std::string segmentation = VelmoraGetSegmentationResult(context_);
    // There is one byte per stroke, and each character here is a single stroke, so nine characters
    // give nine bytes.
    ASSERT_EQ(segmentation.size(), line.size());
    EXPECT_EQ(segmentation[0], 3);
    EXPECT_EQ(segmentation[1], 2) << "a boundary committed more than five characters back is certain";
    EXPECT_EQ(segmentation.back(), 1);
}

TEST_F(HandleLineTest, ClosingTheResultKeepsTheBlocks) {
    Write(Line({"く", "し"}));
    RecognitionResult* result = VelmoraContextRecognize(context_);
    ASSERT_NE(result, nullptr);
    // The count is saved first because closing empties the result's view of the blocks. The
    // context keeps its own, which is why the same count and text can be fetched again without
    // another recognition.
    const int blocks = result->blockCount;
    EXPECT_EQ(VelmoraCloseRecognitionResult(result), 0);
    EXPECT_EQ(result->blocks, nullptr);
    const RecognitionResult* again = VelmoraGetCharacterBlock(context_);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->blockCount, blocks);
    EXPECT_EQ(std::string(again->text), Utf8({"く", "し"}));
}

// The fixture does not start the engine, so each test initialises it itself. That leaves room to
// put a different dictionary in the model folder beforehand.
class GlobalLineTest : public EngineApiTest {
protected:
    void Write(const std::vector<std::vector<InkPoint>>& strokes) {
        for (const auto& stroke : strokes)
            ASSERT_EQ(VelmoraAddStroke(stroke.data(), static_cast<int>(stroke.size())), 0);
    }
    // Returns a value, so it can use EXPECT but not ASSERT. A missing result turns into "(none)",
    // which matches no expected text and keeps a null pointer out of the string.
    std::string Recognize() {
        VelmoraRecognize();
        const TextResult* result = VelmoraGetRecognitionResult();
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
        return result && result->text ? result->text : "(none)";
    }
    // The default dictionary: it knows "ノ" as a character that hardly ever follows another, and
    // the reference bigram "ｏｒ", whose certain value registered words take.
    void InitializeWithDictionary() {
        ContextDictionaryTables t;
        // The tables run in parallel: entry 0 is the first half of the reference pair and entry 1
        // is "ノ". Counts 1,0 with starts 0,1 give the single second-level entry, 0x8292, to entry
        // 0 and none to "ノ". That entry's bigram index 1 points at the value 0, while the other
        // table values stay at -30.
        t.level1Codes = {0x828F, Drawing("ノ").code};
        t.level1ChildCounts = {1, 0};
        t.level1ChildStarts = {0, 1};
        t.unigrams = {-3.0f, -1e7f};
        t.initialUnigrams = {-3.0f, -1e7f};
        t.level2Codes = {0x8292};
        t.level2InnerBigrams = t.level2InitialBigrams = {1};
        t.level2ChildCounts = {0};
        t.level2ChildStarts = {0};
        for (float& v : t.bigramTable) v = -30.0f;
        t.bigramTable[1] = 0.0f;
        // The image has to be in place before the engine is initialised, since that is when the
        // models are loaded.
        ASSERT_TRUE(WriteContextDictionaryImage(ModelPath(ModelImagePath(kContextDictionaryFileName)), t));
        ASSERT_EQ(VelmoraInitialize(), 1);
    }
};

TEST_F(GlobalLineTest, BoxedCharactersAreReadOneNodePerBox) {
    ASSERT_EQ(VelmoraInitialize(), 1);
    const std::vector<const char*> line = {"く", "十", "口"};
    VelmoraClearBoundingBox();
    // Each box encloses one drawing: box 1 spans x from 170 to 310 and its drawing from 180 to
    // 280. The boxes are set before any ink is written.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(VelmoraAddBoundingBox(10 + 160 * i, 10, 150 + 160 * i, 150), 0);
    ASSERT_EQ(VelmoraClearAll(), 0);
    Write(Line(line));
    EXPECT_EQ(Recognize(), Sjis(line) + "\r\n");
    const TextResult* result = VelmoraGetRecognitionResult();
    ASSERT_EQ(result->count, 3);
    // The drawings have one, two and three strokes, so the ranges are 0 to 0, 1 to 2 and 3 to 5.
    // The line's text is Shift JIS, but the candidate texts checked below are UTF-8.
    const int ranges[3][2] = {{0, 0}, {1, 2}, {3, 5}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(result->first[i].firstStroke, ranges[i][0]) << i;
        EXPECT_EQ(result->first[i].lastStroke, ranges[i][1]) << i;
        EXPECT_STREQ(result->first[i].texts[0], line[i]);
    }
}

// Every drawing of the test set, alone in a writing box, reads the same through the lattice as
// through the one-character call, at two box sizes and two places in the box.
TEST_F(GlobalLineTest, ABoxedCharacterReadsAsTheOneCharacterCallReadsIt) {
    ASSERT_EQ(VelmoraInitialize(), 1);
    VelmoraRecognizerHandle engine = VelmoraCreateRecognizer();
    ASSERT_NE(engine, nullptr);
    VelmoraContextHandle context = VelmoraCreateRecognitionContext(engine);
    ASSERT_NE(context, nullptr);
    char storage[VELMORA_CANDIDATE_COUNT][8] = {};
    char* texts[VELMORA_CANDIDATE_COUNT];
    double scores[VELMORA_CANDIDATE_COUNT];
    for (int k = 0; k < VELMORA_CANDIDATE_COUNT; ++k) texts[k] = storage[k];
    struct Placement {
        int box, offset;  // box side; the drawing's (100-unit) shift inside it
    };
    // The first placement puts the drawing at 10 to 110 in a box of 0 to 119, the second at 60 to
    // 160 in a box of 0 to 199. The character is thus tried both nearly filling its box and small
    // within it.
    for (const Placement placement : {Placement{120, 10}, Placement{200, 60}}) {
        for (const HandDrawnCharacter& c : HandDrawnCharacters()) {
            std::vector<std::vector<InkPoint>> strokes;
            for (const auto& stroke : c.strokes) {
                strokes.emplace_back();
                for (const InkPoint& p : stroke)
                    strokes.back().push_back({p.x + placement.offset, p.y + placement.offset});
            }
            VelmoraClearBoundingBox();
            ASSERT_EQ(VelmoraAddBoundingBox(0, 0, placement.box - 1, placement.box - 1), 0);
            ASSERT_EQ(VelmoraClearAll(), 0);
            Write(strokes);
            const std::string global = Recognize();

            // The one context serves all rounds, so the ink and box of the previous character must
            // go first; otherwise they would be read together with this one. The global side is
            // cleared in the same way above.
            VelmoraClear(context);
            VelmoraClearBounding(context);
            VelmoraAddBounding(context, 0, 0, placement.box - 1, placement.box - 1);
            for (const auto& stroke : strokes)
                VelmoraAddPoints(context, stroke.data(), static_cast<int>(stroke.size()));
            ASSERT_GT(VelmoraOneCharacterRecognize(context, texts, scores, VELMORA_CANDIDATE_COUNT), 0) << c.utf8;
            EXPECT_STREQ(texts[0], c.utf8) << "one-character call, box " << placement.box;
            EXPECT_EQ(global, Sjis({c.utf8}) + "\r\n") << c.utf8 << " through the lattice, box " << placement.box;
        }
    }
    // The context was made from this engine, so it is closed first.
    EXPECT_EQ(VelmoraCloseRecognitionContext(context), 0);
    EXPECT_EQ(VelmoraCloseRecognizer(engine), 0);
}

TEST_F(GlobalLineTest, TwoFreeLinesEndEachWithCrLf) {
    ASSERT_EQ(VelmoraInitialize(), 1);
    VelmoraClearBoundingBox();
    ASSERT_EQ(VelmoraClearAll(), 0);
    Write(Line({"く", "し"}));
    // The second line starts again at the left edge but 280 units lower: the first occupies y from
    // 20 to 120, the second from 300 to 400. Without boxes, that position is what separates the
    // lines.
    Write(Line({"ノ", "一"}, 160, 300));
    EXPECT_EQ(Recognize(), Sjis({"く", "し"}) + "\r\n" + Sjis({"ノ", "一"}) + "\r\n");
}

TEST_F(GlobalLineTest, ARegisteredWordChangesTheReadingAsTheDictionarySays) {
    InitializeWithDictionary();
    VelmoraClearBoundingBox();
    ASSERT_EQ(VelmoraClearAll(), 0);
    Write(Line({"一", "ノ"}));
    // The dictionary all but rules out "ノ" after a character: the runner-up is read instead.
    const std::string before = Recognize();
    // Two characters of two bytes each plus CR LF make six bytes, so bytes 2 and 3 hold the second
    // character.
    ASSERT_EQ(before.size(), 6u);
    EXPECT_EQ(before.substr(0, 2), Sjis({"一"}));
    EXPECT_NE(before.substr(2, 2), Sjis({"ノ"}));

    ASSERT_EQ(VelmoraRegisterWord(Sjis({"一", "ノ"}).c_str()), 0);
    // The same ink is written again from scratch, so the registered word is the only difference
    // between the two readings.
    ASSERT_EQ(VelmoraClearAll(), 0);
    Write(Line({"一", "ノ"}));
    EXPECT_EQ(Recognize(), Sjis({"一", "ノ"}) + "\r\n");
}

// Uses the dictionary that rates "ノ" at -1e7, also as a first character. Alone it is still read
// correctly, so that value must not enter the choice when there is just one character.
TEST_F(GlobalLineTest, ASingleCharacterIsReadWithoutTheContext) {
    InitializeWithDictionary();
    VelmoraClearBoundingBox();
    ASSERT_EQ(VelmoraClearAll(), 0);
    Write(Line({"ノ"}));
    EXPECT_EQ(Recognize(), Sjis({"ノ"}) + "\r\n");
}

}  // namespace
}  // namespace velmora::testing
