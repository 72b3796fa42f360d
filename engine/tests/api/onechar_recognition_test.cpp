// One-character recognition through the exported interface, on the test model set whose
// classifiers know a few hand-drawn characters: the handle family's one-character call, a boxed
// character through the global family, and the filters and fixed character sets that restrict
// both.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ApiFixture.h"
#include "Common/ModelFileNames.h"
#include "HandDrawnClassifierModel.h"

namespace velmora::testing {
namespace {

// Capacity of the candidate arrays handed to the recognition call, and the upper bound when
// walking a result's codes.
constexpr int kCandidates = 25;

// Compares the UTF-8 bytes, so a full-width digit does not match its ASCII form. An unknown text
// throws, which ends the test instead of comparing against the wrong drawing.
const HandDrawnCharacter& Drawing(const char* utf8) {
    for (const HandDrawnCharacter& c : HandDrawnCharacters())
        if (std::strcmp(c.utf8, utf8) == 0) return c;
    throw std::logic_error("no drawing");
}

// The drawing moved into a writing area at (offset, offset) and scaled, as a pad would give it.
std::vector<std::vector<InkPoint>> Ink(const HandDrawnCharacter& character, int scale, int offset) {
    // Each point is scaled first and shifted afterwards: (10, 20) with scale 2 and offset 30
    // becomes (50, 70). Strokes stay separate and in their order, because the stroke indices of
    // the results are checked against them.
    std::vector<std::vector<InkPoint>> strokes;
    for (const auto& stroke : character.strokes) {
        strokes.emplace_back();
        for (const InkPoint& p : stroke) strokes.back().push_back({p.x * scale + offset, p.y * scale + offset});
    }
    return strokes;
}

class OneCharacterApiTest : public HandleContextTest {
protected:
    void SetUp() override {
        HandleContextTest::SetUp();
        // The recognition call takes an array of text pointers, so each one is aimed at its own
        // eight-byte row of storage_.
        for (int i = 0; i < kCandidates; ++i) texts_[i] = storage_[i];
    }

    // The texts of the candidates, best first.
    std::vector<std::string> Recognize(const HandDrawnCharacter& character, int scale = 2, int offset = 30) {
        // Ink left from an earlier call would otherwise be read together with this drawing.
        EXPECT_EQ(VelmoraClear(context_), 0);
        for (const auto& stroke : Ink(character, scale, offset))
            EXPECT_EQ(VelmoraAddPoints(context_, stroke.data(), static_cast<int>(stroke.size())), 0);
        // The rows are filled with non-zero bytes so that the terminators have to come from the
        // call; leftover zeros would hide a missing one.
        std::memset(storage_, 0x7F, sizeof storage_);
        // The answer is the number of candidates written, and entries beyond it still hold filler.
        // Zero gives an empty list with the code still at success, which the tests of fixed
        // character sets depend on.
        const int copied = VelmoraOneCharacterRecognize(context_, texts_, scores_, kCandidates);
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
        std::vector<std::string> texts;
        for (int i = 0; i < copied; ++i) texts.emplace_back(texts_[i]);
        return texts;
    }
    // Drops rank and duplicates. Comparing the set's size with the list's therefore reveals a
    // character reported twice.
    static std::set<std::string> AsSet(const std::vector<std::string>& texts) { return {texts.begin(), texts.end()}; }

