/*
 * Evaluates a support-vector classifier for gaps and converts it between memory and its binary
 * image. Reading loads the bytes, checks the extent of each table and copies it out of the body;
 * writing packs the tables into a body, records their offsets in the header and replaces the file
 * as a whole. Both directions use the header positions below, so a change there changes the format
 * for reader and writer alike. Each row carries its own squared norm, which the evaluation relies
 * on.
 */
#include "LatticeManager/Segmentation/GapClassifierModel.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "Common/ModelImage.h"

namespace velmora::segmentation {
namespace {

// Header layout (byte offsets).
constexpr std::size_t kFlag = 0;
constexpr std::size_t kBodySize = 4;
constexpr std::size_t kDimensions = 16;    // four int32, sets 0..3
// Table offsets are relative to the body, not to the start of the image.
constexpr std::size_t kMeanOffsets = 32;   // four int32
constexpr std::size_t kScaleOffsets = 48;  // four int32
constexpr std::size_t kRowsOffset = 64;
constexpr std::size_t kCoefficientsOffset = 72;
constexpr std::size_t kRowCount = 80;
constexpr std::size_t kThreshold = 96;
constexpr std::size_t kGamma = 112;

template <typename T>
std::vector<T> CopyTable(const ModelImage& image, std::int32_t offset, std::size_t count, const char* what) {
    // The extent is checked before anything is allocated, so a corrupt count cannot ask for a huge
    // vector. The memcpy below also copes with offsets not aligned for T.
    image.CheckExtent(offset, count, sizeof(T), what);
    std::vector<T> values(count);
    if (count) std::memcpy(values.data(), image.Body() + offset, count * sizeof(T));
    return values;
}

}  // namespace

double GapClassifierModel::DecisionValue(std::span<const std::int32_t> features) const {
    float x[kGapFeatureCount];
    double xx = 0.0;
    for (int k = 0; k < kGapFeatureCount; ++k) {
        // Narrowed to float, the precision in which the rows are stored. The span must hold at
        // least kGapFeatureCount values.
        x[k] = static_cast<float>((features[static_cast<std::size_t>(k)] - mean[static_cast<std::size_t>(k)]) /
                                  scale[static_cast<std::size_t>(k)]);
        xx += static_cast<double>(x[k]) * x[k];
    }
    double sum = 0.0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        double dot = 0.0;
        for (int k = 0; k < kGapFeatureCount; ++k)
            dot += static_cast<double>(rows[r][static_cast<std::size_t>(k)]) * x[k];
        // The squared distance is norm - 2 dot + xx, which needs one dot product per row. In two
        // dimensions, row (1, 2) and x (2, 0) give 5 - 4 + 4 = 5, the same as 1 + 4.
        const double norm = rows[r][kGapFeatureCount];
        sum += coefficients[r] * std::exp(-gamma * (norm - 2.0 * dot + xx));
    }
    return sum - threshold;
}

GapClassifierModel ParseGapClassifierModel(std::vector<std::uint8_t> bytes, const std::string& name) {
    const ModelImage image = ModelImage::FromBytes(std::move(bytes), name, kSegmentModelHeaderSize, kBodySize);
    GapClassifierModel model;
    model.flag = image.HeaderWord(kFlag);
    const std::int32_t dimension = image.HeaderWord(kDimensions);
    if (dimension != kGapFeatureCount) image.Fail("feature set 0 must have 11 dimensions");
    model.mean = CopyTable<double>(image, image.HeaderWord(kMeanOffsets), kGapFeatureCount, "mean table");
    model.scale = CopyTable<double>(image, image.HeaderWord(kScaleOffsets), kGapFeatureCount, "scale table");
    // The scale is a divisor in DecisionValue. NaN passes the comparison with zero and is caught
    // by isfinite.
    for (double s : model.scale)
        if (!(s != 0.0) || !std::isfinite(s)) image.Fail("scale table holds a zero or non-finite value");
    const std::int32_t rowCount = image.HeaderWord(kRowCount);
    // Rejecting counts below 1 also keeps a negative one from turning into a huge size in the cast
    // below.
    if (rowCount < 1) image.Fail("classifier has no rows");
    const std::size_t width = kGapFeatureCount + 1;
    const auto rowCountSize = static_cast<std::size_t>(rowCount);
    // Dividing the body size avoids an overflow in rowCount * width. A row takes 12 floats, or 48
    // bytes, so a body of 4800 bytes admits at most 100 rows.
    if (rowCountSize > image.BodySize() / (width * sizeof(float)))
        image.Fail("classifier rows run past the end of the body");
    const auto flat = CopyTable<float>(image, image.HeaderWord(kRowsOffset), rowCountSize * width, "classifier rows");
    model.rows.resize(rowCountSize);
    for (std::size_t r = 0; r < rowCountSize; ++r)
        model.rows[r].assign(flat.begin() + r * width, flat.begin() + (r + 1) * width);
    model.coefficients =
        CopyTable<double>(image, image.HeaderWord(kCoefficientsOffset), rowCountSize, "classifier coefficients");
    model.threshold = image.HeaderField<double>(kThreshold);
    model.gamma = image.HeaderField<double>(kGamma);
    return model;
}

