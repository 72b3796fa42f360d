/*
 * Checks how Shift-JIS codes are sorted into class sets and how a set becomes a list of classes
 * that can be drawn. The first three tests need no data and feed fixed codes, names and characters
 * to free functions. The last one needs the KanjiVG folder: it lists the small set from there,
 * then hands one of the listed classes to the stroke loader.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ClassList.h"
#include "ModelStrokes.h"

namespace velmora::modelbuilder {
namespace {

TEST(ClassList, SetMembershipFollowsTheShiftJisRanges) {
    struct Case {
        std::uint16_t sjis;
        char32_t codePoint;
        bool standard;
        bool extended;
        bool kana;
    };
    // Rows pair the ends of a range with codes just outside it. The kana marks 0x8152 and 0x8155
    // lie between 0x8151 and 0x8156, which are in both sets yet not kana; 0x989F and 0xEAA4 are in
    // the extended set only.
    const Case cases[] = {
        {0x829F, U'ぁ', true, true, true},   {0x82F1, U'ん', true, true, true},   {0x8396, U'ヶ', true, true, true},
        {0x8340, U'ァ', true, true, true},   {0x815B, U'ー', true, true, true},   {0x8152, U'ヽ', true, true, true},
        {0x8155, U'ゞ', true, true, true},   {0x889F, U'亜', true, true, false},  {0x9872, U'腕', true, true, false},
        {0x989F, U'弌', false, true, false}, {0xEAA4, U'熙', false, true, false}, {0x824F, U'０', true, true, false},
        {0x8279, U'Ｚ', true, true, false},  {0x8141, U'、', true, true, false},  {0x839F, U'Α', false, false, false},
        {0x8740, U'①', false, false, false}, {0x8151, U'＿', true, true, false},  {0x8156, U'〃', true, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InClassSet(c.sjis, c.codePoint, ClassSet::Standard), c.standard) << std::hex << c.sjis;
        EXPECT_EQ(InClassSet(c.sjis, c.codePoint, ClassSet::Extended), c.extended) << std::hex << c.sjis;
        EXPECT_EQ(IsKana(c.sjis), c.kana) << std::hex << c.sjis;
    }
}

TEST(ClassList, CommandLineNamesOfTheSets) {
    EXPECT_EQ(ClassSetNamed("small"), ClassSet::Small);
    EXPECT_EQ(ClassSetNamed("standard"), ClassSet::Standard);
    EXPECT_EQ(ClassSetNamed("extended"), ClassSet::Extended);
    // Matching is exact: a capital letter or a trailing space gives no value rather than a default
    // set.
    for (const char* other : {"", "Small", "standard ", "all"}) EXPECT_FALSE(ClassSetNamed(other).has_value()) << other;
}

TEST(ClassList, Utf8PackingAndFullWidthForms) {
    EXPECT_EQ(EncodeUtf8(U'あ'), "\xE3\x81\x82");
    // The first byte ends up highest, so E3 81 82 becomes 0xE38182.
    EXPECT_EQ(PackUtf8(EncodeUtf8(U'あ')), 0xE38182u);
    EXPECT_EQ(PackUtf8("A"), 0x41u);
    EXPECT_EQ(ToFullWidth(U'0'), U'０');
    EXPECT_EQ(ToFullWidth(U'z'), U'ｚ');
    EXPECT_EQ(ToFullWidth(U'あ'), U'あ');
}

TEST(ClassList, SmallSetFromKanjiVgIsInClassIndexOrder) {
    const auto classes = ListClasses(VELMORA_KANJIVG_DIR, ClassSet::Small);
    ASSERT_GE(classes.size(), 90u);
    ASSERT_LE(classes.size(), 130u);
    EXPECT_TRUE(std::is_sorted(classes.begin(), classes.end(),
                               [](const auto& a, const auto& b) { return a.classIndex < b.classIndex; }));
    // Searches one by one, because the list is ordered by class index and not by code point.
    const auto find = [&](char32_t c) {
        return std::find_if(classes.begin(), classes.end(), [&](const auto& k) { return k.codePoint == c; });
    };
    const auto a = find(U'あ');
    ASSERT_NE(a, classes.end());
    EXPECT_EQ(a->sjis, 0x82A0);
    EXPECT_EQ(a->classIndex, 585);
    const auto zero = find(U'０');
    ASSERT_NE(zero, classes.end());  // drawn by KanjiVG as the ASCII digit
    EXPECT_EQ(zero->sjis, 0x824F);
    EXPECT_EQ(zero->drawingCodePoint, U'0');
    // Katakana and hiragana look nearly alike here but must stay separate classes.
    EXPECT_NE(find(U'ヘ'), classes.end());
    EXPECT_NE(find(U'へ'), classes.end());

    const auto strokes = LoadModelStrokes(VELMORA_KANJIVG_DIR, *a);
    EXPECT_EQ(strokes.size(), 3u);  // あ has three strokes
}

}  // namespace
}  // namespace velmora::modelbuilder
