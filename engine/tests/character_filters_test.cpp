/*
 * Checks the two directions of Shift-JIS handling: splitting a byte string into 16-bit codes, and
 * converting one character between UTF-8 and its two-byte code, where 0 is the answer for the
 * tested inputs that have no such code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Recognizer/CharacterCodeConverter.h"
#include "Recognizer/ShiftJisText.h"

namespace velmora {
namespace {

TEST(ShiftJisText, ReadsPairsUpToTheTerminator) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::uint16_t> codes;
    };
    // A code is the lead byte times 256 plus the trail byte. A lead byte right before the
    // terminator is paired with zero, so a final 0x82 becomes 0x8200.
    const Case cases[] = {
        {"two codes", "\x82\xA0\x82\xA2", {0x82A0, 0x82A2}},
        {"empty", "", {}},
        {"null", nullptr, {}},
        {"a lone lead byte still counts", "\x82\xA0\x82", {0x82A0, 0x8200}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadShiftJisCodes(c.text), c.codes) << c.name;
}

TEST(ShiftJisCodeConverter, ConvertsSingleTwoByteCharacters) {
    ShiftJisCodeConverter converter;
    struct Case {
        const char* utf8;
        std::uint16_t code;
    };
    const Case cases[] = {
        {"あ", 0x82A0},
        {"漢", 0x8ABF},
        {"、", 0x8141},
        {"Ａ", 0x8260},
        {"A", 0},                 // single-byte in Shift-JIS
        {"\xF0\x9F\x98\x80", 0},  // not in the character set
        {"あい", 0},              // more than one character
        {"", 0},
        {nullptr, 0},
        {"\xE3\x81", 0},  // cut UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(converter.Utf8ToCode(c.utf8), c.code) << (c.utf8 ? c.utf8 : "null");
    // Room for a four-byte UTF-8 sequence and its terminator.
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
