#include "platform/core/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::platform {
namespace {

struct CodePair {
    const char* cp932;
    const char* utf8;
};

// The mappings that differ between Shift-JIS tables: CP932 gives the full-width forms.
const CodePair kPairs[] = {
    {"\x81\x60", "～"},  // U+FF5E, not the wave dash U+301C
    {"\x81\x7C", "－"},  // U+FF0D, not the minus sign U+2212
    {"\x81\x5F", "＼"},  // U+FF3C
    {"\x81\x5C", "―"},   // U+2015
    {"\x81\x61", "∥"},   // U+2225
    {"\x81\x91", "￠"},  // U+FFE0
    {"\x81\xCA", "￢"},  // U+FFE2
    {"\x5C", "\\"},      // the single byte stays the backslash
    {"\x7E", "~"},
    {"\xB1\xB2\xDD\xDE\xDF", "ｱｲﾝﾞﾟ"},  // half-width katakana, single bytes
    {"\x87\x40", "①"},                  // NEC special row
    {"\xFA\x40", "ⅰ"},                  // IBM extension
    {"\x8A\xBF\x8E\x9A", "漢字"},
    {"\x82\xA0\x82\xF1", "あん"},
    {"\x94\x5C", "能"},  // trail byte 0x5C
    {"", ""},
};

TEST(Cp932, DecodesAndEncodesTheCodeTable) {
    for (const auto& pair : kPairs) {
        EXPECT_EQ(Cp932ToUtf8(pair.cp932), pair.utf8) << pair.utf8;
        EXPECT_EQ(Utf8ToCp932(pair.utf8), pair.cp932) << pair.utf8;
    }
}

TEST(Cp932, LookAlikesOfOtherTablesEncodeToTheSameCodes) {
    EXPECT_EQ(Utf8ToCp932("〜"), "\x81\x60");  // U+301C
    EXPECT_EQ(Utf8ToCp932("−"), "\x81\x7C");   // U+2212
    EXPECT_EQ(Utf8ToCp932("‖"), "\x81\x61");   // U+2016
}

TEST(Cp932, EveryTwoByteCodeThatDecodesEncodesToACodeDecodingAlike) {
    // Duplicate codes (NEC-selected IBM extensions) encode to their preferred twin, so the test is
    // decode(encode(decode(c))) == decode(c); plain codes must come back byte for byte.
    int decoded = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string text = Cp932ToUtf8(code);
            if (text.find(kUtf8Replacement) != std::string::npos) continue;
            ++decoded;
            const std::string again = Utf8ToCp932(text);
            ASSERT_EQ(Cp932ToUtf8(again), text) << std::hex << lead << trail;
            const bool plainCode = lead < 0x87 || (lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA);
            if (plainCode) {
                EXPECT_EQ(again, code) << std::hex << lead << trail;
            }
        }
    }
    EXPECT_GT(decoded, 7000);
}

TEST(Cp932, UndecodableBytesBecomeReplacementsAndTheRestSurvives) {
    const struct {
        const char* cp932;
        std::string utf8;
    } cases[] = {
        {"a\x80z", std::string("a").append(kUtf8Replacement).append("z")},
        {"\xA0", std::string(kUtf8Replacement)},
        {"\xFD\xFE\xFF", std::string(kUtf8Replacement) + std::string(kUtf8Replacement) + std::string(kUtf8Replacement)},
        {"\x82\xA0\x82", "あ" + std::string(kUtf8Replacement)},  // lead byte cut off at the end
        {"\x81 x", std::string(kUtf8Replacement) + " x"},        // lead byte with a bad trail
    };
    for (const auto& c : cases) EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
}

