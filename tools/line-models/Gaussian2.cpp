/*
 * Accumulates the sums of points and turns them into a mean, two eigenvalues and two unit axes.
 * Moments2 stores sums only, so merging two sets equals adding their points one by one, apart from
 * rounding. FitGaussian blends the covariance with the prior's before decomposing it, but takes
 * the mean from the samples alone whenever there are any.
 */
#include "Gaussian2.h"

#include <algorithm>
#include <cmath>

namespace velmora::linemodels {

void Moments2::Add(double x, double y) {
    count += 1;
    sum[0] += x;
    sum[1] += y;
    sumProducts[0] += x * x;
    sumProducts[1] += x * y;
    sumProducts[2] += y * y;
}

void Moments2::Add(const Moments2& other) {
    count += other.count;
    for (int i = 0; i < 2; ++i) sum[i] += other.sum[i];
    for (int i = 0; i < 3; ++i) sumProducts[i] += other.sumProducts[i];
}

std::array<double, 2> Moments2::Mean() const {
    if (count <= 0) return {0, 0};
    return {sum[0] / count, sum[1] / count};
}

std::array<double, 3> Moments2::Covariance() const {
    if (count <= 0) return {0, 0, 0};
    const auto m = Mean();
    return {sumProducts[0] / count - m[0] * m[0], sumProducts[1] / count - m[0] * m[1],
            sumProducts[2] / count - m[1] * m[1]};
}

PlaneGaussian FitGaussian(const Moments2& samples, const Moments2& prior, double priorWeight, double floor) {
    const Moments2& source = samples.count > 0 ? samples : prior;
    const auto mean = source.Mean();
    auto cov = source.Covariance();
    // Ten samples of variance 4 with a prior variance of 1 and weight 5 give (40 + 5) / 15 = 3.
    if (samples.count > 0 && prior.count > 0 && priorWeight > 0) {
        const auto priorCov = prior.Covariance();
        for (int i = 0; i < 3; ++i)
            cov[i] = (samples.count * cov[i] + priorWeight * priorCov[i]) / (samples.count + priorWeight);
    }
    // Eigen decomposition of the symmetric 2 x 2 matrix [[a, b], [b, c]].
    const double a = cov[0], b = cov[1], c = cov[2];
    const double half = (a + c) / 2, radius = std::hypot((a - c) / 2, b);
    PlaneGaussian g;
    g.means[0] = static_cast<float>(mean[0]);
    g.means[1] = static_cast<float>(mean[1]);
    g.eigenvalues[0] = std::max(floor, half + radius);
    g.eigenvalues[1] = std::max(floor, half - radius);
    double vx = 1, vy = 0;
    // (b, larger eigenvalue - a) solves the matrix's first row but can vanish when b is 0, so a
    // diagonal matrix takes the axis of its larger variance instead.
    if (std::abs(b) > 1e-15) {
        vx = b;
        vy = half + radius - a;
    } else if (c > a) {
        vx = 0;
        vy = 1;
    }
    const double length = std::hypot(vx, vy);
    g.eigenvectors[0][0] = vx / length;
    g.eigenvectors[0][1] = vy / length;
    g.eigenvectors[1][0] = -vy / length;
    g.eigenvectors[1][1] = vx / length;
    return g;
}

}  // namespace velmora::linemodels
