/*
 * Checks the two steps that shrink model tables to bytes: 16-bit components become indices into a
 * sorted codebook, and means become bytes on a linear scale given by an offset and a range. The
 * first tests take the codebook and its lookup alone, the later ones the table builders that use
 * them. The last test gives the builders a separate grid of values, which then sets the scale and
 * the levels in place of the data.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "DictionaryQuantizer.h"

namespace velmora::modelbuilder {
namespace {

TEST(DictionaryQuantizer, FewDistinctValuesAreKeptExactly) {
    std::vector<std::int16_t> values;
    for (int r = 0; r < 50; ++r)
        for (int v = -3; v <= 3; ++v) values.push_back(static_cast<std::int16_t>(v * 100));
    const auto codebook = ScalarCodebook(values);
    // The size stays 256 although the input has just seven distinct values, -300 to 300 in steps
    // of 100.
    ASSERT_EQ(codebook.size(), 256u);
    EXPECT_TRUE(std::is_sorted(codebook.begin(), codebook.end()));
    for (auto v : values) EXPECT_EQ(codebook[NearestLevel(codebook, v)], v);
}

TEST(DictionaryQuantizer, LevelsCrowdWhereTheValuesAre) {
    // 20,000 small components and a few large ones: the small ones must come out nearly exact.
    std::vector<std::int16_t> values;
    // 37 and 201 share no factor, so the values run through all of -100 to 100, about 99 times
    // each.
    for (int i = 0; i < 20000; ++i) values.push_back(static_cast<std::int16_t>((i * 37) % 201 - 100));
    for (int i = 0; i < 20; ++i) values.push_back(static_cast<std::int16_t>(i % 2 ? 990 : -990));
    const auto codebook = ScalarCodebook(values);
    int worst = 0;
    for (int i = 0; i < 20000; ++i)
        worst = std::max(worst, std::abs(codebook[NearestLevel(codebook, values[i])] - values[i]));
    // Even levels over this range would have gaps of 1980 / 255, about 7.8, so a value could be
    // off by nearly 4.
    EXPECT_LE(worst, 1);  // evenly spaced levels over -990..990 would be 4 apart
    EXPECT_EQ(codebook[NearestLevel(codebook, 990)], 990);
}

// The result is an index into the codebook, not a level, and values beyond either end take the end
// entry.
TEST(DictionaryQuantizer, NearestLevelAtTheEndsAndOnTies) {
    const std::vector<std::int16_t> codebook{-10, 0, 10};
    EXPECT_EQ(NearestLevel(codebook, -500), 0);
    EXPECT_EQ(NearestLevel(codebook, 500), 2);
    EXPECT_EQ(NearestLevel(codebook, 5), 1);  // tie: the lower level
    EXPECT_EQ(NearestLevel(codebook, 6), 2);
}

TEST(DictionaryQuantizer, MqdfMeansDequantiseCloseEvenBelowZero) {
    const int classes = 3, d = 4, k = 1;
    const std::vector<std::int16_t> means{-5000, -4000, -100,  -2500, -4999, -3000,
                                          -200,  -1234, -4321, -100,  -777,  -5000};
    const std::vector<std::int16_t> vectors{1000, 0, 0, 0, 0, 707, 707, 0, 500, 500, 500, 500};
    const auto q = QuantizeMqdfBase(means, vectors, classes, d, k);
    EXPECT_EQ(q.leading, d);
    EXPECT_EQ(q.subVectorLength, 1);
    ASSERT_EQ(q.means.size(), means.size());
    // The means run from -5000 to -100, so the range is 4900 and a step is about 19.2. Rounding to
    // the nearest byte costs up to half a step, and the extra 1 below leaves room for rounding to
    // whole numbers.
    const double step = q.meanScale / 255.0;
    for (std::size_t i = 0; i < means.size(); ++i) {
        EXPECT_LE(std::abs(q.DequantizeMean(q.means[i]) - means[i]), step / 2 + 1) << i;
    }
    EXPECT_EQ(q.DequantizeMean(0), -5000);
    // With sub-vectors of length 1 each component has its own index, and the four distinct values
    // fit the codebook exactly.
    for (std::size_t i = 0; i < vectors.size(); ++i) EXPECT_EQ(q.codebook[q.codebookIndices[i]], vectors[i]);
}

TEST(DictionaryQuantizer, MeanLayoutSpansTheRangeOfTheMeans) {
    const std::vector<std::int16_t> means{-300, 0, 300, 150};
    const auto t = MakeMeanLayoutTables(means, 2, 2);
    EXPECT_TRUE(t.meanLayout);
    EXPECT_EQ(t.meanOffset, -300);
    EXPECT_EQ(t.meanScale, 600);
    // The mean 0 gives 300 * 255 / 600 = 127.5, stored as 127, and 150 gives 191.25, stored as
    // 191.
    EXPECT_EQ(t.base.byteMeans, (std::vector<std::uint8_t>{0, 127, 255, 191}));
    EXPECT_EQ(t.indexMap, (std::vector<std::int32_t>{0, 1}));
    // Three times two asks for six means, but there are four.
    EXPECT_THROW(MakeMeanLayoutTables(means, 3, 2), std::invalid_argument);
}

TEST(DictionaryQuantizer, AGridOfOtherValuesSetsTheRangeAndTheCodebook) {
    const int classes = 2, d = 2, k = 1;
    const std::vector<std::int16_t> means{-300, 0, 300, 600}, vectors{1000, 0, 600, -800};
    // The grid of the values themselves is the grid without one.
    const auto own = QuantizeMqdfBase(means, vectors, classes, d, k);
    const auto same = QuantizeMqdfBase(means, vectors, classes, d, k, {means, vectors});
    EXPECT_EQ(same.meanOffset, own.meanOffset);
    EXPECT_EQ(same.meanScale, own.meanScale);
    EXPECT_EQ(same.means, own.means);
    EXPECT_EQ(same.codebook, own.codebook);
    EXPECT_EQ(same.codebookIndices, own.codebookIndices);

    // A narrower grid: the mean 600 and the component -800 lie beyond it and take its ends.
    const std::vector<std::int16_t> gridMeans{-300, 300}, gridVectors{1000, 0, 600};
    const auto q = QuantizeMqdfBase(means, vectors, classes, d, k, {gridMeans, gridVectors});
    EXPECT_EQ(static_cast<std::int16_t>(q.meanOffset), -300);
    EXPECT_EQ(q.meanScale, 600);
    // The mean 0 lands on 127.5 again but is stored as 128 here, while the mean layout below
    // stores 127. The mean 600 is held at the grid's top, 300, and so shares byte 255 with it.
    EXPECT_EQ(q.means, (std::vector<std::uint8_t>{0, 128, 255, 255}));
    EXPECT_EQ(q.codebook, ScalarCodebook(gridVectors));
    EXPECT_EQ(q.codebook[q.codebookIndices[3]], 0) << "-800 takes the grid's lowest level";
    // Only 600 counts: -300 and 300 lie on the ends of the range and are inside it.
    EXPECT_EQ(CountOutsideRange(means, gridMeans), 1u);
    EXPECT_EQ(CountOutsideRange(vectors, gridVectors), 1u);
    EXPECT_EQ(CountOutsideRange(means, {}), 0u) << "no grid of its own";

    const auto t = MakeMeanLayoutTables(means, 2, 2, gridMeans);
    EXPECT_EQ(t.meanOffset, -300);
    EXPECT_EQ(t.meanScale, 600);
    EXPECT_EQ(t.base.byteMeans, (std::vector<std::uint8_t>{0, 127, 255, 255}));
    EXPECT_EQ(MakeMeanLayoutTables(means, 2, 2, means).base.byteMeans, MakeMeanLayoutTables(means, 2, 2).base.byteMeans);
}

}  // namespace
}  // namespace velmora::modelbuilder
