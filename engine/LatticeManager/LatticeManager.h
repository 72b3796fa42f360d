#pragma once
// Turns the strokes of an ink set into a scored lattice of character hypotheses for the search.
// One per engine; it owns the models that score a hypothesis and the two trained weight sets
// for its node scores.
#include <array>
#include <cstdint>
#include <memory>

#include "LatticeManager/CharacterStructureModel.h"
#include "Recognizer/CharacterCodeConverter.h"
#include "Recognizer/CharacterFilterSettings.h"
#include "Recognizer/Ink/InkSet.h"

namespace velmora {

constexpr int kNodeWeightCount = 12;
using NodeWeights = std::array<double, kNodeWeightCount>;

class LatticeManager {
public:
    // Builds the models from the resource directory; Ok() tells whether all of them loaded.
    explicit LatticeManager(InkSetList* inkSets);

    bool Ok() const { return ok_; }
    void SetInkSets(InkSetList* inkSets) { inkSets_ = inkSets; }

    void SetWeightsWithoutBox(const NodeWeights& weights) { weightsWithoutBox_ = weights; }
    void SetWeightsWithBox(const NodeWeights& weights) { weightsWithBox_ = weights; }
    // The working weights of the last run.
    const NodeWeights& Weights() const { return weights_; }

    // Once set, guide lines stay set; they give every block its line and size.
    void SetGuideLines(std::int16_t first, std::int16_t second);
    bool GuideLinesSet() const { return guideLinesSet_; }
    void SetOneLineRecognition(bool on) { oneLineRecognition_ = on; }
    bool OneLineRecognition() const { return oneLineRecognition_; }
    void SetHeavySegmentation(bool on) { heavySegmentation_ = on; }
    bool HeavySegmentation() const { return heavySegmentation_; }

    // Builds and scores the lattice of the ink set; nothing when a model failed, no ink-set list
    // is bound or the ink set has no strokes.
    void Process(int inkSetIndex);
    // Replaces the ink set's committed boundaries (same guards as Process).
    void SetCommittedBoundaries(int inkSetIndex, const std::int32_t* strokes, int count);
    void ClearLattices() { latticeCount_ = 0; }
    int LatticeCount() const { return latticeCount_; }

    const CharacterStructureModel& StructureModel() const { return structureModel_; }
    CharacterFilterSettings& CharacterFilters() { return characterFilters_; }
    const CharacterCodeConverter& CodeConverter() const { return codeConverter_; }

private:
    InkSet* BoundInkSet(int inkSetIndex);

    std::int16_t guideLineFirst_ = 0;
    std::int16_t guideLineSecond_ = 0;
    bool guideLinesSet_ = false;
    bool oneLineRecognition_ = false;
    bool heavySegmentation_ = false;
    bool ok_ = false;
    InkSetList* inkSets_;
    CharacterStructureModel structureModel_;
    NodeWeights weights_{};
    NodeWeights weightsWithoutBox_{};
    NodeWeights weightsWithBox_{};
    // ---- Where the character segmenter and the one-character recognizer join the engine. ----
    // They are constructed here, beside the structure model, and take part in Ok(); the
    // recognizer then owns the filter settings and the code conversion of its offline index, and
    // Process() runs segmentation, builds the lattice and scores its nodes. Until then no
    // lattice is built and recognition reports empty results.
    CharacterFilterSettings characterFilters_;
    ShiftJisCodeConverter codeConverter_;
    int latticeCount_ = 0;
};

}  // namespace velmora
