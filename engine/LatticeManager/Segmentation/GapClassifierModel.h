#pragma once
// The support-vector gap classifier of "ja_JP_w_segment.res" (read as the image "<name>.mmf"):
// an 832-byte header of offsets and sizes, then the body. Only feature set 0 is used; its
// dimension must be kGapFeatureCount. The reader checks every size, offset and count against the
// file before use; the writer lays out the same image (tools and tests build models with it).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Common/ModelFormat.h"

namespace velmora::segmentation {

using velmora::kGapFeatureCount;
inline constexpr std::size_t kSegmentModelHeaderSize = 832;

struct GapClassifierModel {
    std::int32_t flag = 0;      // kept, not used
    std::vector<double> mean;   // per feature
    std::vector<double> scale;  // per feature
    // Row r: its support vector (kGapFeatureCount floats) and then its squared norm. Row 0 and
    // coefficient 0 take no part in the decision (the file format reserves them).
    std::vector<std::vector<float>> rows;
    std::vector<double> coefficients;
    double threshold = 0.0;
    double gamma = 0.0;  // RBF kernel width

    // sum over r >= 1 of coefficient(r) exp(-gamma |row(r) - x|^2) - threshold, with x the
    // normalised features (f - mean) / scale as floats.
    double DecisionValue(std::span<const std::int32_t> features) const;
};

// Raises ModelFileError for a missing, truncated or inconsistent image.
GapClassifierModel ReadGapClassifierModel(const std::string& imagePath);
GapClassifierModel ParseGapClassifierModel(std::vector<std::uint8_t> bytes, const std::string& name);

std::vector<std::uint8_t> SerializeGapClassifierModel(const GapClassifierModel& model);
// Raises std::invalid_argument when the tables do not have the sizes the reader requires.
// Writing goes through a temporary file and rename; false on any write failure.
bool WriteGapClassifierModel(const std::string& imagePath, const GapClassifierModel& model);

// Appends a support vector with its squared norm (the form the rows are stored in).
void AddSupportVector(GapClassifierModel& model, std::span<const float> vector, double coefficient);

}  // namespace velmora::segmentation
