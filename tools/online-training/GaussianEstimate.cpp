#include "GaussianEstimate.h"

#include <algorithm>
#include <cmath>

namespace velmora::onlinetraining {

Moments2& Moments2::operator+=(const Moments2& other) {
    count += other.count;
    sx += other.sx;
    sy += other.sy;
    sxx += other.sxx;
    sxy += other.sxy;
    syy += other.syy;
    return *this;
}

Covariance2 SpreadAbout(const Moments2& m, Vec2 c, double priorDeviation, double priorWeight, double minDeviation) {
    // Σ (p − c)(p − c)ᵀ expanded over the sums.
    const double xx = m.sxx - 2 * c.x * m.sx + m.count * c.x * c.x;
    const double yy = m.syy - 2 * c.y * m.sy + m.count * c.y * c.y;
    const double xy = m.sxy - c.x * m.sy - c.y * m.sx + m.count * c.x * c.y;
    const double prior = priorWeight * priorDeviation * priorDeviation;
    const double weight = m.count + priorWeight;
    Covariance2 result{(xx + prior) / weight, xy / weight, (yy + prior) / weight};
    const double floor = minDeviation * minDeviation;
    result.xx = std::max(result.xx, floor);
    result.yy = std::max(result.yy, floor);
    // Keep the matrix clearly positive definite: a correlation of at most 0.95.
    const double limit = 0.95 * std::sqrt(result.xx * result.yy);
    result.xy = std::clamp(result.xy, -limit, limit);
    return result;
}

GaussianForm MakeForm(const Covariance2& c, double scale, double referenceDeviation) {
    const double det = c.xx * c.yy - c.xy * c.xy;
    // Precision matrix P = Σ⁻¹; G = −½ (P00 dx² + 2 P01 dx dy + P11 dy²) + offset.
    const double p00 = c.yy / det;
    const double p11 = c.xx / det;
    const double p01 = -c.xy / det;
    GaussianForm form;
    form.f0 = static_cast<float>(-0.5 * scale * p00);
    form.f1 = static_cast<float>(-0.5 * scale * p11);
    form.f2 = static_cast<float>(-scale * p01);
    form.f3 = static_cast<float>(scale * (std::log(referenceDeviation * referenceDeviation) - 0.5 * std::log(det)));
    return form;
}

}  // namespace velmora::onlinetraining
