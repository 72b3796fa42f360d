/*
 * Checks that FirstCharacter cuts a text after its first whole UTF-8 character, splits CR from LF
 * and returns a truncated sequence unchanged.
 */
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

}  // namespace
}  // namespace velmora::modules
