#include "Recognizer/BinaryFeatureModel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Common/EngineException.h"
#include "LatticeManager/CharacterModelIndex.h"

namespace velmora {
namespace {

constexpr double kNoPairModel = -25.5;
constexpr double kUserDefined = -0.5;
constexpr std::uint16_t kFirstKanjiCode = 0x889F;
constexpr int kKanjiGroup = 3;  // characters from the kanji area without a class of their own

}  // namespace

void BinaryFeatureModel::Load(const std::string& path) {
    loaded_ = false;
    tables_ = {};
    if (path.empty()) return;
    try {
        tables_ = ReadBinaryFeatureFile(path);
        loaded_ = true;
    } catch (const ModelFileError&) {
        tables_ = {};
    }
}

double BinaryFeatureModel::Score(float f0, float f1, std::uint16_t previous, std::uint16_t current) const {
    if (!loaded_ || previous == 0) return 0.0;
    if (previous > 0xF03F || current > 0xF03F) return kUserDefined;
    auto groupOf = [this](std::uint16_t code) -> std::optional<int> {
        const std::int32_t index = std::min(SjisToModelIndex(code), kModelIndexCount - 1);
        const std::int16_t pairClass = tables_.classes[index];
        if (pairClass >= 0) return tables_.groups[pairClass];
        if (code < kFirstKanjiCode) return std::nullopt;
        return kKanjiGroup;
    };
    const auto previousGroup = groupOf(previous);
    if (!previousGroup) return kNoPairModel;
    const auto currentGroup = groupOf(current);
    if (!currentGroup) return kNoPairModel;
    // The kanji group may lie outside a small pair table.
    if (*previousGroup >= tables_.groupCount || *currentGroup >= tables_.groupCount) return kNoPairModel;
    const int g = tables_.pairTable[*previousGroup * tables_.groupCount + *currentGroup];
    if (g < 0 || g >= static_cast<int>(tables_.gaussians.size())) return kNoPairModel;

    const PairGaussian& gaussian = tables_.gaussians[g];
    const float d[2] = {f0 - gaussian.means[0], f1 - gaussian.means[1]};
    double sum = 0.0, product = 1.0;
    for (int j = 0; j < 2; ++j) {
        const double p = d[0] * gaussian.eigenvectors[j][0] + d[1] * gaussian.eigenvectors[j][1];
        sum += p * p / gaussian.eigenvalues[j];
        product *= gaussian.eigenvalues[j];
    }
    if (!(product > 0.0)) return kNoPairModel;  // a degenerate Gaussian has no density
    // 6.2831852 as written into the trained model, not the full-precision 2 pi.
    return -0.5 * (2 * std::log(6.2831852) + std::log(product) + sum);
}

}  // namespace velmora
