/*
 * Checks an eigenvalue solver for symmetric matrices in single and double precision. Matrices are
 * built from literal rows or a seeded generator, solved for all or only the largest eigenvalues,
 * and judged mostly by properties that hold for any correct answer: the eigen equation,
 * orthonormal vectors, descending order and the trace. Vectors are compared without regard to
 * sign, since v and -v are equally valid. Two building blocks, the single QR step and the choice
 * of shift, are tested on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Common/RowMatrix.h"
#include "Common/SymmetricEigenSolver.h"

namespace velmora {
namespace {

// Literals are given as double and cast here, so one helper serves both precisions. The number of
// rows sets the size, and each row must have at least that many values.
template <typename Real>
RowMatrix<Real> FromRows(const std::vector<std::vector<double>>& rows) {
    const int n = static_cast<int>(rows.size());
    RowMatrix<Real> m = SquareRowMatrix<Real>(n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) m[r][c] = static_cast<Real>(rows[r][c]);
    return m;
}

template <typename Real>
RowMatrix<Real> RandomSymmetric(int n, unsigned seed, double scale) {
    // The fixed seed makes a failure repeatable. Each value above the diagonal is drawn once and
    // stored on both sides, so the matrix is exactly symmetric even after rounding to float.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-scale, scale);
    RowMatrix<Real> m = SquareRowMatrix<Real>(n);
    for (int r = 0; r < n; ++r)
        for (int c = r; c < n; ++c) m[r][c] = m[c][r] = static_cast<Real>(value(generator));
    return m;
}

// A v = lambda v for every pair, unit and mutually orthogonal vectors, descending values.
template <typename Real>
void ExpectEigenDecomposition(const RowMatrix<Real>& a, int n, const Real* values, const Real* vectors,
                              double tolerance) {
    for (int i = 0; i < n; ++i) {
        // Vectors lie one after another in rows: vector i starts at element i * n.
        const Real* v = vectors + static_cast<std::size_t>(i) * n;
        std::vector<Real> av(static_cast<std::size_t>(n));
        MultiplyMatrixVector(a, v, n, av.data());
        for (int r = 0; r < n; ++r) {
            EXPECT_NEAR(av[r], values[i] * v[r], tolerance) << "pair " << i << " row " << r;
        }
        // The dot product is symmetric, so pairs with j <= i suffice; j == i checks the unit
        // length.
        for (int j = 0; j <= i; ++j) {
            EXPECT_NEAR(Dot(v, vectors + static_cast<std::size_t>(j) * n, n), i == j ? 1.0 : 0.0, tolerance)
                << i << "." << j;
        }
        if (i > 0) {
            EXPECT_GE(values[i - 1], values[i]);
        }
    }
}

TEST(EigenSolver, DiagonalMatrixGivesItsDiagonalDescendingWithAxisVectors) {
    const auto a = FromRows<double>({{2, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, -3, 0}, {0, 0, 0, 4}});
    RowMatrix<double> vectors(4, 4);
    double values[4];
    const double sum = SymmetricEigenSolver<double>::Solve(a, 4, vectors, values, 4);
    // The diagonal 2, 5, -3, 4 sorts to 5, 4, 2, -3, from positions 1, 3, 0, 2, and each vector is
    // the axis of its position. Order is by signed value, not by magnitude, so -3 comes last.
    const double expected[] = {5, 4, 2, -3};
    const int axis[] = {1, 3, 0, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(values[i], expected[i]);
        for (int r = 0; r < 4; ++r) EXPECT_DOUBLE_EQ(std::fabs(vectors[i][r]), r == axis[i] ? 1.0 : 0.0);
    }
    EXPECT_DOUBLE_EQ(sum, 8.0);
}

TEST(EigenSolver, EqualEigenvaluesComeHighestPositionFirst) {
    const auto a = FromRows<double>({{1, 0, 0}, {0, 7, 0}, {0, 0, 7}});
    RowMatrix<double> vectors(2, 3);
    double values[2];
    // The returned sum covers only the eigenvalues asked for: 7 + 7 = 14, without the 1. Among
    // equals, position 2 comes before position 1, which fixes the order of the vectors.
    EXPECT_DOUBLE_EQ(SymmetricEigenSolver<double>::Solve(a, 3, vectors, values, 2), 14.0);
    EXPECT_DOUBLE_EQ(values[0], 7.0);
    EXPECT_DOUBLE_EQ(std::fabs(vectors[0][2]), 1.0);
    EXPECT_DOUBLE_EQ(std::fabs(vectors[1][1]), 1.0);

    const auto zero = FromRows<double>({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    RowMatrix<double> zeroVectors(3, 3);
    double zeroValues[3];
    SymmetricEigenSolver<double>::Solve(zero, 3, zeroVectors, zeroValues, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(zeroValues[i], 0.0);
        EXPECT_DOUBLE_EQ(std::fabs(zeroVectors[i][2 - i]), 1.0);  // from the highest position down
    }
}

TEST(EigenSolver, TwoByTwoAndRepeatedEigenvaluesOfADenseMatrix) {
    const auto a = FromRows<double>({{2, 1}, {1, 2}});
    double values[2], vectors[4];
    SymmetricEigenSolver<double>::SolveAll(a, 2, values, vectors);
    EXPECT_NEAR(values[0], 3.0, 1e-9);
    EXPECT_NEAR(values[1], 1.0, 1e-9);
    ExpectEigenDecomposition(a, 2, values, vectors, 1e-9);

    // J - I for the all-ones 4 x 4 J: eigenvalues 3 and -1 (three times).
    const auto repeated = FromRows<double>({{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}});
    double rv[4], rvec[16];
    const double sum = SymmetricEigenSolver<double>::SolveAll(repeated, 4, rv, rvec);
    EXPECT_NEAR(rv[0], 3.0, 1e-9);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(rv[i], -1.0, 1e-9);
    // The sum equals the trace, which is zero here: 3 - 1 - 1 - 1.
    EXPECT_NEAR(sum, 0.0, 1e-9);
    ExpectEigenDecomposition(repeated, 4, rv, rvec, 1e-8);
}

TEST(EigenSolver, RandomSymmetricMatricesSatisfyTheEigenEquation) {
    for (int n : {3, 7, 24}) {
        const auto a = RandomSymmetric<double>(n, 100u + static_cast<unsigned>(n), 10.0);
        std::vector<double> values(static_cast<std::size_t>(n)), vectors(static_cast<std::size_t>(n) * n);
        const double sum = SymmetricEigenSolver<double>::SolveAll(a, n, values.data(), vectors.data());
        // The eigenvalues of a matrix add up to its trace, which gives a check that needs no
        // reference solution.
        double trace = 0;
        for (int i = 0; i < n; ++i) trace += a[i][i];
        // Deflation stops at the absolute 1e-6 coupling, which bounds the accuracy.
        EXPECT_NEAR(sum, trace, 1e-5) << n;
        ExpectEigenDecomposition(a, n, values.data(), vectors.data(), 1e-5);
    }
}

TEST(EigenSolver, KLargestMatchTheFullDecompositionAndLeaveTheInputUnchanged) {
    const int n = 9;
    const auto a = RandomSymmetric<double>(n, 7u, 3.0);
    // Copied before solving, so that the exact comparison at the end shows whether the solver
    // wrote to its input.
    const auto original = a;
    std::vector<double> all(n), allVectors(n * n);
    SymmetricEigenSolver<double>::SolveAll(a, n, all.data(), allVectors.data());
    RowMatrix<double> vectors(3, n);
    double values[3];
    const double sum = SymmetricEigenSolver<double>::Solve(a, n, vectors, values, 3);
    EXPECT_NEAR(sum, all[0] + all[1] + all[2], 1e-10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(values[i], all[i], 1e-10);
        // For unit vectors an absolute dot product of 1 means the same direction up to sign. This
        // works because the eigenvalues are distinct; equal ones would leave the vectors free to
        // turn within their plane.
        EXPECT_NEAR(std::fabs(Dot(vectors[i], allVectors.data() + i * n, n)), 1.0, 1e-8);
    }
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) EXPECT_EQ(a[r][c], original[r][c]);
}

TEST(EigenSolver, SinglePrecisionVariantOnAScatterLikeMatrix) {
    // Large coordinates in pixels: the absolute threshold must still be reached or capped.
    const auto a = FromRows<float>({{250000.0, 1200.5, -30.0}, {1200.5, 90000.0, 15.0}, {-30.0, 15.0, 400.0}});
    float values[3], vectors[9];
    SymmetricEigenSolver<float>::SolveAll(a, 3, values, vectors);
    ExpectEigenDecomposition(a, 3, values, vectors, 0.25);  // float rounding at 2.5e5
    // Entries of at most 2 lose far less to float rounding than those above, which allows a
    // tolerance of 2e-4.
    const auto random = RandomSymmetric<float>(5, 3u, 2.0);
    float rv[5], rvec[25];
    SymmetricEigenSolver<float>::SolveAll(random, 5, rv, rvec);
    ExpectEigenDecomposition(random, 5, rv, rvec, 2e-4);
}

TEST(EigenSolver, StepsOnADiagonalMatrixNeedNoRotation) {
    auto w = FromRows<double>({{4, 0, 0}, {0, 2, 0}, {0, 0, 1}});
    RowMatrix<double> v = SquareRowMatrix<double>(3);
    SetIdentity(v, 3);
    // The step works in place on the matrix and reports true when no coupling is left to remove,
    // here at once and with the diagonal unchanged. The coupling of 1 in the second matrix makes
    // it report false.
    EXPECT_TRUE(SymmetricEigenSolver<double>::QrStep(w, 3, 0, v));
    EXPECT_DOUBLE_EQ(w[1][1], 2.0);
    auto coupled = FromRows<double>({{4, 1, 0}, {1, 2, 0}, {0, 0, 1}});
    EXPECT_FALSE(SymmetricEigenSolver<double>::QrStep(coupled, 3, 0, v));
}

TEST(EigenSolver, ShiftIsTheEigenvalueNearerTheLeadingElement) {
    using S = SymmetricEigenSolver<double>;
    // The arguments are a, b, c of the matrix [[a, b], [b, c]]. Here the roots are 3 and 1, both
    // at distance 1 from the leading 2.
    EXPECT_NEAR(S::ShiftNearLeading(2, 1, 2), 3.0, 1e-12);  // tie: the larger root
    EXPECT_NEAR(S::ShiftNearLeading(5, 0, 1), 5.0, 1e-12);
    EXPECT_NEAR(S::ShiftNearLeading(1, 0, 5), 1.0, 1e-12);
    // [[1, 2], [2, 4]]: roots 0 and 5; 0 is nearer to 1.
    EXPECT_NEAR(S::ShiftNearLeading(1, 2, 4), 0.0, 1e-12);
    // A coupling far below the diagonal gap: the naive discriminant would cancel.
    EXPECT_NEAR(SymmetricEigenSolver<float>::ShiftNearLeading(1e4f, 1e-3f, 0.0f), 1e4f + 1e-10f, 1e-3);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(EigenSolver, HugeSinglePrecisionEntriesStillEndWithSoundPairs) {
    // At 1e8 the float spacing is 8: the absolute 1e-6 coupling threshold is out of reach unless
    // the rotations annihilate it, and the step cap ends the iteration either way.
    const auto a = FromRows<float>({{1e8, 3e7, 1e6}, {3e7, 5e7, -2e6}, {1e6, -2e6, 7e5}});
    float values[3], vectors[9];
    SymmetricEigenSolver<float>::SolveAll(a, 3, values, vectors);
    for (int i = 0; i < 3; ++i) {
        const float* v = vectors + 3 * i;
        float av[3];
        MultiplyMatrixVector(a, v, 3, av);
        // The tolerance follows the largest entry: 1e8 * 1e-5 = 1000, or 125 float steps of 8.
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(av[r], values[i] * v[r], 1e8 * 1e-5) << i << " " << r;
        EXPECT_NEAR(Dot(v, v, 3), 1.0f, 1e-5);
    }
    // The eigenvalues are roughly 1.14e8, 3.6e7 and less than 1e6, far enough apart for a strict
    // order despite rounding.
    EXPECT_GT(values[0], values[1]);
    EXPECT_GT(values[1], values[2]);
}

}  // namespace
}  // namespace velmora
