/*
 * Checks the logic behind the character picker without any form: cutting the character lists into
 * rows of ten cells, finding the list a character belongs to, and applying selected cells to the
 * chosen characters. The lists are numbered from 0, the hiragana, to 6. The row tests and the list
 * tests depend on the same tables, so changing a list shifts the expected row numbers of those
 * after it. The functions share no state visible here; the selection is passed in and changed in
 * place.
 */
#include <gtest/gtest.h>

#include "CharacterPicker.h"

namespace velmora::tracing {
namespace {

TEST(PickerRows, EachListStartsARowOfItsOwn) {
    const std::vector<PickerRow> rows = PickerRows();
    ASSERT_EQ(rows.size(), 107u);
    // Short rows are padded with empty strings, so a caller can index ten cells in every row.
    for (const PickerRow& row : rows) ASSERT_EQ(row.size(), 10u);
    // The hiragana end on row 4 after six characters.
    EXPECT_EQ(rows[4], (PickerRow{"る", "れ", "ろ", "わ", "を", "ん", "", "", "", ""}));
    // A list starts on the row after its predecessor's last, even if that one is part empty: 46
    // hiragana fill rows 0 to 4, so the next list begins at row 5.
    const std::pair<int, const char*> firsts[] = {{0, "あ"},  {5, "一"},  {13, "引"}, {29, "悪"},
                                                  {49, "愛"}, {69, "圧"}, {88, "異"}};
    for (const auto& [row, first] : firsts) EXPECT_EQ(rows[row][0], first) << row;
    EXPECT_EQ(rows[106][0], "論");
    EXPECT_EQ(rows[106][1], "");
}

TEST(PickerLists, CharactersAreFoundInTheirList) {
    // The empty string gives -1 although padded rows contain it, and so does the katakana ア, which
    // is in no list.
    const std::pair<const char*, int> cases[] = {{"あ", 0}, {"ん", 0}, {"一", 1},  {"六", 1},
                                                 {"悪", 3}, {"論", 6}, {"ア", -1}, {"", -1}};
    for (const auto& [character, list] : cases) EXPECT_EQ(LastListContaining(character), list) << character;
}

TEST(PickerLists, OnlyTheFirstTenOfAListStartIt) {
    // The boundary lies between the tenth and the eleventh character: こ still counts, さ no longer
    // does.
    const std::pair<const char*, bool> cases[] = {{"あ", true}, {"こ", true},  {"さ", false}, {"一", true},
                                                  {"貝", true}, {"学", false}, {"異", true},  {"", false}};
    for (const auto& [character, starts] : cases) EXPECT_EQ(StartsPickerList(character), starts) << character;
}

struct SelectionCase {
    std::string chosen;
    std::vector<std::string> cells;
    bool singleCell;
    std::string expected;
};

// A single cell toggles its character, wherever it stands in the string. A range only adds: い with
// cells あ, い, う keeps い in place and appends the others, giving いあう. Padding cells change nothing
// in either mode.
TEST(PickerSelection, AddsUnchosenAndRemovesOnlyOnASingleCell) {
    const SelectionCase cases[] = {
        {"", {"あ"}, true, "あ"},
        {"あ", {"あ"}, true, ""},
        {"山あ川", {"あ"}, true, "山川"},
        {"い", {"あ", "い", "う"}, false, "いあう"},
        {"あいう", {"あ", "い"}, false, "あいう"},
        {"山", {"", "川", ""}, false, "山川"},
        {"山", {""}, true, "山"},
    };
    for (const SelectionCase& c : cases) {
        // The function edits its argument, so it works on a copy and the failure text can still
        // show the starting value.
        std::string chosen = c.chosen;
        ApplyPickerSelection(chosen, c.cells, c.singleCell);
        EXPECT_EQ(chosen, c.expected) << "from \"" << c.chosen << "\"";
    }
}

}  // namespace
}  // namespace velmora::tracing
