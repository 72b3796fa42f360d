#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmora {

namespace {
constexpr int kMaxBlockCount = 32;
constexpr double kDiagonalWeight = 1.414214;
constexpr double kCellLimit = 23.0;
constexpr std::int16_t kCellLimitFeature = 57;  // trunc(12 · √23)
// √2 and π to the places the blurring kernel has always used: its spread is cut to an integer and
// the stored offline models were trained on these kernels, so the rounded values stay.
constexpr double kSqrt2AsTrained = 1.414;
constexpr double kPiAsTrained = 3.1415;
}  // namespace

int GridSizeForBlocks(int blockCount) {
    switch (blockCount) {
        case 3:
        case 7:
            return 63;
        case 5:
            return 65;
        case 6:
            return 66;
        default:
            return 64;
    }
}

std::int16_t CellValueToFeature(double value) {
    if (value >= kCellLimit) return kCellLimitFeature;
    return static_cast<std::int16_t>(12 * std::sqrt(value) + 0.5);
}

DirectionFeatureExtractor::DirectionFeatureExtractor(int blockCount) : blockCount_(blockCount) {
    if (blockCount < 1 || blockCount > kMaxBlockCount)
        throw std::invalid_argument("direction feature block count out of range");
    gridSize_ = GridSizeForBlocks(blockCount);
    planes_ = DirectionPlanes(gridSize_);
    cellSpacing_ = gridSize_ / blockCount;
    kernelSize_ = cellSpacing_ + 1;
    const double v = cellSpacing_ * kSqrt2AsTrained / kPiAsTrained;
    const auto spread = static_cast<std::int16_t>(2 * v * v);
    std::vector<double> w(static_cast<std::size_t>(kernelSize_));
    for (int i = 0; i < kernelSize_; ++i) w[i] = std::exp(-(i + 0.5) * (i + 0.5) / spread);
    kernel_.resize(static_cast<std::size_t>(kernelSize_) * kernelSize_);
    for (int i = 0; i < kernelSize_; ++i)
        for (int j = 0; j < kernelSize_; ++j) kernel_[static_cast<std::size_t>(i) * kernelSize_ + j] = w[i] * w[j];

    // Distance of a pixel coordinate p from a centre c: p - c on or after it, c - 1 - p before it.
    hits_.resize(static_cast<std::size_t>(gridSize_));
    for (int p = 0; p < gridSize_; ++p) {
        for (int cell = 0; cell < blockCount_; ++cell) {
            const int centre = cellSpacing_ / 2 + cell * cellSpacing_;
            const int distance = p >= centre ? p - centre : centre - 1 - p;
            if (distance < kernelSize_) hits_[p].push_back({cell, distance});
        }
    }
}

void DirectionFeatureExtractor::SetReferenceSize(int size) {
    // Saturated rather than wrapped: a box wider than 32,767 units must not turn negative.
    referenceSize_ = static_cast<std::int16_t>(std::clamp(size, -32768, 32767));
    normalizer_.SetReferenceSize(referenceSize_);
}

void DirectionFeatureExtractor::ExtractFeatures(CharacterPattern& pattern, std::int16_t* out) {
    if (pattern.strokes.empty()) return;
    const int n = blockCount_;
    normalizer_.Normalize(pattern, gridSize_, out + 8 * n * n);

    planes_.Clear();
    for (const PatternStroke& stroke : pattern.strokes) {
        const auto& p = stroke.points;
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            if (p[i] == p[i + 1]) continue;
            planes_.DrawSegment(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
        }
    }
    planes_.Cap();

    const std::vector<double> cells = SamplePlanes(planes_);
    for (std::size_t c = 0; c < cells.size(); ++c) out[c] = CellValueToFeature(cells[c]);
}

std::vector<double> DirectionFeatureExtractor::SamplePlanes(const DirectionPlanes& planes) const {
    const int n = blockCount_;
    std::vector<double> cells(static_cast<std::size_t>(kDirectionPlaneCount) * n * n, 0.0);
    // Pixels in plane and raster order, as a scan of the whole grid would add them up.
    planes.ForEachInkedPixel([&](int d, int x, int y, std::int32_t value) {
        if (value == 0) return;
        double* plane = cells.data() + static_cast<std::size_t>(d) * n * n;
        const float strength = static_cast<float>(value) / 100.0f;
        for (const CellHit& row : hits_[y])
            for (const CellHit& column : hits_[x])
                plane[row.cell * n + column.cell] += strength * Kernel(row.distance, column.distance);
    });
    for (int d = 1; d < kDirectionPlaneCount; d += 2) {
        double* plane = cells.data() + static_cast<std::size_t>(d) * n * n;
        for (int c = 0; c < n * n; ++c) plane[c] *= kDiagonalWeight;
    }
    return cells;
}

void DirectionFeatureExtractor::ExtractJoinedFeatures(CharacterPattern& pattern, std::int16_t* out) {
    JoinStrokes(pattern);
    ExtractFeatures(pattern, out);
}

}  // namespace velmora
