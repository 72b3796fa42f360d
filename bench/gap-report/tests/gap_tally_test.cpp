#include <gtest/gtest.h>

#include "GapTally.h"

namespace velmora::report {
namespace {

LabelledCut Cut(bool boundary, double decision, std::int32_t width) {
    LabelledCut cut{boundary, decision, {}};
    cut.features[10] = width;
    return cut;
}

TEST(GapTally, CountsCutsByLabelAndRule) {
    GapCounts counts;
    LineCuts line;
    line.characters = 4;
    line.unproposedBoundaries = 1;
    line.cuts = {
        Cut(true, 1.5, 200),    // certain boundary
        Cut(false, 1.5, 120),   // confident but narrow: stays a candidate
        Cut(true, 0.98, 250),   // wide, decision exactly at the level: not certain
        Cut(false, -1.0, 195),  // wide but not confident
    };
    AddLine(counts, line);
    EXPECT_EQ(counts.lines, 1);
    EXPECT_EQ(counts.characters, 4);
    EXPECT_EQ(counts.Boundaries(), 3);
    EXPECT_EQ(counts.cuts, (std::array<long, 2>{2, 2}));
    EXPECT_EQ(counts.confident, (std::array<long, 2>{1, 1}));
    EXPECT_EQ(counts.wide, (std::array<long, 2>{1, 2}));
    EXPECT_EQ(counts.certain, (std::array<long, 2>{0, 1}));
    // Five blocks; the certain cut leaves a set of one block and one of four: 1 + 10 nodes.
    EXPECT_EQ(counts.blocks, 5);
    EXPECT_EQ(counts.sets, 2);
    EXPECT_EQ(counts.nodes, 11);
}

TEST(GapTally, LinesWithoutCutsAreOneNodeEachAndAddUp) {
    GapCounts counts;
    LineCuts single;
    single.characters = 1;
    AddLine(counts, single);
    LineCuts allCertain;
    allCertain.characters = 3;
    allCertain.cuts = {Cut(true, 2.0, 300), Cut(true, 2.0, 300)};
    AddLine(counts, allCertain);
    EXPECT_EQ(counts.lines, 2);
    EXPECT_EQ(counts.blocks, 4);
    EXPECT_EQ(counts.sets, 4);
    EXPECT_EQ(counts.nodes, 4);
    EXPECT_EQ(counts.certain[1], 2);
}

}  // namespace
}  // namespace velmora::report
