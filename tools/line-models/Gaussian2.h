#pragma once
// Two-dimensional Gaussians estimated from samples, in the eigen form the engine's position and
// pair models store.
#include <array>
#include <vector>

#include "Common/PlaneGaussian.h"

namespace velmora::linemodels {

struct Moments2 {
    double count = 0;
    double sum[2] = {0, 0};
    double sumProducts[3] = {0, 0, 0};  // xx, xy, yy

    void Add(double x, double y);
    void Add(const Moments2& other);
    std::array<double, 2> Mean() const;
    std::array<double, 3> Covariance() const;  // xx, xy, yy (population), zero without samples
};

// The Gaussian of the samples, its covariance shrunk toward the prior's by `priorWeight` pseudo
// samples (so that a class with few samples still gets a sound shape) and its eigenvalues kept at
// least `floor`. Without samples the prior's own Gaussian.
PlaneGaussian FitGaussian(const Moments2& samples, const Moments2& prior, double priorWeight, double floor);

}  // namespace velmora::linemodels