GapClassifierModel ReadGapClassifierModel(const std::string& imagePath) {
    auto bytes = ReadWholeFile(imagePath);
    if (!bytes) throw ModelFileError(imagePath, "cannot be opened");
    return ParseGapClassifierModel(std::move(*bytes), imagePath);
}

std::vector<std::uint8_t> SerializeGapClassifierModel(const GapClassifierModel& model) {
    // These are the sizes the reader assumes without storing them, so a mismatch would give an
    // image that reads back wrongly.
    bool consistent = model.mean.size() == kGapFeatureCount && model.scale.size() == kGapFeatureCount &&
                      !model.rows.empty() && model.rows.size() == model.coefficients.size();
    for (const auto& row : model.rows) consistent = consistent && row.size() == kGapFeatureCount + 1;
    if (!consistent) throw std::invalid_argument("gap classifier model: inconsistent table sizes");
    ByteWriter body;
    // Each offset is the body's size just before its table is written. The reader follows these
    // offsets, so the order of the tables is free.
    const auto meanOffset = static_cast<std::int32_t>(body.Size());
    body.WriteArray(std::span<const double>(model.mean));
    const auto scaleOffset = static_cast<std::int32_t>(body.Size());
    body.WriteArray(std::span<const double>(model.scale));
    const auto coefficientsOffset = static_cast<std::int32_t>(body.Size());
    body.WriteArray(std::span<const double>(model.coefficients));
    const auto rowsOffset = static_cast<std::int32_t>(body.Size());
    for (const auto& row : model.rows) body.WriteArray(std::span<const float>(row));
    body.PadTo(8);

    ByteWriter image;
    // Zero-filled, so header bytes that are not patched below have a fixed value.
    image.Bytes().assign(kSegmentModelHeaderSize, 0);
    image.PatchInt32(kFlag, model.flag);
    image.PatchInt32(kBodySize, static_cast<std::int32_t>(body.Size()));
    image.PatchInt32(kDimensions, kGapFeatureCount);
    // Feature sets 1 to 3 are absent: their dimensions stay 0 and their offsets are -1.
    for (int set = 1; set < 4; ++set) {
        image.PatchInt32(kMeanOffsets + 4 * set, -1);
        image.PatchInt32(kScaleOffsets + 4 * set, -1);
    }
    image.PatchInt32(kMeanOffsets, meanOffset);
    image.PatchInt32(kScaleOffsets, scaleOffset);
    image.PatchInt32(kRowsOffset, rowsOffset);
    image.PatchInt32(kCoefficientsOffset, coefficientsOffset);
    image.PatchInt32(kRowCount, static_cast<std::int32_t>(model.rows.size()));
    std::memcpy(image.Bytes().data() + kThreshold, &model.threshold, sizeof(double));
    std::memcpy(image.Bytes().data() + kGamma, &model.gamma, sizeof(double));
    image.WriteBytes(body.Bytes());
    return image.Bytes();
}

bool WriteGapClassifierModel(const std::string& imagePath, const GapClassifierModel& model) {
    // Serializing first means that an inconsistent model throws before the file is touched.
    const auto bytes = SerializeGapClassifierModel(model);
    return WriteFileAtomically(imagePath, bytes);
}

void AddSupportVector(GapClassifierModel& model, std::span<const float> vector, double coefficient) {
    std::vector<float> row(vector.begin(), vector.end());
    // A short vector is padded with zeros and a long one cut, before the norm is taken, so the
    // norm matches the stored row. Values must already be normalised like x in DecisionValue. The
    // first vector added to an empty model becomes row 0, which the decision skips, so a
    // placeholder has to go in first.
    row.resize(kGapFeatureCount, 0.0f);
    double norm = 0.0;
    for (float v : row) norm += static_cast<double>(v) * v;
    row.push_back(static_cast<float>(norm));
    model.rows.push_back(std::move(row));
    model.coefficients.push_back(coefficient);
}

}  // namespace velmora::segmentation
