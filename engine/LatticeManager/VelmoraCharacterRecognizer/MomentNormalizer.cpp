#include "LatticeManager/VelmoraCharacterRecognizer/MomentNormalizer.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr double kMinimumMass = 0.0001;
constexpr double kExtentScale = 2.6;
constexpr double kRampEdge = 0.75;
constexpr double kGlobalWeight = 0.2;
constexpr double kStripeWeight = 0.8;

// Visits the pixels of the segment (x0, y0) -> (x1, y1) column by column, without its end point
// (that is the first pixel of the stroke's next segment). k is single precision on purpose.
template <typename Visit>
void RasteriseSegment(int x0, int y0, int x1, int y1, Visit&& visit) {
    const int xs = x1 >= x0 ? 1 : -1;
    const int ys = y1 < y0 ? -1 : 1;
    const float k = static_cast<float>(y1 - y0 + ys) / static_cast<float>(x1 - x0 + xs);
    int y = y0;
    for (int x = x0;; x += xs) {
        int target = static_cast<int>(y0 + k * (x - x0 + xs) + 0.5);
        target = ys > 0 ? std::min(target, y1) : std::max(target, y1);
        if (x == x1 && y == y1) return;
        visit(x, y);
        for (int row = y + ys; row != target && (row - target) * ys < 0; row += ys) {
            if (x == x1 && row == y1) return;
            visit(x, row);
        }
        y = target;
        if (x == x1) return;
    }
}

template <typename Visit>
void RasteriseStroke(const PatternStroke& stroke, Visit&& visit) {
    const auto& p = stroke.points;
    if (p.empty()) return;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) RasteriseSegment(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, visit);
    visit(p.back().x, p.back().y);
}

// The ramp is kRampEdge at both edges and 0 at the centroid; the stripes are blended by it.
std::vector<double> StripeRamp(int positions, double centroid) {
    const double span = positions - centroid + 1;
    const int split = centroid > 0 ? std::min(static_cast<int>(std::ceil(centroid)), positions) : 0;
    std::vector<double> ramp(static_cast<std::size_t>(positions));
    for (int j = 0; j < positions; ++j)
        ramp[j] = j < split ? kRampEdge - kRampEdge * j / centroid : kRampEdge * (j - centroid) / span;
    return ramp;
}

}  // namespace

MappingFunction MappingFunction::Fit(double leftExtent, double centroid, double rightExtent) {
    MappingFunction f;
    const double lo = centroid - leftExtent;
    const double hi = centroid + rightExtent;
    if (std::fabs(lo - hi) <= 1e-6) return f;  // degenerate stripe: constant 0.5
    const double width = hi - lo;
    const double t = std::clamp((centroid - lo) / width, 0.292893, 0.707107);
    const double d = (1 - 2 * t) / (2 * t * (t - 1));
    f.a = d / (width * width);
    f.b = (1 - d) / width - 2 * f.a * lo;
    f.c = f.a * lo * lo - ((1 - d) / width) * lo;
    if (f.a != 0) f.vertex = -f.b / (2 * f.a);
    return f;
}

double MappingFunction::operator()(double x) const {
    if ((a > 0 && x < vertex) || (a < 0 && x > vertex)) x = vertex;
    return c + x * (b + x * a);
}

ProfileMoments ComputeProfileMoments(const std::vector<double>& profile) {
    double sum = 0, weighted = 0;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        sum += profile[i];
        weighted += profile[i] * static_cast<double>(i);
    }
    ProfileMoments moments;
    moments.centroid = sum > kMinimumMass ? weighted / sum : 0;
    moments.mass = static_cast<std::int64_t>(sum);
    return moments;
}

ProfileExtents ComputeProfileExtents(const std::vector<double>& profile, double centroid, std::int64_t mass) {
    const long split = static_cast<long>(centroid);
    double lowerSum = 0, upperSum = 0;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const double d = static_cast<double>(i) - centroid;
        (static_cast<long>(i) < split ? lowerSum : upperSum) += profile[i] * d * d;
    }
    if (mass > kMinimumMass) {
        lowerSum /= static_cast<double>(mass);
        upperSum /= static_cast<double>(mass);
    }
    ProfileExtents extents;
    extents.lower = lowerSum < kMinimumMass ? 0 : std::sqrt(lowerSum) * kExtentScale;
    extents.upper = upperSum < kMinimumMass ? 0 : std::sqrt(upperSum) * kExtentScale;
    return extents;
}

