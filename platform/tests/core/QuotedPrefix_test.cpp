/*
 * Checks the short quotation of a text line, which is cut by characters rather than bytes and made
 * printable. A table covers the limit, control characters and malformed bytes; separate tests
 * cover the default limit, a very long line and stray bytes next to the cut. The ellipsis appears
 * only when something was left out.
 */
#include "platform/core/QuotedPrefix.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::platform {
namespace {

// The what text also becomes the test's name, so it must stay unique within the table after the
// replacement done below.
struct PrefixCase {
    const char* what;
    std::string line;
    std::size_t maxCharacters;
    std::string expected;
};

class QuotedPrefixCases : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(QuotedPrefixCases, ShowTheBeginningOnly) {
    const PrefixCase& c = GetParam();
    EXPECT_EQ(QuotedPrefix(c.line, c.maxCharacters), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, QuotedPrefixCases,
    ::testing::Values(PrefixCase{"empty", "", 5, "「」"},
                      PrefixCase{"shorter than the limit", "abc", 5, "「abc」"},
                      PrefixCase{"exactly the limit", "abcde", 5, "「abcde」"},
                      PrefixCase{"one more than the limit", "abcdef", 5, "「abcde…」"},
                      // Characters, not bytes: five kana are fifteen bytes.
                      PrefixCase{"kana counted as characters", "あいうえおか", 5, "「あいうえお…」"},
                      PrefixCase{"kana at the limit", "あいうえお", 5, "「あいうえお」"},
                      PrefixCase{"control characters become blanks", "a\tb\rc\x01", 10, "「a b c 」"},
                      PrefixCase{"a stray byte becomes the replacement", "a\xFF" "b", 10, "「a\xEF\xBF\xBD" "b」"},
                      PrefixCase{"a character cut at the window", std::string(9, 'x') + "あ", 1, "「x…」"}),
    [](const ::testing::TestParamInfo<PrefixCase>& info) {
        // GoogleTest does not accept blanks or punctuation in a parameterised test name, so
        // "exactly the limit" becomes "exactly_the_limit".
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(QuotedPrefix, DefaultLimitIsFortyCharacters) {
    const std::string forty(40, 'k');
    EXPECT_EQ(QuotedPrefix(forty), "「" + forty + "」");
    EXPECT_EQ(QuotedPrefix(forty + "k"), "「" + forty + "…」");
}

TEST(QuotedPrefix, AHugeLineGivesAShortQuote) {
    // The line is 64 MiB long, yet the quote holds 40 digits and the ellipsis.
    const std::string huge(64 * 1024 * 1024, '7');
    EXPECT_EQ(QuotedPrefix(huge), "「" + std::string(40, '7') + "…」");
}

// The three stray bytes and the a use up the limit of 4, so b and c are dropped.
TEST(QuotedPrefix, MalformedBytesAtTheLimitCountAsOneCharacterEach) {
    // Three stray bytes then text: each stray byte is one shown character.
    EXPECT_EQ(QuotedPrefix("\x80\x80\x80" "abc", 4), "「\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "a…」");
}

}  // namespace
}  // namespace velmora::platform
