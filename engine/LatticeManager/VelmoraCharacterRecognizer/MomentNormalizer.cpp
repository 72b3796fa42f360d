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
// A quarter turn to the places the grid placement has always used: the sizes it gives are rounded
// to whole cells and the stored models were trained on them, so the rounded value stays.
constexpr double kQuarterTurnAsTrained = 1.5708;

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
    const Box box = pattern.box;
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
                   static_cast<std::int32_t>(e * (box.bottom - box.top) + y0)};
    pattern.boxValid = true;
}

namespace {

// Each inner point moved to 0.4 of itself and 0.3 of each unsmoothed neighbour.
void SmoothStrokes(CharacterPattern& pattern) {
    for (PatternStroke& stroke : pattern.strokes) {
        auto& p = stroke.points;
        if (p.size() < 3) continue;
        const std::vector<PatternPoint> original = p;
        for (std::size_t i = 1; i + 1 < p.size(); ++i) {
            p[i].x = static_cast<std::int32_t>(0.4 * original[i].x + 0.3 * original[i - 1].x + 0.3 * original[i + 1].x);
            p[i].y = static_cast<std::int32_t>(0.4 * original[i].y + 0.3 * original[i - 1].y + 0.3 * original[i + 1].y);
        }
    }
}

// The pattern's box moved to the origin; its width and height.
struct PatternSize {
    int w;
    int h;
};

PatternSize MoveToOrigin(CharacterPattern& pattern) {
    ComputeBoundingBox(pattern);
    const int w = pattern.box.right - pattern.box.left + 1;
    const int h = pattern.box.bottom - pattern.box.top + 1;
    for (PatternStroke& stroke : pattern.strokes) {
        for (PatternPoint& p : stroke.points) {
            p.x -= pattern.box.left;
            p.y -= pattern.box.top;
        }
    }
    pattern.box = {0, 0, w - 1, h - 1};
    pattern.boxValid = true;
    return {w, h};
}

// One value per column (x) and per row (y), or per stripe position.
struct AxisProfiles {
    std::vector<double> x;
    std::vector<double> y;
};

// Global projections by line density: every segment spreads its length over its columns and rows;
// the shared vertex of two segments is counted once.
AxisProfiles LineDensityProjections(const CharacterPattern& pattern, PatternSize size) {
    AxisProfiles proj{std::vector<double>(static_cast<std::size_t>(size.w)),
                      std::vector<double>(static_cast<std::size_t>(size.h))};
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
            for (int x = xmin; x <= xmax; ++x) proj.x[x] += perColumn;
            for (int y = ymin; y <= ymax; ++y) proj.y[y] += perRow;
            proj.x[p[i + 1].x] -= 1;
            proj.y[p[i + 1].y] -= 1;
        }
        proj.x[p.back().x] += 1;
        proj.y[p.back().y] += 1;
    }
    return proj;
}

// What the global projections say: the centroid, the mappings of both axes and the extent of the
// ink along each.
struct GlobalMoments {
    double xc;
    double yc;
    MappingFunction mapX;
    MappingFunction mapY;
    int width;
    int height;
};

GlobalMoments FitGlobalMoments(const AxisProfiles& proj) {
    const ProfileMoments momentsX = ComputeProfileMoments(proj.x);
    const double xc = momentsX.centroid;
    const double yc = ComputeProfileMoments(proj.y).centroid;
    // Both extents use the x profile's mass, as the models were made.
    const ProfileExtents extentsX = ComputeProfileExtents(proj.x, xc, momentsX.mass);
    const ProfileExtents extentsY = ComputeProfileExtents(proj.y, yc, momentsX.mass);
    return {xc,
            yc,
            MappingFunction::Fit(extentsX.lower, xc, extentsX.upper),
            MappingFunction::Fit(extentsY.lower, yc, extentsY.upper),
            static_cast<int>(extentsX.lower + extentsX.upper),
            static_cast<int>(extentsY.lower + extentsY.upper)};
}

// Stripe profiles: x profiles of the top, middle and bottom horizontal stripe, y profiles of the
// left, middle and right vertical stripe, blended by the ramps.
struct StripeProfiles {
    std::vector<double> x[3];
    std::vector<double> y[3];
};

StripeProfiles RasteriseIntoStripes(const CharacterPattern& pattern, PatternSize size, const GlobalMoments& global,
                                    const AxisProfiles& ramps) {
    const int w = size.w, h = size.h;
    StripeProfiles stripes;
    for (auto& profile : stripes.x) profile.assign(static_cast<std::size_t>(w), 0.0);
    for (auto& profile : stripes.y) profile.assign(static_cast<std::size_t>(h), 0.0);
    auto accumulate = [&](int x, int y) {
        if (x < 0 || x >= w || y < 0 || y >= h) return;
        const double qy = ramps.y[y], qx = ramps.x[x];
        if (global.yc > y) {
            stripes.x[0][x] += qy;
            stripes.x[1][x] += 1 - qy;
        } else {
            stripes.x[1][x] += 1 - qy;
            stripes.x[2][x] += qy;
        }
        if (global.xc > x) {
            stripes.y[0][y] += qx;
            stripes.y[1][y] += 1 - qx;
        } else {
            stripes.y[1][y] += 1 - qx;
            stripes.y[2][y] += qx;
        }
    };
    for (const PatternStroke& stroke : pattern.strokes) RasteriseStroke(stroke, accumulate);
    return stripes;
}

