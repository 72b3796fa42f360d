#include "Recognizer/BinaryFeatureModel.h"

#include <algorithm>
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
    loadFailure_.clear();
    if (path.empty()) return;
    try {
        tables_ = ReadBinaryFeatureFile(path);
        loaded_ = true;
    } catch (const ModelFileError& error) {
        loadFailure_ = error.what();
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

    const PlaneGaussian& gaussian = tables_.gaussians[g];
    // The offset in single precision, as the model was trained; a Gaussian without a density
    // scores as no model.
    const float d0 = f0 - gaussian.means[0], d1 = f1 - gaussian.means[1];
    return LogDensity(gaussian, d0, d1).value_or(kNoPairModel);
}

}  // namespace velmora
