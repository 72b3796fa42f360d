#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/MqdfPrototype.h"

namespace velmora {
namespace {

TEST(MqdfPrototype, SpreadAlongOneAxisGivesThatAxisFirst) {
    // x runs -3, -1, 1, 3 about 3 (sum of squares 20, variance 20 / 3), y and z are constant.
    const std::vector<std::int16_t> samples{0, 0, 10, 2, 0, 10, 4, 0, 10, 6, 0, 10};
    const auto p = MakeMqdfPrototype(samples, 4, 3, 2);
    EXPECT_EQ(p.mean, (std::vector<std::int16_t>{30, 0, 100}));
    ASSERT_EQ(p.eigenvalues.size(), 2u);
    EXPECT_EQ(p.eigenvalues[0], 667);  // trunc(666.67 + 0.5)
    EXPECT_EQ(p.eigenvalues[1], 0);
    EXPECT_EQ(p.residual, 667);
    ASSERT_EQ(p.eigenvectors.size(), 6u);
    EXPECT_EQ(std::abs(p.eigenvectors[0]), 1000);
    EXPECT_EQ(p.eigenvectors[1], 0);
    EXPECT_EQ(p.eigenvectors[2], 0);
    // The second eigenvector is a unit vector orthogonal to the first.
    EXPECT_EQ(p.eigenvectors[3], 0);
    EXPECT_NEAR(std::hypot(p.eigenvectors[4], p.eigenvectors[5]), 1000, 1.5);
}

TEST(MqdfPrototype, DiagonalSpreadGivesTheDiagonalEigenvector) {
    // Points on the line y = x, with a small spread across it: variances 10 along and 0.5 across.
    std::vector<std::int16_t> samples;
    for (int t : {-3, -1, 1, 3}) {
        for (int e : {-1, 1}) {
            samples.push_back(static_cast<std::int16_t>(t + e));
            samples.push_back(static_cast<std::int16_t>(t - e));
        }
    }
    const auto p = MakeMqdfPrototype(samples, 8, 2, 2);
    EXPECT_GT(p.eigenvalues[0], p.eigenvalues[1]);
    EXPECT_EQ(p.eigenvalues[0], 1143);      // sum of squares 2 * 20 * 2 / 7 = 11.43
    EXPECT_EQ(p.eigenvalues[1], 229);       // 8 * 2 / 7 = 2.29
    EXPECT_EQ(p.residual, 1143 + 229 - 1);  // total variance 13.71 rounds on its own
    // Components of +-0.7071: trunc(707.1 + 0.5) = 707, trunc(-707.1 + 0.5) = -706.
    for (auto c : p.eigenvectors) EXPECT_TRUE(c == 707 || c == -706) << c;
    EXPECT_EQ(p.eigenvectors[0], p.eigenvectors[1]);
    EXPECT_NE(p.eigenvectors[2], p.eigenvectors[3]);
}

TEST(MqdfPrototype, ConversionAddsAHalfAndTruncates) {
    // Mean -0.25 gives trunc(-2.5 + 0.5) = -2, mean 0.25 gives trunc(3.0) = 3.
    const std::vector<std::int16_t> samples{-1, 1, 0, 0, 0, 0, 0, 0};
    const auto p = MakeMqdfPrototype(samples, 4, 2, 0);
    EXPECT_EQ(p.mean, (std::vector<std::int16_t>{-2, 3}));
    EXPECT_TRUE(p.eigenvalues.empty());
    EXPECT_EQ(p.residual, 50);  // 2 * (0.5625 + 3 * 0.0625) / 3 = 0.5
}

TEST(MqdfPrototype, LargeMeansStayInsideTheIntegerRange) {
    const std::vector<std::int16_t> samples{32000, -32000, 32000, -32000};
    const auto p = MakeMqdfPrototype(samples, 2, 2, 1);
    EXPECT_EQ(p.mean, (std::vector<std::int16_t>{32767, -32768}));
}

TEST(MqdfPrototype, RefusesInconsistentTables) {
    const std::vector<std::int16_t> samples(6, 1);
    EXPECT_THROW(MakeMqdfPrototype(samples, 1, 6, 1), std::invalid_argument);  // one sample
    EXPECT_THROW(MakeMqdfPrototype(samples, 3, 2, 3), std::invalid_argument);  // k > D
    EXPECT_THROW(MakeMqdfPrototype(samples, 2, 2, 1), std::invalid_argument);  // size mismatch
    EXPECT_NO_THROW(MakeMqdfPrototype(samples, 3, 2, 2));
}

}  // namespace
}  // namespace velmora