void ScaleLinearly(CharacterPattern& pattern, std::int16_t referenceSize) {
    ComputeBoundingBox(pattern);
    const PatternBox box = pattern.box;
    const int w = box.right - box.left + 1;
    const int h = box.bottom - box.top + 1;
    // Kept in 32 bits: a 16-bit side would wrap for characters wider than 32,767 units.
    int side = std::max(w, h);
    const int r = referenceSize;
    if (r >= 2 * side) {
        side = 3 * r;
    } else if (r > side) {
        side = r;
    }
    const float e = 290.0f / static_cast<float>(side);
    const int x0 = static_cast<int>(150 - (w / 2) * e);
    const int y0 = static_cast<int>(150 - (h / 2) * e);
    for (PatternStroke& stroke : pattern.strokes) {
        for (PatternPoint& p : stroke.points) {
            p.x = static_cast<std::int32_t>(x0 + e * (p.x - box.left));
            p.y = static_cast<std::int32_t>(y0 + e * (p.y - box.top));
        }
    }
    pattern.box = {x0, y0, static_cast<std::int32_t>(e * (box.right - box.left) + x0),
                   static_cast<std::int32_t>(e * (box.bottom - box.top) + y0), true};
}

void MomentNormalizer::Normalize(CharacterPattern& pattern, int gridSize, std::int16_t shape[kShapeValueCount]) {
    if (pattern.strokes.empty()) return;
    ScaleLinearly(pattern, referenceSize_);

    // Smoothing from the unsmoothed neighbours.
    for (PatternStroke& stroke : pattern.strokes) {
        auto& p = stroke.points;
        if (p.size() < 3) continue;
        const std::vector<PatternPoint> original = p;
        for (std::size_t i = 1; i + 1 < p.size(); ++i) {
            p[i].x = static_cast<std::int32_t>(0.4 * original[i].x + 0.3 * original[i - 1].x + 0.3 * original[i + 1].x);
            p[i].y = static_cast<std::int32_t>(0.4 * original[i].y + 0.3 * original[i - 1].y + 0.3 * original[i + 1].y);
        }
    }

    ComputeBoundingBox(pattern);
    const int w = pattern.box.right - pattern.box.left + 1;
    const int h = pattern.box.bottom - pattern.box.top + 1;
    for (PatternStroke& stroke : pattern.strokes) {
        for (PatternPoint& p : stroke.points) {
            p.x -= pattern.box.left;
            p.y -= pattern.box.top;
        }
    }
    pattern.box = {0, 0, w - 1, h - 1, true};

    // Global projections by line density: every segment spreads its length over its columns and
    // rows; the shared vertex of two segments is counted once.
    std::vector<double> projX(static_cast<std::size_t>(w)), projY(static_cast<std::size_t>(h));
    for (const PatternStroke& stroke : pattern.strokes) {
        const auto& p = stroke.points;
        if (p.empty()) continue;
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            const int xmin = std::min(p[i].x, p[i + 1].x), xmax = std::max(p[i].x, p[i + 1].x);
            const int ymin = std::min(p[i].y, p[i + 1].y), ymax = std::max(p[i].y, p[i + 1].y);
            const int sw = xmax - xmin + 1, sh = ymax - ymin + 1;
            const float length = static_cast<float>(std::max(sw, sh));
            const float perColumn = length / static_cast<float>(sw);
            const float perRow = length / static_cast<float>(sh);
            for (int x = xmin; x <= xmax; ++x) projX[x] += perColumn;
            for (int y = ymin; y <= ymax; ++y) projY[y] += perRow;
            projX[p[i + 1].x] -= 1;
            projY[p[i + 1].y] -= 1;
        }
        projX[p.back().x] += 1;
        projY[p.back().y] += 1;
    }

    const ProfileMoments momentsX = ComputeProfileMoments(projX);
    const double xc = momentsX.centroid;
    const double yc = ComputeProfileMoments(projY).centroid;
    const ProfileExtents extentsX = ComputeProfileExtents(projX, xc, momentsX.mass);
    const ProfileExtents extentsY = ComputeProfileExtents(projY, yc, momentsX.mass);
    globalX_ = MappingFunction::Fit(extentsX.lower, xc, extentsX.upper);
    globalY_ = MappingFunction::Fit(extentsY.lower, yc, extentsY.upper);
    const int globalWidth = static_cast<int>(extentsX.lower + extentsX.upper);
    const int globalHeight = static_cast<int>(extentsY.lower + extentsY.upper);

    const std::vector<double> rampX = StripeRamp(w, xc);
    const std::vector<double> rampY = StripeRamp(h, yc);

    // Stripe profiles: x profiles of the top, middle and bottom horizontal stripe, y profiles of
    // the left, middle and right vertical stripe, blended by the ramps.
    std::vector<double> stripeX[3], stripeY[3];
    for (auto& profile : stripeX) profile.assign(static_cast<std::size_t>(w), 0.0);
    for (auto& profile : stripeY) profile.assign(static_cast<std::size_t>(h), 0.0);
    auto accumulate = [&](int x, int y) {
        if (x < 0 || x >= w || y < 0 || y >= h) return;
        const double qy = rampY[y], qx = rampX[x];
        if (yc > y) {
            stripeX[0][x] += qy;
            stripeX[1][x] += 1 - qy;
        } else {
            stripeX[1][x] += 1 - qy;
            stripeX[2][x] += qy;
        }
        if (xc > x) {
            stripeY[0][y] += qx;
            stripeY[1][y] += 1 - qx;
        } else {
            stripeY[1][y] += 1 - qx;
            stripeY[2][y] += qx;
        }
    };
    for (const PatternStroke& stroke : pattern.strokes) RasteriseStroke(stroke, accumulate);

    MappingFunction stripeMapX[3], stripeMapY[3];
    const double longer = std::max(w, h);
    for (int k = 0; k < 3; ++k) {
        const ProfileMoments mx = ComputeProfileMoments(stripeX[k]);
        const double cy = ComputeProfileMoments(stripeY[k]).centroid;
        // Both extents use the x profile's mass, as the models were made.
        const ProfileExtents ex = ComputeProfileExtents(stripeX[k], mx.centroid, mx.mass);
        const ProfileExtents ey = ComputeProfileExtents(stripeY[k], cy, mx.mass);
        stripeMapX[k] = MappingFunction::Fit(ex.lower, mx.centroid, ex.upper);
        stripeMapY[k] = MappingFunction::Fit(ey.lower, cy, ey.upper);
        const double values[6] = {ex.lower, ex.upper, mx.centroid, ey.lower, ey.upper, cy};
        for (int v = 0; v < 6; ++v) shape[6 * k + v] = static_cast<std::int16_t>(values[v] / longer * 255);
    }

    // Output sizes keep the aspect ratio only partly (square root of a sine).
    const int size = gridSize - 2;
    int sizeX = size, sizeY = size;
    if (globalHeight < globalWidth) {
        sizeY = static_cast<int>(std::sqrt(std::sin(globalHeight * 1.5708 / globalWidth)) * size + 0.5);
    } else if (globalWidth < globalHeight) {
        sizeX = static_cast<int>(size * std::sqrt(std::sin(globalWidth * 1.5708 / globalHeight)) + 0.5);
    }
    const int offsetX = (gridSize - sizeX) / 2;
    const int offsetY = (gridSize - sizeY) / 2;

    for (PatternStroke& stroke : pattern.strokes) {
        for (PatternPoint& p : stroke.points) {
            const double x = p.x, y = p.y;
            const double qy = rampY[p.y], qx = rampX[p.x];
            const double u = y < yc ? stripeMapX[0](x) * qy + stripeMapX[1](x) * (1 - qy)
                                    : stripeMapX[1](x) * (1 - qy) + stripeMapX[2](x) * qy;
            const double v = (x < xc ? stripeMapY[0](y) : stripeMapY[2](y)) * qx + stripeMapY[1](y) * (1 - qx);
            const double mappedX = std::clamp(kGlobalWeight * globalX_(x) + kStripeWeight * u, 0.0, 1.0);
            const double mappedY = std::clamp(kGlobalWeight * globalY_(y) + kStripeWeight * v, 0.0, 1.0);
            p.x = static_cast<std::int32_t>(mappedX * sizeX + 0.5 + offsetX);
            p.y = static_cast<std::int32_t>(mappedY * sizeY + 0.5 + offsetY);
        }
    }
}

}  // namespace velmora
