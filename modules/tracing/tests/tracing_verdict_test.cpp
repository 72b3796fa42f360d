// The tracing check's verdict: the first recognised character, or one of the shape traced.
#include <gtest/gtest.h>

#include <string>

#include "TracingVerdict.h"

namespace velmora::tracing {
namespace {

TEST(TracingVerdict, OnlyTheFirstRecognisedCharacterCounts) {
    struct Case {
        std::string_view recognized;
        std::string_view model;
        bool matches;
    };
    const Case cases[] = {
        {"あ", "あ", true},
        {"あい", "あ", true},
        {"いあ", "あ", false},
        {"", "あ", false},
        {"", "", false},
        {"\r\nあ", "あ", false},
        // A look-alike counts only in the first place, like the character itself.
        {"あー", "一", false},
        {"ー", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AnswerMatches(c.recognized, c.model), c.matches) << c.recognized;
}

TEST(TracingVerdict, AShapeIdenticalInIsolationMatchesEitherWay) {
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {"一", "ー"}, {"二", "ニ"}, {"力", "カ"}, {"口", "ロ"}, {"八", "ハ"}, {"工", "エ"},
        {"夕", "タ"}, {"才", "オ"}, {"卜", "ト"}, {"へ", "ヘ"}, {"べ", "ベ"}, {"ぺ", "ペ"},
    };
    for (const auto& [kanjiOrHiragana, katakana] : pairs) {
        EXPECT_TRUE(AnswerMatches(katakana, kanjiOrHiragana)) << katakana << " for " << kanjiOrHiragana;
        EXPECT_TRUE(AnswerMatches(std::string(kanjiOrHiragana) + "あ", katakana))
            << kanjiOrHiragana << " for " << katakana;
    }
}

// The child traces the model at the size the task shows it: a kana read as its small form, or the
// other way round, is the shape traced.
TEST(TracingVerdict, AKanaAndItsSmallFormMatchEitherWay) {
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {"つ", "っ"}, {"や", "ゃ"}, {"い", "ぃ"}, {"わ", "ゎ"}, {"あ", "ぁ"}, {"よ", "ょ"}, {"ツ", "ッ"},
        {"ヤ", "ャ"}, {"ワ", "ヮ"}, {"オ", "ォ"}, {"カ", "ヵ"}, {"ケ", "ヶ"}, {"か", "ゕ"}, {"け", "ゖ"},
    };
    for (const auto& [large, small] : pairs) {
        EXPECT_TRUE(AnswerMatches(small, large)) << small << " for " << large;
        EXPECT_TRUE(AnswerMatches(std::string(large) + "あ", small)) << large << " for " << small;
    }
    // Through a look-alike as well: ヵ has the shape of カ, and so of 力.
    EXPECT_TRUE(AnswerMatches("ヵ", "力"));
    EXPECT_TRUE(AnswerMatches("力", "ヵ"));
}

TEST(TracingVerdict, SimilarButDistinctCharactersDoNotMatch) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        // A small form stands only for its own large form, in its own script.
        {"っ", "ッ"},
        {"ゃ", "ヤ"},
        {"ぃ", "ぅ"},
        {"ヶ", "ヵ"},
        {"ゎ", "ね"},
        // Hiragana and katakana that differ in shape, and neighbours in the pair table.
        {"り", "リ"},
        {"ヘ", "べ"},
        {"口", "カ"},
        {"ロ", "力"},
        {"千", "チ"},
        {"三", "ミ"},
    };
    for (const auto& [read, model] : cases) EXPECT_FALSE(AnswerMatches(read, model)) << read << " for " << model;
}

}  // namespace
}  // namespace velmora::tracing
