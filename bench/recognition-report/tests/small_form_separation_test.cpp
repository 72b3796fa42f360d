// The separation of a kana's two forms by their ink in the box: by size alone, and by size and
// place together.
#include <gtest/gtest.h>

#include <vector>

#include "SmallFormSeparation.h"

namespace velmora::report {
namespace {

const Box kWritingBox{0, 0, 720, 720};

// An ink box of the given size whose top lies at the given row, centred across the box.
BoxedInk Ink(char32_t truth, int width, int height, int top) {
    const int left = (720 - width) / 2;
    return {truth, Box{left, top, left + width - 1, top + height - 1}};
}

TEST(SmallFormSeparation, SizeAloneTellsFormsOfClearlyDifferentSizes) {
    std::vector<BoxedInk> inks;
    for (int i = 0; i < 10; ++i) {
        inks.push_back(Ink(U'ゃ', 300 + 5 * i, 300 + 5 * i, 300));
        inks.push_back(Ink(U'や', 480 + 5 * i, 480 + 5 * i, 120));
    }
    const auto rows = SeparateSmallForms(inks, kWritingBox);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].small, U'ゃ');
    EXPECT_EQ(rows[0].large, U'や');
    EXPECT_EQ(rows[0].samples, 20);
    EXPECT_DOUBLE_EQ(rows[0].bySize, 1.0);
    EXPECT_DOUBLE_EQ(rows[0].bySizeAndPlace, 1.0);
}

TEST(SmallFormSeparation, OnlyThePlaceTellsFormsOfOneSize) {
    // Both forms at the same sizes; the small one sits low in the box, the large one in the middle.
    std::vector<BoxedInk> inks;
    for (int i = 0; i < 12; ++i) {
        const int size = 380 + 10 * (i % 4);
        inks.push_back(Ink(U'っ', size, size, 330 + 3 * i));
        inks.push_back(Ink(U'つ', size, size, 170 + 3 * i));
    }
    const auto rows = SeparateSmallForms(inks, kWritingBox);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_LE(rows[0].bySize, 0.55);
    EXPECT_DOUBLE_EQ(rows[0].bySizeAndPlace, 1.0);
}

TEST(SmallFormSeparation, PairsWithoutInkOfBothFormsAreLeftOut) {
    const std::vector<BoxedInk> inks = {Ink(U'ゃ', 300, 300, 300), Ink(U'よ', 480, 480, 120),
                                        Ink(U'山', 500, 500, 100)};
    EXPECT_TRUE(SeparateSmallForms(inks, kWritingBox).empty());
}

}  // namespace
}  // namespace velmora::report
