#pragma once
// A two-dimensional Gaussian in the eigen form the pair and position model files store: two
// single-precision means, the two eigenvalues of its covariance and its eigenvectors as rows.
// As a file record (little-endian): the two float32 means, the two float64 eigenvalues, then the
// four float64 eigenvector components, row 0 first.
#include <cstddef>
#include <optional>

#include "Common/ByteCursor.h"
#include "Common/FileIO.h"

namespace velmora {

struct PlaneGaussian {
    float means[2] = {0, 0};
    double eigenvalues[2] = {1, 1};
    double eigenvectors[2][2] = {{1, 0}, {0, 1}};  // row j is eigenvector j
};

inline constexpr std::size_t kPlaneGaussianRecordSize = 2 * 4 + 2 * 8 + 4 * 8;

// The caller checks that kPlaneGaussianRecordSize bytes remain.
inline PlaneGaussian ReadPlaneGaussian(ByteCursor& cursor) {
    PlaneGaussian g;
    for (float& mean : g.means) mean = cursor.Read<float>();
    for (double& value : g.eigenvalues) value = cursor.Read<double>();
    for (auto& row : g.eigenvectors)
        for (double& value : row) value = cursor.Read<double>();
    return g;
}

inline void WritePlaneGaussian(ByteWriter& out, const PlaneGaussian& g) {
    for (float mean : g.means) out.Write(mean);
    for (double value : g.eigenvalues) out.Write(value);
    for (const auto& row : g.eigenvectors)
        for (double value : row) out.Write(value);
}

// The natural log of the density at the offset (d0, d1) from the mean, with 6.2831852 for 2 pi
// as the trained models have it. Nothing where no finite value exists: an eigenvalue that is not
// positive (or NaN), a determinant that under- or overflows, an offset that is not finite. The
// caller takes the offset in the precision its model was trained with and gives "nothing" its
// own floor.
std::optional<double> LogDensity(const PlaneGaussian& gaussian, double d0, double d1);

}  // namespace velmora
