/*
 * These tests drive the calls that take no handle, so settings, ink and the last error code live
 * in the engine that the fixture has initialised. A test sets state through one call and reads it
 * back through a getter, the recognition result or a dictionary file written to a temporary
 * folder. For ink the order is clear, add strokes, recognise, check the error code, then fetch the
 * result. The category and filter tests start by expecting default values, so nothing set by one
 * test may leak into the next. Texts passed in are Shift JIS bytes.
 */
#include <cstring>
#include <filesystem>

#include "ApiFixture.h"
#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"

namespace velmora::testing {
namespace {

TEST_F(InitialisedEngineTest, CategoriesStartOnAndSwitchOneByOne) {
    struct Category {
        const char* name;
        void (*set)(int);
        int (*get)();
    };
    const Category categories[] = {
        {"hiragana", VelmoraSetHiragana, VelmoraGetHiragana},
        {"katakana", VelmoraSetKatakana, VelmoraGetKatakana},
        {"alphabet", VelmoraSetAlphabet, VelmoraGetAlphabet},
        {"JIS level 1", VelmoraSetJis1Kanji, VelmoraGetJis1Kanji},
        {"JIS level 2", VelmoraSetJis2Kanji, VelmoraGetJis2Kanji},
        {"numeric", VelmoraSetNumeric, VelmoraGetNumeric},
        {"symbol", VelmoraSetSymbol, VelmoraGetSymbol},
        {"Greek", VelmoraSetGreek, VelmoraGetGreek},
        {"punctuation", VelmoraSetPunctuation, VelmoraGetPunctuation},
    };
    for (const Category& c : categories) EXPECT_EQ(c.get(), 1) << c.name;
    for (std::size_t i = 0; i < std::size(categories); ++i) {
        categories[i].set(0);
        // Categories go off in table order and stay off, so after round i the first i + 1 of them
        // read 0. With i = 2, hiragana, katakana and alphabet read 0 and JIS level 1 onwards still
        // read 1. Reading the whole table each round catches a setter that touches a neighbour's
        // flag.
        for (std::size_t j = 0; j < std::size(categories); ++j)
            EXPECT_EQ(categories[j].get(), j <= i ? 0 : 1)
                << categories[i].name << " off, reading " << categories[j].name;
    }
    VelmoraSetKatakana(2);
    EXPECT_EQ(VelmoraGetKatakana(), 1) << "any non-zero value is on";
}

TEST_F(InitialisedEngineTest, CustomFilterKeepsEachCodeOnce) {
    EXPECT_EQ(VelmoraGetCustomFilter(), nullptr);
    VelmoraSetCustomFilterCode("\x82\xA0\x82\xA2");  // あい
    VelmoraSetCustomFilterCode("\x82\xA2\x82\xA4");  // いう
    ASSERT_NE(VelmoraGetCustomFilter(), nullptr);
    EXPECT_STREQ(VelmoraGetCustomFilter(), "\x82\xA0\x82\xA2\x82\xA4");
    // An empty text adds no code and does not clear the filter either; it takes
    // VelmoraClearCustomFilter to get back to a null filter.
    VelmoraSetCustomFilterCode("");
    EXPECT_STREQ(VelmoraGetCustomFilter(), "\x82\xA0\x82\xA2\x82\xA4");
    VelmoraClearCustomFilter();
    EXPECT_EQ(VelmoraGetCustomFilter(), nullptr);
}

// Ink without a writing box needs the lattice, which is not built yet.
TEST_F(InitialisedEngineTest, OneStrokeIsReadAsOneCharacter) {
    VelmoraClearBoundingBox();
    EXPECT_EQ(VelmoraClearAll(), 0);
    EXPECT_EQ(VelmoraAddStroke(kSquareStroke, 4), 0);
    EXPECT_EQ(VelmoraAddStroke(kSquareStroke, 0), 0) << "an empty stroke is accepted";
    // A null pointer is refused with 4 when the count says there are points to read. The refused
    // stroke leaves no trace: the recognition below succeeds and sees one stroke.
    EXPECT_EQ(VelmoraAddStroke(nullptr, 3), 4);
    VelmoraRecognize();
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    const TextResult* result = VelmoraGetRecognitionResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
    ASSERT_NE(result->text, nullptr);
    ASSERT_EQ(result->count, 1) << "the empty stroke is dropped";
    EXPECT_EQ(std::strlen(result->text), 4u) << "one two-byte character and CR LF";
    EXPECT_STREQ(result->text + 2, "\r\n");
    EXPECT_EQ(result->first->firstStroke, 0);
    EXPECT_EQ(result->first->lastStroke, 0);
    EXPECT_NE(result->first->codes[0], 0);
}

TEST_F(InitialisedEngineTest, ModesAndWordsAnswerZero) {
    EXPECT_EQ(VelmoraSetOnlyOneLineRecognition(2), 0);
    EXPECT_EQ(VelmoraSetHeavySegment(2), 0);
    EXPECT_EQ(VelmoraRegisterWord("\x82\xA0\x82\xA2\x82\xA4"), 0);
    // Unlike a null stroke, a null word answers 0 and leaves the error code at success.
    EXPECT_EQ(VelmoraRegisterWord(nullptr), 0);
    EXPECT_EQ(VelmoraSetRecognitionCode("\x82\xA0"), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
}

TEST_F(InitialisedEngineTest, WritingTheDictionaries) {
    TempFolder out;
    EXPECT_EQ(VelmoraWriteDictionaries(out.Path().c_str()), 0);
    const auto written = ReadWholeFile(out.File(kContextDictionaryFileName));
    ASSERT_TRUE(written);
    ASSERT_GE(written->size(), 11u);
    EXPECT_EQ(std::memcmp(written->data(), "nikei02.tgr", 11), 0);

    // The first file is removed so that the check below can pass only if the path ending in a
    // slash was written as well.
    std::filesystem::remove(out.File(kContextDictionaryFileName));
    EXPECT_EQ(VelmoraWriteDictionaries((out.Path() + "/").c_str()), 0);
    EXPECT_TRUE(FileExists(out.File(kContextDictionaryFileName)));

    // A missing folder is neither created nor reported, whereas a blocked file in an existing
    // folder gives 4 in the next test.
    EXPECT_EQ(VelmoraWriteDictionaries(out.File("missing").c_str()), 0) << "0 also for a missing folder";
    EXPECT_FALSE(std::filesystem::exists(out.File("missing")));
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
}

TEST_F(InitialisedEngineTest, AWriteFailureIsReportedAsCodeFour) {
    TempFolder out;
    // A folder where the file should go: the file cannot be written.
    std::filesystem::create_directory(out.File(kContextDictionaryFileName));
    EXPECT_EQ(VelmoraWriteDictionaries(out.Path().c_str()), 4);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_BAD_ARGUMENT);
    EXPECT_EQ(VelmoraClearAll(), 0) << "the context stays usable";
}

TEST_F(InitialisedEngineTest, RegisteredWordsReachTheWrittenDictionary) {
    TempFolder before, after;
    ASSERT_EQ(VelmoraWriteDictionaries(before.Path().c_str()), 0);
    ASSERT_EQ(VelmoraRegisterWord("\x82\xA0\x82\xA2\x82\xA4"), 0);  // あいう
    ASSERT_EQ(VelmoraWriteDictionaries(after.Path().c_str()), 0);
    const auto a = ReadWholeFile(before.File(kContextDictionaryFileName));
    const auto b = ReadWholeFile(after.File(kContextDictionaryFileName));
    ASSERT_TRUE(a && b);
    // The two bytes are copied out because offset 15 is odd, where a direct 16-bit read would be
    // misaligned. The three-character word raises the value from 0 to 2.
    std::int16_t level1Before, level1After;
    std::memcpy(&level1Before, a->data() + 15, 2);
    std::memcpy(&level1After, b->data() + 15, 2);
    EXPECT_EQ(level1Before, 0);
    EXPECT_EQ(level1After, 2) << "あ and い start registered trigrams";
}

}  // namespace
}  // namespace velmora::testing