struct StripeMappings {
    MappingFunction x[3];
    MappingFunction y[3];
};

// Each stripe's mappings, and its six shape values (left and right extent, x centroid, upper and
// lower extent, y centroid) against the longer side, scaled to 0..255.
StripeMappings FitStripes(const StripeProfiles& stripes, PatternSize size, std::int16_t shape[kShapeValueCount]) {
    StripeMappings maps;
    const double longer = std::max(size.w, size.h);
    for (int k = 0; k < 3; ++k) {
        const ProfileMoments mx = ComputeProfileMoments(stripes.x[k]);
        const double cy = ComputeProfileMoments(stripes.y[k]).centroid;
        // Both extents use the x profile's mass, as the models were made.
        const ProfileExtents ex = ComputeProfileExtents(stripes.x[k], mx.centroid, mx.mass);
        const ProfileExtents ey = ComputeProfileExtents(stripes.y[k], cy, mx.mass);
        maps.x[k] = MappingFunction::Fit(ex.lower, mx.centroid, ex.upper);
        maps.y[k] = MappingFunction::Fit(ey.lower, cy, ey.upper);
        const double values[6] = {ex.lower, ex.upper, mx.centroid, ey.lower, ey.upper, cy};
        for (int v = 0; v < 6; ++v) shape[6 * k + v] = static_cast<std::int16_t>(values[v] / longer * 255);
    }
    return maps;
}

// Where the mapped character lies in the grid.
struct GridPlacement {
    int sizeX;
    int sizeY;
    int offsetX;
    int offsetY;
};

// Output sizes keep the aspect ratio only partly (square root of a sine).
GridPlacement PlaceInGrid(int gridSize, const GlobalMoments& global) {
    const int size = gridSize - 2;
    int sizeX = size, sizeY = size;
    if (global.height < global.width) {
        sizeY =
            static_cast<int>(std::sqrt(std::sin(global.height * kQuarterTurnAsTrained / global.width)) * size + 0.5);
    } else if (global.width < global.height) {
        sizeX =
            static_cast<int>(size * std::sqrt(std::sin(global.width * kQuarterTurnAsTrained / global.height)) + 0.5);
    }
    return {sizeX, sizeY, (gridSize - sizeX) / 2, (gridSize - sizeY) / 2};
}

// Every point through the global and the stripe mappings, the stripes blended by the ramps.
void MapPoints(CharacterPattern& pattern, const GlobalMoments& global, const AxisProfiles& ramps,
               const StripeMappings& stripes, const GridPlacement& grid) {
    for (PatternStroke& stroke : pattern.strokes) {
        for (PatternPoint& p : stroke.points) {
            const double x = p.x, y = p.y;
            const double qy = ramps.y[p.y], qx = ramps.x[p.x];
            const double u = y < global.yc ? stripes.x[0](x) * qy + stripes.x[1](x) * (1 - qy)
                                           : stripes.x[1](x) * (1 - qy) + stripes.x[2](x) * qy;
            const double v =
                (x < global.xc ? stripes.y[0](y) : stripes.y[2](y)) * qx + stripes.y[1](y) * (1 - qx);
            const double mappedX = std::clamp(kGlobalWeight * global.mapX(x) + kStripeWeight * u, 0.0, 1.0);
            const double mappedY = std::clamp(kGlobalWeight * global.mapY(y) + kStripeWeight * v, 0.0, 1.0);
            p.x = static_cast<std::int32_t>(mappedX * grid.sizeX + 0.5 + grid.offsetX);
            p.y = static_cast<std::int32_t>(mappedY * grid.sizeY + 0.5 + grid.offsetY);
        }
    }
}

}  // namespace

void MomentNormalizer::Normalize(CharacterPattern& pattern, int gridSize, std::int16_t shape[kShapeValueCount]) {
    if (pattern.strokes.empty()) return;
    ScaleLinearly(pattern, referenceSize_);
    SmoothStrokes(pattern);
    const PatternSize size = MoveToOrigin(pattern);
    const GlobalMoments global = FitGlobalMoments(LineDensityProjections(pattern, size));
    globalX_ = global.mapX;
    globalY_ = global.mapY;
    const AxisProfiles ramps{StripeRamp(size.w, global.xc), StripeRamp(size.h, global.yc)};
    const StripeMappings stripes = FitStripes(RasteriseIntoStripes(pattern, size, global, ramps), size, shape);
    MapPoints(pattern, global, ramps, stripes, PlaceInGrid(gridSize, global));
}

}  // namespace velmora
