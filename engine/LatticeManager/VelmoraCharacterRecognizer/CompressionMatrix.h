#pragma once
// A dimension compression: rows of 530 float64 weights that project a feature vector onto a
// short int16 vector ("ja_JP_w_offlineDimCompression.res", "ja_JP_w_offlineDimCompressionC.res":
// int32 row count R, then R rows).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"

namespace velmora {

struct CompressionMatrix {
    std::int32_t rows = 0;
    std::vector<double> weights;  // rows × kOfflineFeatureCount

    std::span<const double> Row(int i) const {
        return std::span(weights).subspan(static_cast<std::size_t>(i) * kOfflineFeatureCount, kOfflineFeatureCount);
    }
};

// Reads the first `rowsWanted` rows; ModelFileError when the file holds fewer rows or is cut short.
CompressionMatrix ReadCompressionMatrix(std::span<const std::uint8_t> file, const std::string& name, int rowsWanted);
std::vector<std::uint8_t> WriteCompressionMatrix(const CompressionMatrix& matrix);

// out[i] = trunc(Σ f_j · M[i][j] + 0.5) for the first out.size() rows, summed in double precision
// and saturated to int16 (so -2.7 gives -2 and 2.5 gives 3).
void Project(std::span<const std::int16_t> features, const CompressionMatrix& matrix, std::span<std::int16_t> out);
// One output component of a projection sum: trunc(sum + 0.5), saturated to int16.
std::int16_t RoundProjection(double sum);

}  // namespace velmora
