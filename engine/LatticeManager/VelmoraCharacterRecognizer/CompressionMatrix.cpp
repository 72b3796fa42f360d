/*
 * Reads, writes and applies a weight matrix that turns a feature vector into a short int16 vector.
 * Reading keeps just the leading rows asked for and rejects weights that are not finite, which
 * Project relies on when it skips zero features. RoundProjection is kept apart so that
 * FeatureProjection ends its sums with the identical rounding.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/CompressionMatrix.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Common/ByteCursor.h"
#include "Common/FileIO.h"

namespace velmora {

CompressionMatrix ReadCompressionMatrix(std::span<const std::uint8_t> file, const std::string& name, int rowsWanted) {
    ByteCursor in(file, name);
    const std::int32_t rows = in.Read<std::int32_t>("row count");
    // A negative count has to fail here, because the cast to size_t below would turn it into a
    // huge length.
    if (rowsWanted < 0 || rows < rowsWanted) in.Fail("fewer rows than the dictionary's dimension");
    CompressionMatrix matrix;
    matrix.rows = rowsWanted;
    matrix.weights = in.ReadArray<double>(static_cast<std::size_t>(rowsWanted) * kOfflineFeatureCount, "rows");
    for (double w : matrix.weights)
        if (!std::isfinite(w)) in.Fail("weight is not a finite number");
    return matrix;
}

std::vector<std::uint8_t> WriteCompressionMatrix(const CompressionMatrix& matrix) {
    ByteWriter out;
    out.Write<std::int32_t>(matrix.rows);
    out.WriteArray<double>(matrix.weights);
    return out.Bytes();
}

void Project(std::span<const std::int16_t> features, const CompressionMatrix& matrix, std::span<std::int16_t> out) {
    const std::size_t rows = std::min(out.size(), static_cast<std::size_t>(matrix.rows));
    // Zero features are left out of the sums: their terms are signed zeros, which leave a sum
    // that starts at +0 unchanged (weights are finite), so every sum is bit for bit the full one.
    std::array<std::uint16_t, kOfflineFeatureCount> used{};
    std::size_t usedCount = 0;
    for (std::size_t j = 0; j < features.size() && j < kOfflineFeatureCount; ++j)
        if (features[j] != 0) used[usedCount++] = static_cast<std::uint16_t>(j);
    for (std::size_t i = 0; i < rows; ++i) {
        const double* row = matrix.Row(static_cast<int>(i)).data();
        double sum = 0;
        for (std::size_t u = 0; u < usedCount; ++u) sum += features[used[u]] * row[used[u]];
        out[i] = RoundProjection(sum);
    }
}

std::int16_t RoundProjection(double sum) {
    // The clamp comes before the cast, since converting a double outside the int16 range is
    // undefined: 40000.2 becomes 32767. Adding 0.5 and truncating takes -0.7 to 0, not to -1.
    return static_cast<std::int16_t>(std::clamp(std::trunc(sum + 0.5), -32768.0, 32767.0));
}

}  // namespace velmora
