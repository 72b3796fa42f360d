/*
 * Fits a line by centring the points on their mean, forming their 2x2 scatter matrix and taking
 * its eigenvectors as the line's direction and normal.
 */
#include "Common/LineFit.h"

#include "Common/Diagnostics.h"
#include "Common/EngineException.h"
#include "Common/RowMatrix.h"
#include "Common/SymmetricEigenSolver.h"

namespace velmora {

float TLSFitLine(int m, const float* points, FittedLine& fit) {
    if (m <= 1) {
        ReportMessage("\nInvalid point number in function TLSFitLine()! \n\n");
        VELMORA_THROW(RecognizerException, "Invalid point number in function TLSFitLine()!");
    }
    // Summed in double, so that many float coordinates lose little precision before the division.
    double sx = 0, sy = 0;
    for (int i = 0; i < m; ++i) {
        sx += points[2 * i];
        sy += points[2 * i + 1];
    }
    fit.centre[0] = static_cast<float>(sx / m);
    fit.centre[1] = static_cast<float>(sy / m);

    RowMatrix<float> centred(m, 2);
    for (int i = 0; i < m; ++i) {
        centred[i][0] = points[2 * i] - fit.centre[0];
        centred[i][1] = points[2 * i + 1] - fit.centre[1];
    }
    RowMatrix<float> transposed(2, m);
    Transpose(centred, m, 2, transposed);
    // The products are not divided by m, so the eigenvalues grow with the number of points.
    RowMatrix<float> scatter = SquareRowMatrix<float>(2);
    Multiply(transposed, centred, 2, m, 2, scatter);

    float values[2];
    float vectors[4];
    SymmetricEigenSolver<float>::SolveAll(scatter, 2, values, vectors);
    fit.direction[0] = vectors[0];
    fit.direction[1] = vectors[1];
    fit.normal[0] = vectors[2];
    fit.normal[1] = vectors[3];
    fit.largestEigenvalue = values[0];
    fit.smallestEigenvalue = values[1];

    float residual = 0;
    for (int i = 0; i < m; ++i) {
        // The normal has unit length, so this is the signed distance from the line: normal (0, 1)
        // and centred point (3, -2) give -2, adding 4.
        const float r = centred[i][0] * fit.normal[0] + centred[i][1] * fit.normal[1];
        residual += r * r;
    }
    return residual;
}

}  // namespace velmora
