/*
 * Condenses a class's sample vectors into fixed-point statistics. One pass gives the mean, a
 * second the covariance and the total variance, and the eigen-solver then extracts the leading
 * directions from the covariance. All arithmetic stays in floating point until the values are
 * stored, so rounding never feeds back into a later step.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/MqdfPrototype.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "Common/RowMatrix.h"
#include "Common/SymmetricEigenSolver.h"

namespace velmora {

namespace {

// trunc(value x factor + 0.5), held inside the target type: a value beyond it would wrap.
template <typename Int>
Int ToFixedPoint(double value, double factor) {
    // Adding 0.5 before truncation rounds positive values to nearest but pulls negative ones
    // towards zero: 2.67 x 10 gives 27, -2.67 x 10 gives -26.
    const double scaled = std::trunc(value * factor + 0.5);
    const double low = std::numeric_limits<Int>::min(), high = std::numeric_limits<Int>::max();
    return static_cast<Int>(std::clamp(scaled, low, high));
}

}  // namespace

MqdfPrototype MakeMqdfPrototype(std::span<const std::int16_t> samples, int count, int dimension, int k) {
    if (count < 2 || dimension < 2 || k < 0 || k > dimension ||
        samples.size() != static_cast<std::size_t>(count) * static_cast<std::size_t>(dimension)) {
        throw std::invalid_argument("MakeMqdfPrototype: inconsistent sample table");
    }
    const auto d = static_cast<std::size_t>(dimension);

    std::vector<float> mean(d, 0.0f);
    for (int s = 0; s < count; ++s)
        for (std::size_t j = 0; j < d; ++j) mean[j] += samples[s * d + j];
    for (auto& m : mean) m /= static_cast<float>(count);

    RowMatrix<double> covariance = SymmetricEigenSolver<double>::AllocateMatrix(dimension);
    std::vector<double> centred(d);
    double totalSquares = 0;
    for (int s = 0; s < count; ++s) {
        for (std::size_t j = 0; j < d; ++j) {
            // Uses the unrounded mean, not the tenths stored in the prototype.
            centred[j] = static_cast<double>(static_cast<float>(samples[s * d + j]) - mean[j]);
            totalSquares += centred[j] * centred[j];
        }
        for (std::size_t i = 0; i < d; ++i) {
            double* row = covariance[static_cast<int>(i)];
            const double ci = centred[i];
            // Only the upper triangle is summed; the division loop copies it to the lower one.
            for (std::size_t j = i; j < d; ++j) row[j] += ci * centred[j];
        }
    }
    // The check for at least two samples keeps this from being zero.
    const double divisor = count - 1;
    for (int i = 0; i < dimension; ++i) {
        for (int j = i; j < dimension; ++j) {
            covariance[i][j] /= divisor;
            covariance[j][i] = covariance[i][j];
        }
    }

    MqdfPrototype prototype;
    prototype.mean.resize(d);
    for (std::size_t j = 0; j < d; ++j) prototype.mean[j] = ToFixedPoint<std::int16_t>(mean[j], 10);
    // This is the trace of the covariance. Samples (0, 0) and (2, 4) have mean (1, 2) and squares
    // summing to 10, so with divisor 1 the residual is 1000.
    prototype.residual = ToFixedPoint<std::int32_t>(totalSquares / divisor, 100);
    // With k = 0 the mean and residual are complete and both eigen tables stay empty.
    if (k == 0) return prototype;

    RowMatrix<double> vectors(k, dimension);
    std::vector<double> values(static_cast<std::size_t>(k));
    SymmetricEigenSolver<double>::Solve(covariance, dimension, vectors, values.data(), k);
    prototype.eigenvalues.resize(static_cast<std::size_t>(k));
    prototype.eigenvectors.resize(static_cast<std::size_t>(k) * d);
    for (int t = 0; t < k; ++t) {
        prototype.eigenvalues[t] = ToFixedPoint<std::int32_t>(values[t], 100);
        for (std::size_t j = 0; j < d; ++j) {
            prototype.eigenvectors[t * d + j] = ToFixedPoint<std::int16_t>(vectors[t][static_cast<int>(j)], 1000);
        }
    }
    return prototype;
}

}  // namespace velmora
