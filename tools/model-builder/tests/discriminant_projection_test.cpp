/*
 * Trains a linear discriminant projection on small made-up tables and checks its geometry by
 * projecting the training rows again. Scatter matrices are first checked by hand on four rows; the
 * other tests share one three-class table whose best direction is known. They look at the
 * direction, the scale, the centring and the limit on large values, and lastly at input that must
 * be refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DeterministicRandom.h"
#include "DiscriminantProjection.h"

namespace velmora::modelbuilder {
namespace {

// Three classes that differ only along the second axis (about 0); the first and third axes carry
// large within-class noise that a plain principal-component projection would prefer, and the
// third holds the common offset that centring removes.
FeatureTable ThreeClasses() {
    FeatureTable table;
    table.dimension = 3;
    // The fixed seed gives every test the same table. Rows are added class by class, so class c
    // fills rows c * 200 to c * 200 + 199, which the deviation check below relies on.
    DeterministicRandom random(11);
    for (int c = 0; c < 3; ++c) {
        for (int s = 0; s < 200; ++s) {
            const std::int16_t row[3] = {static_cast<std::int16_t>(std::lround(random.Normal(0, 30))),
                                         static_cast<std::int16_t>(std::lround(20 * (c - 1) + random.Normal(0, 2))),
                                         static_cast<std::int16_t>(std::lround(100 + random.Normal(0, 30)))};
            table.Add(row, c);
        }
    }
    return table;
}

// A plain dot product with no offset term, so any centring has to be contained in the rows
// themselves. x must hold at least m.columns values.
double Project(const ProjectionMatrix& m, int r, std::span<const std::int16_t> x) {
    double sum = 0;
    for (int j = 0; j < m.columns; ++j) sum += m.Row(r)[j] * x[j];
    return sum;
}

TEST(DiscriminantProjection, ScatterOfATinyTable) {
    FeatureTable table;
    table.dimension = 2;
    const std::int16_t rows[4][2] = {{0, 0}, {2, 0}, {10, 4}, {10, 6}};
    for (int i = 0; i < 4; ++i) table.Add(rows[i], i / 2);
    const auto scatter = ComputeScatter(table, 2, 2);
    // Class means (1, 0) and (10, 5), overall mean (5.5, 2.5).
    EXPECT_DOUBLE_EQ(scatter.mean[0], 5.5);
    EXPECT_DOUBLE_EQ(scatter.within[0], 0.5);  // (1 + 1 + 0 + 0) / 4
    EXPECT_DOUBLE_EQ(scatter.within[3], 0.5);  // (0 + 0 + 1 + 1) / 4
    EXPECT_DOUBLE_EQ(scatter.within[1], 0.0);
    // Both class means lie 4.5 from the overall mean, and the squares are averaged, not summed.
    // The matrices are stored row by row, so entries 1 and 2 are the mirrored off-diagonal pair.
    EXPECT_DOUBLE_EQ(scatter.between[0], 20.25);  // 4.5^2
    EXPECT_DOUBLE_EQ(scatter.between[1], 11.25);  // 4.5 * 2.5
    EXPECT_DOUBLE_EQ(scatter.between[2], scatter.between[1]);
}

TEST(DiscriminantProjection, FirstRowFollowsTheSeparatingAxis) {
    const auto table = ThreeClasses();
    DiscriminantSettings settings;
    settings.rows = 2;
    settings.threads = 3;
    const auto m = TrainDiscriminantProjection(table, 3, settings);
    ASSERT_EQ(m.rows, 2);
    const double* w = m.Row(0);
    // Absolute values, because the sign of a discriminant direction is arbitrary.
    EXPECT_GT(std::fabs(w[1]), 20 * std::fabs(w[0]));
    EXPECT_GT(std::fabs(w[1]), 20 * std::fabs(w[2]));

    // Without a ridge the pooled within-class deviation of every component is the requested 10
    // on the training table itself.
    settings.ridge = 0;
    const auto exact = TrainDiscriminantProjection(table, 3, settings);
    for (int r = 0; r < 2; ++r) {
        double squares = 0;
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int s = 0; s < 200; ++s) sum += Project(exact, r, table.Row(c * 200 + s));
            for (int s = 0; s < 200; ++s) squares += std::pow(Project(exact, r, table.Row(c * 200 + s)) - sum / 200, 2);
        }
        // Divides by all 600 rows, as the scatter does, and not by 597 degrees of freedom.
        EXPECT_NEAR(std::sqrt(squares / 600), 10.0, 1e-3) << "row " << r;
    }
    for (int r = 0; r < 2; ++r) {
        double mean = 0;
        for (int s = 0; s < table.Count(); ++s) mean += Project(m, r, table.Row(s));
        EXPECT_NEAR(mean / table.Count(), 0.0, 1e-4) << "row " << r;  // centred rows
    }
}

TEST(DiscriminantProjection, LargeValuesScaleAllRowsDown) {
    const auto table = ThreeClasses();
    DiscriminantSettings settings;
    settings.rows = 2;
    // Small enough to take effect: the outer classes lie 20 from the middle with a deviation of 2,
    // so scaling that deviation to 10 would put them near 100.
    settings.largestValue = 50;
    const auto m = TrainDiscriminantProjection(table, 3, settings);
    for (int s = 0; s < table.Count(); ++s) {
        EXPECT_LE(std::fabs(Project(m, 0, table.Row(s))), 50.0 + 1e-9);
        EXPECT_LE(std::fabs(Project(m, 1, table.Row(s))), 50.0 + 1e-9);
    }
}

TEST(DiscriminantProjection, RefusesInconsistentInput) {
    auto table = ThreeClasses();
    DiscriminantSettings settings;
    settings.rows = 4;
    EXPECT_THROW(TrainDiscriminantProjection(table, 3, settings), std::invalid_argument);
    // Each case leaves one cause for the refusal: the row count is valid again here, and the class
    // count goes back to 3 before the label 7, outside 0 to 2, is tried.
    settings.rows = 1;
    EXPECT_THROW(TrainDiscriminantProjection(table, 4, settings), std::invalid_argument);  // class 3 empty
    table.labels[0] = 7;
    EXPECT_THROW(TrainDiscriminantProjection(table, 3, settings), std::invalid_argument);
}

}  // namespace
}  // namespace velmora::modelbuilder
