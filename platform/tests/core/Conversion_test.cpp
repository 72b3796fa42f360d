/*
 * Runs tables of accepted and rejected texts through the throwing, defaulting and optional
 * conversions, so that they agree on what a 32-bit integer looks like.
 */
#include "platform/core/Conversion.h"

#include "platform/core/PlatformErrors.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora::platform {
namespace {

TEST(StrToInt, AcceptsTheClassLibrarysForms) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {"   12", 12},
        {"007", 7},
        {"$1F", 31},
        {"0x1f", 31},
        {"X10", 16},
        {"-$10", -16},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$FFFFFFFF", -1},
    };
    // Hexadecimal digits may fill all 32 bits, so $FFFFFFFF is -1, while decimal text must fit the
    // signed range. 99 is not among the expected values, so a fallback can't pass for a
    // conversion.
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        EXPECT_EQ(StrToIntDef(c.text, 99), c.value) << c.text;
    }
}

// Leading blanks are accepted, but a leading tab, trailing characters and full-width digits are
// not; $100000000 needs 33 bits.
TEST(StrToInt, RejectsEverythingElse) {
    const char* const cases[] = {
        "",    " ",   "-",   "+",   "$",          "0x",          "abc",        "12 ",  "12a",
        "1.5", "1e3", "\t5", "--1", "2147483648", "-2147483649", "$100000000", "１２", "5\r",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(TryStrToInt(text).has_value()) << text;
        EXPECT_EQ(StrToIntDef(text, -7), -7) << text;
        EXPECT_THROW(StrToInt(text), ConvertError) << text;
    }
}

TEST(StrToInt, ErrorNamesTheText) {
    try {
        StrToInt("abc");
        FAIL() << "no exception";
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "'abc' is not a valid integer value");
    }
}

}  // namespace
}  // namespace velmora::platform
