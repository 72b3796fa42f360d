#pragma once
// Constants of the model file formats, shared by the engine that reads the files and the tools
// that write them, so that a builder and the reader cannot disagree.
#include <cstdint>

namespace velmora {

// Tables indexed by the model index of a two-byte Shift-JIS code (SjisToModelIndex) hold this
// many entries; codes outside both ranges get the unknown index.
inline constexpr std::int32_t kModelIndexCount = 8238;  // valid model indexes lie in 300 ... 8237
inline constexpr std::int32_t kModelIndexUnknown = 10000;
// The character structure model's gap profiles and size models (SjisToStructureIndex).
inline constexpr std::int32_t kStructureIndexCount = 8883;

// The position classes that the structure model scores a character without a class of its own
// against: symbols up to 0x8153, everything else. Builders pool Gaussians into them and number no
// character onto them; a position model has at least one Gaussian more than the general class.
inline constexpr int kSymbolFallbackPositionClass = 20;
inline constexpr int kGeneralFallbackPositionClass = 3344;
inline constexpr int kMinimumPositionGaussianCount = kGeneralFallbackPositionClass + 1;

// The slots of a gap feature vector of the segment model, in the order it was trained on. Sizes
// are in hundredths of the character size; the pen step's shares in hundredths of its length.
enum GapFeatureSlot : int {
    kGapWidth,     // the gap before the stroke
    kCentreStepX,  // from the centre of the previous stroke's box to this one's
    kCentreStepY,
    kCentreDistance,
    kPenStep,        // from the end of the previous stroke to the start of this one
    kPenStepShareY,  // of the pen step's length
    kPenStepShareX,
    kGapToWidestGap,  // the gap against the widest gap of the line
    kBoxGapX,         // from the previous stroke's box to this one's
    kBoxGapY,
    kWidthSinceLastCut,  // from the block of the previous cut to this stroke's block
    kGapFeatureSlotCount
};
inline constexpr int kGapFeatureCount = kGapFeatureSlotCount;

}  // namespace velmora
