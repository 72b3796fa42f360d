#include <gtest/gtest.h>

#include "CharacterText.h"

namespace velmora::modules {
namespace {

TEST(CharacterText, FirstCharacterTakesOneWholeSequence) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {"a", "a"}, {"ab", "a"}, {"あい", "あ"}, {"山\r\n", "山"}, {"\r\nあ", "\r"}, {"\xE3\x81", "\xE3\x81"},
    };
    for (const auto& [text, first] : cases) EXPECT_EQ(FirstCharacter(text), first) << text;
}

TEST(CharacterText, OnlyTheFirstRecognisedCharacterCounts) {
    struct Case {
        std::string_view recognized;
        std::string_view model;
        bool matches;
    };
    const Case cases[] = {
        {"あ", "あ", true}, {"あい", "あ", true}, {"いあ", "あ", false},
        {"", "あ", false},  {"", "", false},      {"\r\nあ", "あ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AnswerMatches(c.recognized, c.model), c.matches) << c.recognized;
}

}  // namespace
}  // namespace velmora::modules