    // A three-byte UTF-8 character and its terminator fit in a row with space to spare.
    char storage_[kCandidates][8] = {};
    char* texts_[kCandidates] = {};
    // Holds the scores of the latest Recognize call, in the same order as the texts it returned.
    double scores_[kCandidates] = {};
};

TEST_F(OneCharacterApiTest, EachDrawingComesBackAsItselfWithRankedScores) {
    for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
        const std::vector<std::string> texts = Recognize(character);
        ASSERT_FALSE(texts.empty()) << character.utf8;
        EXPECT_EQ(texts[0], character.utf8);
        EXPECT_LE(texts.size(), HandDrawnCharacters().size());
        EXPECT_EQ(AsSet(texts).size(), texts.size()) << "each character once";
        for (std::size_t i = 1; i < texts.size(); ++i)
            EXPECT_LE(scores_[i], scores_[i - 1]) << character.utf8 << " " << i;
        // Distances of 1.5 and 2.0 appear as -1.5 and -2.0, so the best candidate is the one
        // nearest to zero and the scores fall along the list.
        EXPECT_LT(scores_[0], 0.0) << "combined scores are negated distances";
    }
}

TEST_F(OneCharacterApiTest, ABoxedCharacterThroughTheGlobalFamilyComesBackAsItself) {
    ASSERT_EQ(VelmoraInitialize(), 1);
    for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
        EXPECT_EQ(VelmoraClearBoundingBox(), 0);
        // The drawings are enlarged three times without an offset, so a coordinate of 99 lands on
        // 297, still inside the box.
        EXPECT_EQ(VelmoraAddBoundingBox(0, 0, 299, 299), 0);
        // Strokes of the previous character must go, or the stroke range checked below would no
        // longer start and end with this drawing.
        EXPECT_EQ(VelmoraClearAll(), 0);
        for (const auto& stroke : Ink(character, 3, 0))
            EXPECT_EQ(VelmoraAddStroke(stroke.data(), static_cast<int>(stroke.size())), 0);
        VelmoraRecognize();
        EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
        const TextResult* result = VelmoraGetRecognitionResult();
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->count, 1) << character.utf8;
        const CharacterResult& first = *result->first;
        EXPECT_STREQ(first.texts[0], character.utf8);
        EXPECT_EQ(first.codes[0], character.code);
        // The code is stored high byte first: 0x88EA gives 0x88 and then 0xEA. The cast matters
        // where char is signed, since 0x88 would otherwise compare as -120.
        EXPECT_EQ(static_cast<std::uint8_t>(first.codeBytes[0]), character.code >> 8);
        EXPECT_EQ(static_cast<std::uint8_t>(first.codeBytes[1]), character.code & 0xFF);
        EXPECT_EQ(first.firstStroke, 0);
        // Stroke indices start at zero and include the last one, so a character of two strokes
        // runs from 0 to 1.
        EXPECT_EQ(first.lastStroke, static_cast<int>(character.strokes.size()) - 1);
        // The candidate texts are UTF-8, but the text of the whole result is Shift-JIS and ends
        // its line with a carriage return and a line feed.
        const char sjis[] = {static_cast<char>(character.code >> 8), static_cast<char>(character.code & 0xFF), '\r',
                             '\n', 0};
        EXPECT_STREQ(result->text, sjis);
    }
}

TEST_F(OneCharacterApiTest, CategoriesOfTheGlobalFamilyRestrictTheCandidates) {
    ASSERT_EQ(VelmoraInitialize(), 1);
    VelmoraSetHiragana(0);
    VelmoraSetKatakana(0);
    VelmoraSetNumeric(0);
    EXPECT_EQ(VelmoraGetHiragana(), 0);
    // A category that was not touched still reads as on, so the three switches above did not
    // affect it.
    EXPECT_EQ(VelmoraGetJis1Kanji(), 1);
    // The global family's settings belong to the default engine; this context has its own.
    EXPECT_EQ(AsSet(Recognize(Drawing("く"))).count("く"), 1u);

    VelmoraClearBoundingBox();
    VelmoraAddBoundingBox(0, 0, 299, 299);
    VelmoraClearAll();
    for (const auto& stroke : Ink(Drawing("く"), 3, 0))
        VelmoraAddStroke(stroke.data(), static_cast<int>(stroke.size()));
    VelmoraRecognize();
    const TextResult* result = VelmoraGetRecognitionResult();
    ASSERT_EQ(result->count, 1);
    // The codes end at the first zero. In Shift-JIS the kanji begin at 0x889F, so a hiragana such
    // as 0x82A0 lies below the bound and would fail.
    for (int i = 0; i < kCandidates && result->first->codes[i] != 0; ++i)
        EXPECT_GE(result->first->codes[i], 0x889F) << "only kanji are admitted, got " << result->first->texts[i];
}

TEST_F(OneCharacterApiTest, AttachedFiltersAdmitTheirCharactersOnly) {
    const char* kanji[] = {"一", "十"};
    VelmoraFilterHandle characters = VelmoraCreateRecognitionFilterWithCharacters(engine_, kanji, 2);
    ASSERT_NE(characters, nullptr);
    VelmoraFilterHandle hiragana = VelmoraCreateRecognitionFilterWithCategory(engine_, 1);
    ASSERT_NE(hiragana, nullptr);
    struct Case {
        std::vector<VelmoraFilterHandle> filters;
        std::set<std::string> admitted;
    };
    // Attached filters add up: the two kanji together with the hiragana category admit four of the
    // drawn characters, not the empty overlap of both filters.
    const Case cases[] = {
        {{characters}, {"一", "十"}},
        {{characters, hiragana}, {"一", "十", "く", "し"}},
        {{hiragana}, {"く", "し"}},
        {{}, {"１", "く", "し", "ノ", "一", "口", "十", "\xEE\x80\x80"}},  // detaching admits everything again
    };
    for (const Case& c : cases) {
        // Without this the filters of the previous case would stay attached and widen the next
        // one. Detaching also answers 0 when nothing is attached, as in the first round.
        EXPECT_EQ(VelmoraDetachFilter(context_), 0);
        for (VelmoraFilterHandle filter : c.filters) EXPECT_EQ(VelmoraAttachFilter(context_, filter), 0);
        // Drawings outside the filter are tried too. With the two kanji attached, a drawn 口 must
        // still give candidates, but these may be 一 and 十 alone.
        for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
            const std::vector<std::string> texts = Recognize(character);
            ASSERT_FALSE(texts.empty()) << character.utf8;
            for (const std::string& text : texts)
                EXPECT_TRUE(c.admitted.count(text)) << character.utf8 << " gave " << text;
            if (c.admitted.count(character.utf8)) {
                EXPECT_EQ(texts[0], character.utf8);
            }
        }
    }
    // The context lets go of the filters before their handles are closed.
    EXPECT_EQ(VelmoraDetachFilter(context_), 0);
    EXPECT_EQ(VelmoraCloseRecognitionFilter(characters), 0);
    EXPECT_EQ(VelmoraCloseRecognitionFilter(hiragana), 0);
}

