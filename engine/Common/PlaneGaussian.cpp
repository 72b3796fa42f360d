/*
 * Evaluates the log density by projecting the offset onto each eigenvector and dividing the
 * squared projection by its eigenvalue, so no covariance matrix has to be inverted.
 */
#include "Common/PlaneGaussian.h"

#include <cmath>

namespace velmora {

std::optional<double> LogDensity(const PlaneGaussian& g, double d0, double d1) {
    const double determinant = g.eigenvalues[0] * g.eigenvalues[1];
    // Positive eigenvalues whose product neither under- nor overflows; NaN fails every comparison.
    if (!(g.eigenvalues[0] > 0 && g.eigenvalues[1] > 0 && determinant > 0 && std::isfinite(determinant)))
        return std::nullopt;
    double mahalanobis = 0.0;
    for (int j = 0; j < 2; ++j) {
        const double p = d0 * g.eigenvectors[j][0] + d1 * g.eigenvectors[j][1];
        mahalanobis += p * p / g.eigenvalues[j];
    }
    // With unit eigenvalues and a zero offset this gives -log(6.2831852), about -1.838.
    const double value = -0.5 * (2 * std::log(6.2831852) + std::log(determinant) + mahalanobis);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace velmora
