#include "LatticeManager/LatticeManager.h"

#include "Common/ResourceDirectory.h"

namespace velmora {

LatticeManager::LatticeManager(InkSetList* inkSets)
    : inkSets_(inkSets),
      structureModel_(MakeResourcePath(kCharacterStructureFileName), MakeResourcePath(kCharacterPositionFileName)) {
    ok_ = !structureModel_.Failed();
}

void LatticeManager::SetGuideLines(std::int16_t first, std::int16_t second) {
    guideLineFirst_ = first;
    guideLineSecond_ = second;
    guideLinesSet_ = true;
}

InkSet* LatticeManager::BoundInkSet(int inkSetIndex) {
    if (!ok_ || !inkSets_ || inkSetIndex < 0 || static_cast<std::size_t>(inkSetIndex) >= inkSets_->size()) return nullptr;
    InkSet& inkSet = (*inkSets_)[inkSetIndex];
    return inkSet.strokes.empty() ? nullptr : &inkSet;
}

void LatticeManager::Process(int inkSetIndex) {
    InkSet* inkSet = BoundInkSet(inkSetIndex);
    if (!inkSet) return;
    weights_ = inkSet->writingBoxes.empty() ? weightsWithoutBox_ : weightsWithBox_;
    const auto firstOpen = static_cast<std::size_t>(std::max(0, inkSet->committedStart));
    // Segmentation runs here and sets the cut kinds from committedStart on.
    for (std::size_t i = firstOpen; i < inkSet->strokes.size(); ++i) {
        Stroke& stroke = inkSet->strokes[i];
        if (stroke.cutKind == NoCut) continue;
        if (guideLinesSet_) {
            stroke.lineCentre = (guideLineFirst_ + guideLineSecond_) / 2;
            stroke.effectiveSize = guideLineSecond_ - guideLineFirst_ + 1;
            stroke.lineTop = guideLineFirst_;
            stroke.lineBottom = guideLineSecond_;
        } else {
            stroke.effectiveSize = stroke.characterSize;
        }
    }
}

void LatticeManager::SetCommittedBoundaries(int inkSetIndex, const std::int32_t* strokes, int count) {
    InkSet* inkSet = BoundInkSet(inkSetIndex);
    if (!inkSet) return;
    inkSet->committedBoundaries.assign(strokes, strokes + std::max(0, count));
}

}  // namespace velmora