TEST_F(OneCharacterApiTest, AFilterOfCategoriesTheModelLacksRestrictsNothing) {
    // The models know no punctuation: a filter that admits no class of theirs admits everything.
    VelmoraFilterHandle punctuation = VelmoraCreateRecognitionFilterWithCategory(engine_, 9);
    ASSERT_NE(punctuation, nullptr);
    EXPECT_EQ(VelmoraAttachFilter(context_, punctuation), 0);
    // Here an unmatched filter is ignored, whereas a fixed character set without a match, in the
    // next test, leaves no candidates.
    EXPECT_EQ(Recognize(Drawing("口"))[0], "口");
    EXPECT_EQ(VelmoraDetachFilter(context_), 0);
    EXPECT_EQ(VelmoraCloseRecognitionFilter(punctuation), 0);
}

TEST_F(OneCharacterApiTest, FixedCharacterSetsRestrictRecognitionAndEmptyOnesAdmitNothing) {
    // The repeated character checks that a duplicate in the list is accepted.
    EXPECT_EQ(VelmoraSetRecognitionCodes(context_, "\x88\xEA\x8F\x5C\x88\xEA"), 0);  // 一十一
    for (const HandDrawnCharacter& character : HandDrawnCharacters()) {
        const std::set<std::string> texts = AsSet(Recognize(character));
        ASSERT_FALSE(texts.empty()) << character.utf8;
        for (const std::string& text : texts) EXPECT_TRUE(text == "一" || text == "十") << text;
    }
    EXPECT_EQ(VelmoraSetRecognitionCodes(context_, ""), 0);
    EXPECT_TRUE(Recognize(Drawing("十")).empty()) << "no candidate at all";
    // The set is accepted although no class matches it; the effect shows only in the recognition,
    // which then finds nothing.
    EXPECT_EQ(VelmoraSetRecognitionCodes(context_, "\x82\xA0"), 0);  // a hiragana the models lack
    EXPECT_TRUE(Recognize(Drawing("十")).empty());
    // No filter is attached at this point, yet detaching still counts as a change and lifts the
    // fixed set.
    VelmoraDetachFilter(context_);  // any filter change admits the models' characters again
    EXPECT_EQ(Recognize(Drawing("十"))[0], "十");
}

TEST_F(OneCharacterApiTest, OnePointStrokesAreRecognisedWithTheRest) {
    EXPECT_EQ(VelmoraClear(context_), 0);
    for (const auto& stroke : Ink(Drawing("十"), 2, 30))
        EXPECT_EQ(VelmoraAddPoints(context_, stroke.data(), static_cast<int>(stroke.size())), 0);
    const InkPoint dot{200, 40};
    EXPECT_EQ(VelmoraAddPoints(context_, &dot, 1), 0);
    // Only the presence of candidates is checked, because the extra dot may change which character
    // the ink resembles.
    EXPECT_GT(VelmoraOneCharacterRecognize(context_, texts_, scores_, kCandidates), 0);
    EXPECT_EQ(VelmoraGetErrorCode(), VELMORA_SUCCESS);
}

TEST_F(OneCharacterApiTest, WritingTheDictionariesWritesTheClassifierFiles) {
    TempFolder written;
    // Writing goes through the global family, which answers 4 until the library is initialised.
    ASSERT_EQ(VelmoraInitialize(), 1);
    EXPECT_EQ(VelmoraWriteDictionaries(written.Path().c_str()), 0);
    for (const char* name : {kOnlineTemplateFileName, kOnlineClassMapFileName, kOfflineIndexFileName,
                             kOfflineFineFileName, kPrivateCharacterFileName})
        EXPECT_TRUE(std::filesystem::exists(written.File(name))) << name;

    TempFolder blocked;
    // A directory that already bears the file's name makes the write fail whatever permissions the
    // test runs with.
    std::filesystem::create_directory(blocked.File(kPrivateCharacterFileName));
    EXPECT_EQ(VelmoraWriteDictionaries(blocked.Path().c_str()), 4) << "a file that cannot be written is reported";
}

}  // namespace
}  // namespace velmora::testing
