#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Recognizer/CharacterCodeConverter.h"
#include "Recognizer/CharacterFilterSettings.h"
#include "Recognizer/ShiftJisText.h"

namespace velmora {
namespace {

TEST(ShiftJisText, ReadsPairsUpToTheTerminator) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::uint16_t> codes;
    };
    const Case cases[] = {
        {"two codes", "\x82\xA0\x82\xA2", {0x82A0, 0x82A2}},
        {"empty", "", {}},
        {"null", nullptr, {}},
        {"a lone lead byte still counts", "\x82\xA0\x82", {0x82A0, 0x8200}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadShiftJisCodes(c.text), c.codes) << c.name;
}

TEST(CharacterFilterSettings, CategoriesAndCustomCodes) {
    CharacterFilterSettings settings;
    for (int k = 1; k <= 9; ++k) EXPECT_TRUE(settings.GetCategory(k));
    EXPECT_FALSE(settings.GetCategory(0));
    EXPECT_FALSE(settings.GetCategory(10));
    settings.SetCategory(3, false);
    settings.SetCategory(12, false);
    EXPECT_FALSE(settings.GetCategory(3));
    EXPECT_EQ(settings.GetCustomFilter(), nullptr);
    settings.AddCustomFilterCodes("\x82\xA0\xFF\xFF\x82\xA0");
    EXPECT_EQ(settings.CustomCodes(), (std::vector<std::uint16_t>{0x82A0, 0xFFFF}));
    EXPECT_STREQ(settings.GetCustomFilter(), "\x82\xA0\xFF\xFF");
    settings.ClearCustomFilter();
    EXPECT_EQ(settings.GetCustomFilter(), nullptr);
}

TEST(CharacterFilterSettings, ApplyingFilterLists) {
    RecognitionFilter punctuation{9, {}};
    RecognitionFilter anyKind{0, {}};
    RecognitionFilter outOfRange{42, {}};
    RecognitionFilter characters{0, {0x82A0, 0x82A2}};
    RecognitionFilter moreCharacters{3, {0x82A2, 0x82A4}};
    struct Case {
        const char* name;
        std::vector<RecognitionFilter*> filters;
        std::vector<int> categoriesOn;
        std::vector<std::uint16_t> codes;
    };
    const Case cases[] = {
        {"empty list admits everything", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"one category", {&punctuation}, {9}, {}},
        {"kind 0 without codes: all categories", {&anyKind}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"any other kind: all categories", {&outOfRange}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"characters only", {&characters}, {}, {0x82A0, 0x82A2}},
        {"codes win over the kind, without duplicates", {&characters, &moreCharacters, &punctuation}, {9},
         {0x82A0, 0x82A2, 0x82A4}},
    };
    for (const Case& c : cases) {
        CharacterFilterSettings settings;
        settings.SetCategory(1, false);
        settings.AddCustomFilterCodes("\x83\x40");
        settings.ApplyFilters(c.filters);
        for (int k = 1; k <= 9; ++k) {
            const bool expected = std::find(c.categoriesOn.begin(), c.categoriesOn.end(), k) != c.categoriesOn.end();
            EXPECT_EQ(settings.GetCategory(k), expected) << c.name << ", category " << k;
        }
        EXPECT_EQ(settings.CustomCodes(), c.codes) << c.name;
    }
}

TEST(ShiftJisCodeConverter, ConvertsSingleTwoByteCharacters) {
    ShiftJisCodeConverter converter;
    struct Case {
        const char* utf8;
        std::uint16_t code;
    };
    const Case cases[] = {
        {"あ", 0x82A0}, {"漢", 0x8ABF}, {"、", 0x8141}, {"Ａ", 0x8260},
        {"A", 0},                 // single-byte in Shift-JIS
        {"\xF0\x9F\x98\x80", 0},  // not in the character set
        {"あい", 0},              // more than one character
        {"", 0}, {nullptr, 0}, {"\xE3\x81", 0},  // cut UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(converter.Utf8ToCode(c.utf8), c.code) << (c.utf8 ? c.utf8 : "null");
    char text[5];
    converter.CodeToUtf8(0x82A0, text);
    EXPECT_STREQ(text, "あ");
    converter.CodeToUtf8(0, text);
    EXPECT_STREQ(text, "");
    converter.CodeToUtf8(0x8100, text);
    EXPECT_STREQ(text, "") << "no character";
}

}  // namespace
}  // namespace velmora
