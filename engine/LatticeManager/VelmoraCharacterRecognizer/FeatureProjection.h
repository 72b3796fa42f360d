#pragma once
// A compression matrix laid out for projecting one feature vector at a time: the weights of one
// feature for all rows side by side (rows padded with zero weights to a multiple of 8), so that
// eight row sums advance together in vector lanes. Each sum still adds its terms one by one in
// feature order, so the result is Project's, bit for bit.
#include <cstdint>
#include <span>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CompressionMatrix.h"

namespace velmora {

class FeatureProjection {
public:
    FeatureProjection() = default;
    explicit FeatureProjection(const CompressionMatrix& matrix);

    int Rows() const { return rows_; }
    // Project(features, matrix, out) for the matrix it was made from.
    void Apply(std::span<const std::int16_t> features, std::span<std::int16_t> out) const;

private:
    int rows_ = 0;
    int stride_ = 0;                 // rows_ rounded up to a multiple of 8
    std::vector<double> byFeature_;  // kOfflineFeatureCount × stride_
};

}  // namespace velmora