TEST(Cp932, UnencodableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp932("a€b"), "a?b");
    EXPECT_EQ(Utf8ToCp932("😀あ"), "?\x82\xA0");
    EXPECT_EQ(Utf8ToCp932("x\xE3\x81"), "x?");  // truncated UTF-8 at the end
    EXPECT_EQ(Utf8ToCp932("\xE3"
                          "A"),
              "?A");  // lead byte without continuation keeps the A
    EXPECT_EQ(Utf8ToCp932("\xFF\xFE"
                          "b"),
              "??b");
}

TEST(Cp932, NamesTheCharactersItCannotHoldOnceEach) {
    EXPECT_EQ(CharactersOutsideCp932("草花に水をやる。"), U"");
    EXPECT_EQ(CharactersOutsideCp932("a?b"), U"");  // a question mark of the text itself
    EXPECT_EQ(CharactersOutsideCp932("草花🌷に水🌷"), U"🌷");
    EXPECT_EQ(CharactersOutsideCp932("亻に木、剝がれる"), U"亻剝");
    EXPECT_EQ(CharactersOutsideCp932("𠮷田小学校"), U"𠮷");
    EXPECT_EQ(CharactersOutsideCp932("はーと♡ゔ"), U"♡ゔ");
}

TEST(Cp932, LongTextsConvertWhole) {
    std::string utf8;
    std::string cp932;
    for (int i = 0; i < 5000; ++i) {
        utf8 += "漢a";
        cp932 +=
            "\x8A\xBF"
            "a";
    }
    EXPECT_EQ(Utf8ToCp932(utf8), cp932);
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
}

TEST(Utf16, DecodesBothByteOrdersAndSurrogatePairs) {
    EXPECT_EQ(Utf16ToUtf8(std::string("\x42\x30\x22\x6F", 4), false), "あ漢");
    EXPECT_EQ(Utf16ToUtf8(std::string("\x30\x42\x6F\x22", 4), true), "あ漢");
    EXPECT_EQ(Utf16ToUtf8(std::string("\x3D\xD8\x00\xDE", 4), false), "😀");
}

TEST(Utf16, BrokenUnitsBecomeReplacements) {
    const std::string r(kUtf8Replacement);
    EXPECT_EQ(Utf16ToUtf8(std::string("\x41\x00\x42", 3), false), "A" + r);      // odd last byte
    EXPECT_EQ(Utf16ToUtf8(std::string("\x00\xDE\x41\x00", 4), false), r + "A");  // lone low surrogate
    EXPECT_EQ(Utf16ToUtf8(std::string("\x3D\xD8\x41\x00", 4), false), r + "A");  // high without low
}

TEST(Utf8, SanitizeKeepsValidTextAndReplacesMalformedSequences) {
    const std::string r(kUtf8Replacement);
    EXPECT_EQ(SanitizeUtf8("あa😀"), "あa😀");
    EXPECT_EQ(SanitizeUtf8("a\xC0\xAF"
                           "b"),
              "a" + r + r + "b");                // overlong form
    EXPECT_EQ(SanitizeUtf8("\xED\xA0\x80"), r);  // encoded surrogate
    EXPECT_EQ(SanitizeUtf8("\x80z"), r + "z");
}

}  // namespace
}  // namespace velmora::platform

namespace velmora::platform {
namespace {

TEST(Utf8, EncodesAndDecodesCodePoints) {
    const struct {
        char32_t codePoint;
        const char* utf8;
    } cases[] = {{U'a', "a"}, {U'\u00E9', "\xC3\xA9"}, {U'\u3042', "あ"}, {U'\u6F22', "漢"}, {U'\U0001F600', "😀"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeUtf8(c.codePoint), c.utf8);
        EXPECT_EQ(DecodeUtf8(c.utf8), std::u32string(1, c.codePoint));
    }
    EXPECT_EQ(EncodeUtf8(0xD800), kUtf8Replacement);
    EXPECT_EQ(EncodeUtf8(0x110000), kUtf8Replacement);
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              U"a\uFFFDb");
    EXPECT_EQ(DecodeUtf8("あいう"), U"あいう");
}

}  // namespace
}  // namespace velmora::platform
