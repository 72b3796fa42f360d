// Counting of the line report: edit distance, the codes of an engine text and the per-length rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineTally.h"

namespace velmora::report {
namespace {

using Codes = std::vector<std::uint16_t>;

TEST(LineTally, EditDistanceCountsInsertionsDeletionsAndSubstitutions) {
    struct Case {
        Codes a, b;
        int distance;
    };
    const Case cases[] = {
        {{}, {}, 0},
        {{1, 2, 3}, {1, 2, 3}, 0},
        {{1, 2, 3}, {}, 3},
        {{}, {4, 5}, 2},
        {{1, 2, 3}, {1, 9, 3}, 1},        // one substitution
        {{1, 2, 3}, {1, 3}, 1},           // one deletion
        {{1, 3}, {1, 2, 3}, 1},           // one insertion
        {{1, 2, 3, 4}, {2, 1, 4, 3}, 3},  // swaps cost two edits each at most, sharing one
        {{7, 7, 7}, {8, 8}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditDistance(c.a, c.b), c.distance);
        EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << "symmetric";
    }
}

TEST(LineTally, SjisCodesTakeTwoByteCharactersAndPassOverLineEnds) {
    const std::string text = "\x82\xa0\x88\x9f\r\n\x81\x40\r\n";
    EXPECT_EQ(SjisCodes(text.c_str()), (Codes{0x82A0, 0x889F, 0x8140}));
    EXPECT_TRUE(SjisCodes(nullptr).empty());
    // A lead byte without its trail byte at the end is not a character.
    EXPECT_TRUE(SjisCodes("\x82").empty());
}

TEST(LineTally, RowsHoldTheRatesOfEachLengthAndTheTotal) {
    LineTally tally;
    tally.Add({1, 2}, {1, 2}, 0.010);           // exact
    tally.Add({1, 2}, {1, 3}, 0.030);           // one error in two
    tally.Add({1, 2, 3, 4}, {1, 2, 3}, 0.040);  // one error in four
    const auto& rows = tally.ByLength();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(2).lines, 2);
    EXPECT_DOUBLE_EQ(rows.at(2).ErrorRate(), 0.25);
    EXPECT_DOUBLE_EQ(rows.at(2).ExactShare(), 0.5);
    EXPECT_NEAR(rows.at(2).MillisecondsPerLine(), 20.0, 1e-9);
    EXPECT_NEAR(rows.at(4).MillisecondsPerTenCharacters(), 100.0, 1e-9);

    const LineCounts total = tally.Total();
    EXPECT_EQ(total.lines, 3);
    EXPECT_EQ(total.characters, 8);
    EXPECT_EQ(total.edits, 2);
    EXPECT_EQ(total.exact, 1);

    const std::string table = tally.Table();
    EXPECT_NE(table.find("| 2 | 2 | 4 | 25.0 % | 50.0 % | 20.0 | 100.0 |"), std::string::npos) << table;
    EXPECT_NE(table.find("| 4 | 1 | 4 | 25.0 % | 0.0 % | 40.0 | 100.0 |"), std::string::npos) << table;
    EXPECT_NE(table.find("| all | 3 | 8 | 25.0 % | 33.3 % | 26.7 | 100.0 |"), std::string::npos) << table;
}

TEST(LineTally, AnEmptyTallyHasOnlyItsTotalRowOfZeros) {
    const LineTally tally;
    EXPECT_NE(tally.Table().find("| all | 0 | 0 | 0.0 % | 0.0 % | 0.0 | 0.0 |"), std::string::npos);
}

}  // namespace
}  // namespace velmora::report
