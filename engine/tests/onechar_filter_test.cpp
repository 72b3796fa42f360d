// The admitted classes of the one-character recognizer: categories, custom codes, attached
// filters and fixed character sets, on a small full class map.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterClassFilter.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"

namespace velmora {
namespace {

// A model with a few characters of each kind; classes are numbered in this order.
constexpr std::uint16_t kA = 0x82A0;         // hiragana
constexpr std::uint16_t kI = 0x82A2;         // hiragana
constexpr std::uint16_t kKataA = 0x8341;     // katakana
constexpr std::uint16_t kLongMark = 0x815B;  // both kana categories
constexpr std::uint16_t kDigitOne = 0x8250;
constexpr std::uint16_t kComma = 0x8141;    // punctuation
constexpr std::uint16_t kKanji = 0x889F;    // JIS level 1
constexpr std::uint16_t kSpace = 0x8140;    // in no category
constexpr std::uint16_t kPrivate = 0xF040;  // registered private character, slot 0
// The position here is the class number, so kA is class 0, kSpace class 7 and kPrivate class 8.
// Inserting a code shifts the classes of those after it.
constexpr std::uint16_t kModelCodes[] = {kA, kI, kKataA, kLongMark, kDigitOne, kComma, kKanji, kSpace, kPrivate};

class CharacterClassFilterTest : public ::testing::Test {
protected:
    // Codes outside the model keep kNoClass. The fill matters because a zeroed map would give them
    // class 0, which belongs to kA.
    CharacterClassFilterTest() {
        full_.fill(kNoClass);
        std::int16_t cls = 0;
        for (std::uint16_t code : kModelCodes) full_[SjisToClassIndex(code)] = cls++;
        // Value 0 lies outside the categories 1 to 9, so the private character belongs to none
        // until a test gives slot 0 a category.
        userValues_.fill(0);
    }

    // The codes whose class the active map admits.
    std::set<std::uint16_t> Admitted() const {
        std::set<std::uint16_t> codes;
        for (std::uint16_t code : kModelCodes) {
            const int index = SjisToClassIndex(code);
            if (filter_.ActiveMap()[index] != kNoClass) {
                // This has to be an EXPECT, since the ASSERT macros of GoogleTest return without a
                // value and do not compile in a function that returns a set.
                EXPECT_EQ(filter_.ActiveMap()[index], full_[index]) << "the active map is a subset of the full one";
                codes.insert(code);
            }
        }
        return codes;
    }
    std::set<std::uint16_t> Everything() const { return {std::begin(kModelCodes), std::end(kModelCodes)}; }

    // Switches alone do not reach the active map; the Rebuild at the end carries them over. Custom
    // codes already in the filter are not cleared here and still take part.
    void OnlyCategories(const std::vector<int>& categories) {
        // A new filter starts with all categories on, so they are switched off before the wanted
        // ones are set. Numbering starts at 1, hence the inclusive bound.
        for (int c = 1; c <= kCategoryCount; ++c) filter_.SetCategory(c, false);
        for (int c : categories) filter_.SetCategory(c, true);
        filter_.Rebuild(full_, userValues_);
    }

