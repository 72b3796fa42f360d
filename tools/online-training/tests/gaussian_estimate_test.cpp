#include <gtest/gtest.h>

#include <cmath>

#include "GaussianEstimate.h"

namespace velmora::onlinetraining {
namespace {

// -1/2 dᵀ Σ⁻¹ d, computed by solving instead of through the precision entries.
double QuadraticTerm(const Covariance2& c, double dx, double dy) {
    const double det = c.xx * c.yy - c.xy * c.xy;
    const double ux = (c.yy * dx - c.xy * dy) / det;
    const double uy = (-c.xy * dx + c.xx * dy) / det;
    return -0.5 * (dx * ux + dy * uy);
}

TEST(GaussianEstimate, FormIsTheScaledGaussianLogLikelihoodRelativeToTheReference) {
    struct Case {
        Covariance2 covariance;
        double scale;
    };
    const Case cases[] = {
        {{100, 0, 100}, 1.0},  // the reference deviation itself: the peak is 0
        {{400, 0, 25}, 1.0},
        {{90, 30, 40}, 1.0},
        {{90, -30, 40}, 2.5},
    };
    const std::pair<int, int> deviations[] = {{0, 0}, {5, 0}, {0, -7}, {4, 3}, {-6, 9}};
    for (const Case& c : cases) {
        const GaussianForm form = MakeForm(c.covariance, c.scale, 10.0);
        const double det = c.covariance.xx * c.covariance.yy - c.covariance.xy * c.covariance.xy;
        const double peak = c.scale * (std::log(100.0) - 0.5 * std::log(det));
        for (const auto& [dx, dy] : deviations) {
            const double expected = peak + c.scale * QuadraticTerm(c.covariance, dx, dy);
            EXPECT_NEAR(form.LogLikelihood(static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy)), expected,
                        1e-4)
                << "covariance " << c.covariance.xx << "," << c.covariance.xy << "," << c.covariance.yy << " d " << dx
                << "," << dy;
        }
    }
    EXPECT_NEAR(MakeForm({100, 0, 100}, 1.0, 10.0).f3, 0.0, 1e-6);
}

TEST(GaussianEstimate, SpreadIsTakenAboutTheGivenCentreAndShrunkTowardsThePrior) {
    Moments2 seen;
    for (const auto& [x, y] : {std::pair{10.0, 20.0}, {14.0, 20.0}, {10.0, 24.0}, {14.0, 24.0}}) seen.Add(x, y);
    // About the observations' own mean (12, 22): variance 4 on both axes, no correlation.
    const Covariance2 own = SpreadAbout(seen, {12, 22}, 0, 0, 0);
    EXPECT_NEAR(own.xx, 4, 1e-9);
    EXPECT_NEAR(own.yy, 4, 1e-9);
    EXPECT_NEAR(own.xy, 0, 1e-9);
    // About a centre 3 units off in x: the offset adds 9 to the x variance only.
    const Covariance2 off = SpreadAbout(seen, {15, 22}, 0, 0, 0);
    EXPECT_NEAR(off.xx, 13, 1e-9);
    EXPECT_NEAR(off.yy, 4, 1e-9);
    // Four observations and four pseudo-observations of deviation 10: half way to 100.
    const Covariance2 shrunk = SpreadAbout(seen, {12, 22}, 10, 4, 0);
    EXPECT_NEAR(shrunk.xx, (16 + 400) / 8.0, 1e-9);
    // Nothing seen: the prior alone; a floor above it wins.
    EXPECT_NEAR(SpreadAbout({}, {0, 0}, 10, 2, 0).yy, 100, 1e-9);
    EXPECT_NEAR(SpreadAbout({}, {0, 0}, 1, 2, 3).xx, 9, 1e-9);
}

TEST(GaussianEstimate, PerfectlyCorrelatedObservationsStillGiveAProperForm) {
    Moments2 seen;
    for (int i = 0; i < 10; ++i) seen.Add(i, 2 * i);
    const Covariance2 spread = SpreadAbout(seen, seen.Mean(), 0, 0, 0.5);
    EXPECT_GT(spread.xx * spread.yy - spread.xy * spread.xy, 0);
    const GaussianForm form = MakeForm(spread, 1.0, 10.0);
    EXPECT_LT(form.f0, 0);
    EXPECT_LT(form.f1, 0);
    EXPECT_GT(4.0 * form.f0 * form.f1, form.f2 * form.f2);
}

}  // namespace
}  // namespace velmora::onlinetraining
