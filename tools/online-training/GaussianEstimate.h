#pragma once
// Sums of 2-D observations and the quadratic log-likelihood forms the online matcher evaluates.
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineParameters.h"

namespace velmora::onlinetraining {

struct Vec2 {
    double x = 0;
    double y = 0;
};

// Count, sums and sums of products of observations; added in a fixed order, so the same
// observations always give the same values.
struct Moments2 {
    double count = 0;
    double sx = 0, sy = 0;
    double sxx = 0, sxy = 0, syy = 0;

    void Add(double x, double y) {
        count += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        syy += y * y;
    }
    Moments2& operator+=(const Moments2& other);
    Vec2 Mean() const { return count > 0 ? Vec2{sx / count, sy / count} : Vec2{}; }
};

// A symmetric 2 x 2 covariance.
struct Covariance2 {
    double xx = 0, xy = 0, yy = 0;
};

// The covariance of the observations about centre (not about their own mean, so that a
// quantised mean's offset counts as spread), shrunk towards priorDeviation² with priorWeight
// pseudo-observations, with both axes kept at minDeviation² or more.
Covariance2 SpreadAbout(const Moments2& moments, Vec2 centre, double priorDeviation, double priorWeight,
                        double minDeviation);

// The Gaussian log-likelihood of a deviation, times scale, measured against a Gaussian of
// deviation referenceDeviation on both axes: f3 = scale × (log referenceDeviation² − ½ log det).
// The offset is the same for every form of a table, so it moves every alignment of a pattern
// by the same amount; it keeps the peak near 0, so that the matcher's floor of −20.7 cuts off
// only far outliers.
GaussianForm MakeForm(const Covariance2& covariance, double scale, double referenceDeviation);

}  // namespace velmora::onlinetraining