    OnlineClassMap full_{};
    PrivateUserValues userValues_{};
    // GoogleTest builds a new fixture for each TEST_F, so filter state carries over only between
    // the cases of a loop inside one test.
    CharacterClassFilter filter_;
};

TEST_F(CharacterClassFilterTest, CategoriesAdmitTheirRangesAndTheirPrivateCharacters) {
    userValues_[0] = kPunctuation;
    struct Case {
        std::vector<int> categories;
        std::set<std::uint16_t> admitted;
    };
    // Even all nine categories leave out kSpace, whereas the unrestricted result includes it. That
    // tells a full selection, eight codes, from the fallback, nine codes.
    const Case cases[] = {
        {{kHiragana}, {kA, kI, kLongMark}},
        {{kKatakana}, {kKataA, kLongMark}},
        {{kNumeric, kJis1Kanji}, {kDigitOne, kKanji}},
        {{kPunctuation}, {kComma, kPrivate}},
        {{kHiragana, kKatakana, kAlphabet, kJis1Kanji, kJis2Kanji, kNumeric, kSymbol, kGreek, kPunctuation},
         {kA, kI, kKataA, kLongMark, kDigitOne, kComma, kKanji, kPrivate}},
        // Nothing restricts when no set category admits a single class of the model.
        {{}, Everything()},
        {{kGreek}, Everything()},
    };
    for (const Case& c : cases) {
        OnlyCategories(c.categories);
        EXPECT_EQ(Admitted(), c.admitted) << c.categories.size() << " categories";
    }
}

TEST_F(CharacterClassFilterTest, CustomCodesComeFirstAndAreKeptOnce) {
    // With the categories off, whatever is admitted below comes from the custom codes.
    OnlyCategories({});
    filter_.AddCustomCodes("\x82\xA0\x82\xA0\x88\x9F");
    EXPECT_EQ(filter_.CustomCodes(), (std::vector<std::uint16_t>{kA, kKanji}));
    filter_.Rebuild(full_, userValues_);
    EXPECT_EQ(Admitted(), (std::set<std::uint16_t>{kA, kKanji}));
    // The text is built from the kept codes: six bytes went in, four come out. The std::string
    // makes the comparison look at the characters instead of the pointers.
    EXPECT_EQ(std::string(filter_.CustomFilterText()), "\x82\xA0\x88\x9F");

    filter_.AddCustomCodes("");
    filter_.AddCustomCodes(nullptr);
    EXPECT_EQ(filter_.CustomCodes().size(), 2u) << "an empty text adds nothing";

    filter_.ClearCustomCodes();
    // An empty list yields a null pointer, not an empty text, so callers must test for it before
    // reading.
    EXPECT_EQ(filter_.CustomFilterText(), nullptr);
}

TEST_F(CharacterClassFilterTest, CustomTextIsReadInPairsUpToItsEnd) {
    struct Case {
        const char* text;
        std::vector<std::uint16_t> codes;
    };
    // Two bytes form one code, the first being the high byte. "A" is therefore 0x41 followed by
    // the terminator, 0x4100, and reading must stop there instead of going on past the end.
    const Case cases[] = {
        {"\x82\xA0\x82", {0x82A0, 0x8200}},  // a pair whose second byte is the NUL still counts
        {"\x82\xA0", {0x82A0}},
        {"A", {0x4100}},
        {"\xFF\xFF", {0xFFFF}},
    };
    for (const Case& c : cases) {
        // Codes accumulate from call to call, so each case needs its own filter.
        CharacterClassFilter filter;
        filter.AddCustomCodes(c.text);
        EXPECT_EQ(filter.CustomCodes(), c.codes) << c.text;
    }
}

TEST_F(CharacterClassFilterTest, CodeFFFFIsVisitedOnceAndAdmitsNothing) {
    OnlyCategories({});
    // kI stands behind 0xFFFF to show that this code does not end the walk through the list.
    filter_.AddCustomCodes("\xFF\xFF\x82\xA2");
    filter_.Rebuild(full_, userValues_);
    EXPECT_EQ(Admitted(), (std::set<std::uint16_t>{kI}));

    // Without this, kI from the first half would still be in the list and the map would stay
    // restricted to it.
    filter_.ClearCustomCodes();
    filter_.AddCustomCodes("\xFF\xFF");
    filter_.Rebuild(full_, userValues_);
    EXPECT_EQ(Admitted(), Everything()) << "a custom list that admits no class restricts nothing";
}

TEST_F(CharacterClassFilterTest, AttachedFiltersReplaceCategoriesAndCustomCodes) {
    userValues_[0] = kPunctuation;
    // Holds a duplicate and the space, which no category admits, so the space can only get in
    // through its code.
    const std::vector<std::uint16_t> someCodes{kKataA, kSpace, kKataA};
    struct Case {
        std::vector<FilterRequest> filters;
        std::set<std::uint16_t> admitted;
    };
    // The admitted sets of several filters are united: the fourth case takes kKataA and kSpace
    // from the codes and kDigitOne from the category. When codes are given, kind 0 no longer
    // stands for all categories.
    const Case cases[] = {
        {{{kPunctuation, {}}}, {kComma, kPrivate}},
        // Any kind outside 1..9 without codes stands for all nine categories; the space is in none.
        {{{0, {}}}, {kA, kI, kKataA, kLongMark, kDigitOne, kComma, kKanji, kPrivate}},
        {{{0, someCodes}}, {kKataA, kSpace}},
        {{{0, someCodes}, {kNumeric, {}}}, {kKataA, kSpace, kDigitOne}},
        {{}, Everything()},
    };
    for (const Case& c : cases) {
        // Puts kA into the custom list before each Apply. The first case would show it beside
        // kComma and kPrivate if Apply kept the list.
        filter_.AddCustomCodes("\x82\xA0");
        filter_.Apply(c.filters, full_, userValues_);
        EXPECT_EQ(Admitted(), c.admitted) << c.filters.size() << " filters";
    }
}

TEST_F(CharacterClassFilterTest, EmptyFilterListSetsEveryCategoryAndEmptiesTheCustomList) {
    // Starts from one category and one custom digit, so that both resets are visible.
    OnlyCategories({kHiragana});
    filter_.AddCustomCodes("\x82\x50");
    filter_.Apply({}, full_, userValues_);
    for (int c = 1; c <= kCategoryCount; ++c) EXPECT_TRUE(filter_.GetCategory(c)) << c;
    EXPECT_TRUE(filter_.CustomCodes().empty());
    // Includes kSpace and the uncategorized kPrivate, so an empty filter list lifts the
    // restriction altogether instead of admitting just the nine categories.
    EXPECT_EQ(Admitted(), Everything());
}

TEST_F(CharacterClassFilterTest, CategoryNumbersOutsideOneToNineAreIgnored) {
    filter_.SetCategory(0, false);
    filter_.SetCategory(10, false);
    EXPECT_FALSE(filter_.GetCategory(0));
    EXPECT_FALSE(filter_.GetCategory(10));
    for (int c = 1; c <= kCategoryCount; ++c) EXPECT_TRUE(filter_.GetCategory(c)) << c;
}

TEST_F(CharacterClassFilterTest, FixedCharacterSetsCountDistinctClasses) {
    struct Case {
        const char* text;
        int distinct;
        std::set<std::uint16_t> admitted;
    };
    const Case cases[] = {
        {"", 0, {}},
        {"\x82\xA0\x82\xA0\x82\xA2", 2, {kA, kI}},  // a repeated character counts once
        {"\x83\x9F\x82\x50", 1, {kDigitOne}},       // a character without class is passed over
        {"\x83\x9F", 0, {}},
    };
    for (const Case& c : cases) {
        // Empties the map so that nothing from the previous case remains. Unlike after Rebuild, an
        // empty result stays empty here and does not fall back to everything.
        filter_.AdmitNothing();
        EXPECT_EQ(filter_.AdmitCodes(c.text, full_), c.distinct) << c.text;
        EXPECT_EQ(Admitted(), c.admitted) << c.text;
    }
}

TEST_F(CharacterClassFilterTest, FirstAdmittedClassFollowsTheClassIndex) {
    filter_.AdmitNothing();
    EXPECT_EQ(filter_.FirstAdmittedClass(), kNoClass);
    // The text names kA, class 0, before the space, class 7. An answer of 7 thus rules out both
    // text order and the smallest class number.
    filter_.AdmitCodes("\x82\xA0\x81\x40", full_);
    // The space has the smaller class index although its class number is the larger.
    ASSERT_GT(full_[SjisToClassIndex(kSpace)], full_[SjisToClassIndex(kA)]);
    EXPECT_EQ(filter_.FirstAdmittedClass(), full_[SjisToClassIndex(kSpace)]);
}

}  // namespace
}  // namespace velmora
