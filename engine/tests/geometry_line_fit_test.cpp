/*
 * Fits lines through small point sets with TLSFitLine and reads centre, direction, normal and
 * eigenvalues back from the FittedLine it fills, then exercises the index-range tables and row
 * matrices. Directions and normals are compared through fabs where their sign is not fixed. The
 * diagnostics hook is state that outlives a test, so the failure test puts the previous one back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Common/Diagnostics.h"
#include "Common/EngineException.h"
#include "Common/IndexRangeTable.h"
#include "Common/LineFit.h"
#include "Common/RowMatrix.h"

namespace velmora {
namespace {

// The eigenvalues are sums over the points, not averages: the x deviations are -1 and 1, so the
// larger one is 1 + 1 = 2.
TEST(LineFit, TwoPointsOnTheXAxis) {
    const float points[] = {0, 0, 2, 0};
    FittedLine fit;
    EXPECT_NEAR(TLSFitLine(2, points, fit), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(fit.centre[0], 1.0f);
    EXPECT_FLOAT_EQ(fit.centre[1], 0.0f);
    EXPECT_NEAR(std::fabs(fit.direction[0]), 1.0f, 1e-6);
    EXPECT_NEAR(fit.direction[1], 0.0f, 1e-6);
    EXPECT_NEAR(std::fabs(fit.normal[1]), 1.0f, 1e-6);
    EXPECT_NEAR(fit.largestEigenvalue, 2.0f, 1e-5);
    EXPECT_NEAR(fit.smallestEigenvalue, 0.0f, 1e-5);
}

// The y deviations from 1/3 are -1/3, 2/3 and -1/3, whose squares add up to 2/3. The x sum is 2
// and the mixed sum is 0, so the line runs along x and 2/3 is left as residual.
TEST(LineFit, ResidualEqualsTheSmallerEigenvalue) {
    const float points[] = {0, 0, 1, 1, 2, 0};
    FittedLine fit;
    const float residual = TLSFitLine(3, points, fit);
    EXPECT_FLOAT_EQ(fit.centre[1], 1.0f / 3.0f);
    EXPECT_NEAR(std::fabs(fit.direction[0]), 1.0f, 1e-6);
    EXPECT_NEAR(residual, 2.0f / 3.0f, 1e-5);
    EXPECT_NEAR(fit.smallestEigenvalue, residual, 1e-5);
}

// Each step is (3, 4) with length 5, hence direction (0.6, 0.8); the centre is 100 + 3 * 2.5 =
// 107.5.
TEST(LineFit, SlantedCollinearPointsFitExactly) {
    std::vector<float> points;
    for (int i = 0; i < 6; ++i) {
        points.push_back(100.0f + 3.0f * i);
        points.push_back(-50.0f + 4.0f * i);
    }
    FittedLine fit;
    EXPECT_NEAR(TLSFitLine(6, points.data(), fit), 0.0f, 1e-2);
    EXPECT_NEAR(std::fabs(fit.direction[0]), 0.6f, 1e-5);
    EXPECT_NEAR(std::fabs(fit.direction[1]), 0.8f, 1e-5);
    EXPECT_NEAR(fit.direction[0] * fit.normal[0] + fit.direction[1] * fit.normal[1], 0.0f, 1e-5);
    EXPECT_NEAR(fit.centre[0], 107.5f, 1e-4);
}

TEST(LineFit, FewerThanTwoPointsFailWithTheMessage) {
    std::vector<std::string> messages;
    // The hook holds a reference to the local messages, so it must be removed before they go out
    // of scope. EXPECT_THROW keeps going after a failure and so still reaches the restore.
    auto previous = SetDiagnosticsHook([&](const std::string& text, const std::string&) { messages.push_back(text); });
    const float points[] = {1, 1};
    FittedLine fit;
    EXPECT_THROW(TLSFitLine(1, points, fit), RecognizerException);
    EXPECT_THROW(TLSFitLine(0, points, fit), RecognizerException);
    SetDiagnosticsHook(previous);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "\nInvalid point number in function TLSFitLine()! \n\n");
}

TEST(SmallMatrices, IndexRangeTablesAreZeroAndAddressTheirRanges) {
    // Both bounds are inclusive: this is a table of 4 by 5, and row 4 is already out of range.
    auto table = matrix(0, 3, 0, 4);
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 4; ++j) EXPECT_EQ(table(i, j), 0.0f);
    table(3, 4) = 2.5f;
    EXPECT_EQ(table(3, 4), 2.5f);
    EXPECT_THROW(table(4, 0), RecognizerException);

    auto shifted = imatrix(-2, 1, 5, 6);
    shifted(-2, 5) = 7;
    shifted(1, 6) = 9;
    EXPECT_EQ(shifted(-2, 5), 7);
    EXPECT_EQ(shifted(-1, 5), 0);
    EXPECT_EQ(shifted(1, 6), 9);
    EXPECT_THROW(shifted(0, 7), RecognizerException);

    auto cube = matrix3D(1, 2, 0, 1, 0, 2);
    cube(2, 1, 2) = 1.0f;
    cube(1, 0, 0) = 3.0f;
    // The third cell was never written and adds 0 to 1 + 3.
    EXPECT_EQ(cube(2, 1, 2) + cube(1, 0, 0) + cube(1, 1, 2), 4.0f);
    auto four = matrix4D(0, 1, 0, 1, 0, 1, 0, 1);
    four(1, 0, 1, 0) = 5.0f;
    EXPECT_EQ(four(1, 0, 1, 0), 5.0f);
    EXPECT_EQ(four(0, 1, 0, 1), 0.0f);
    // An upper bound below its lower bound is refused on creation.
    EXPECT_THROW(matrix(2, 1, 0, 0), RecognizerException);
}

TEST(SmallMatrices, ProductsTransposeAndRelease) {
    RowMatrix<float> x(2, 3), y(3, 2), z(2, 2), t(3, 2);
    const float xv[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) x[i][j] = xv[i][j];
    Transpose(x, 2, 3, t);
    EXPECT_EQ(t[2][1], 6.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) y[i][j] = static_cast<float>(i + j);
    // The sizes are rows of x, the shared dimension, then columns of y. Column 0 of y is 0, 1, 2,
    // which gives 8 for z[0][0].
    Multiply(x, y, 2, 3, 2, z);
    EXPECT_EQ(z[0][0], 0 * 1 + 1 * 2 + 2 * 3.0f);
    EXPECT_EQ(z[1][1], 1 * 4 + 2 * 5 + 3 * 6.0f);
    const float v[3] = {1, 0, -1};
    float out[2];
    MultiplyVector(x, v, 2, 3, out);
    EXPECT_EQ(out[0], -2.0f);
    EXPECT_EQ(out[1], -2.0f);
    RowMatrix<double> identity = SquareRowMatrix<double>(3);
    SetIdentity(identity, 3);
    EXPECT_EQ(identity[1][1] + identity[1][2], 1.0);
    FreeRowMatrix(identity);
    EXPECT_TRUE(identity.Empty());
    // Releasing an already empty matrix must do no harm.
    FreeRowMatrix(identity);
    EXPECT_EQ(identity.Rows(), 0);
}

}  // namespace
}  // namespace velmora
