#pragma once
// Moment normalisation of a character into a G x G grid: a linear scaling to about 290 units, a
// light smoothing, then a non-linear mapping of each axis fitted from the ink's line-density
// moments, globally and in three overlapping stripes. The offline model files were made with
// exactly these constants, roundings and orders; do not tidy them.
#include <cstdint>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"

namespace velmora {

constexpr int kShapeValueCount = 18;

// A monotone quadratic a·x² + b·x + c mapping a source coordinate to 0..1; beyond its vertex the
// value stays at the vertex value.
struct MappingFunction {
    double a = 0, b = 0, c = 0.5;
    double vertex = 0;

    // From the centroid m and its left and right extents: maps m - left to 0, m + right to 1.
    static MappingFunction Fit(double leftExtent, double centroid, double rightExtent);
    double operator()(double x) const;
};

// Centroid and integer mass (the sum truncated) of a profile.
struct ProfileMoments {
    double centroid = 0;
    std::int64_t mass = 0;
};
ProfileMoments ComputeProfileMoments(const std::vector<double>& profile);

// Lower and upper spread of a profile around its centroid (×2.6 standard deviations), divided by
// the given mass.
struct ProfileExtents {
    double lower = 0, upper = 0;
};
ProfileExtents ComputeProfileExtents(const std::vector<double>& profile, double centroid, std::int64_t mass);

class MomentNormalizer {
public:
    void SetReferenceSize(std::int16_t size) { referenceSize_ = size; }
    void Reset() { referenceSize_ = 0; }
    std::int16_t ReferenceSize() const { return referenceSize_; }

    // Rewrites the pattern's points into the G x G grid and writes the 18 shape values (6 per
    // stripe: left, right extent, x centroid, upper, lower extent, y centroid, scaled to 0..255).
    // Nothing for a pattern without strokes.
    void Normalize(CharacterPattern& pattern, int gridSize, std::int16_t shape[kShapeValueCount]);

    const MappingFunction& GlobalX() const { return globalX_; }
    const MappingFunction& GlobalY() const { return globalY_; }

private:
    std::int16_t referenceSize_ = 0;
    MappingFunction globalX_, globalY_;
};

// The linear scaling step alone (exposed for tests): scales so that the longer side spans 290
// units (or as if it were the reference size, or three times it for a character at most half
// the reference size) and centres at 150.
void ScaleLinearly(CharacterPattern& pattern, std::int16_t referenceSize);

}  // namespace velmora
