#pragma once
// Turns the strokes of an ink set into a scored lattice of character hypotheses for the search.
// One per engine; it owns the models that score a hypothesis and the two trained weight sets
// for its node scores.
#include <cstdint>
#include <memory>
#include <vector>

#include "LatticeManager/CharacterStructureModel.h"
#include "LatticeManager/HypothesisRecognizer.h"
#include "LatticeManager/InkSegmenter.h"
#include "LatticeManager/SegmentationLattice.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineIndexCodeConverter.h"
#include "LatticeManager/VelmoraCharacterRecognizer/VelmoraCharacterRecognizer.h"
#include "Recognizer/CharacterCodeConverter.h"
#include "Recognizer/Ink/InkSet.h"

namespace velmora {

// How the lattice weighs a candidate's scores into its node score: the two classifiers' scores and
// the structure model's three each by intercept + slope × (the node's block count − 1); the node's
// cut terms, added to every candidate, by one weight each. The order is that of the trained sets.
struct NodeWeights {
    double onlineIntercept = 0, onlineSlope = 0;
    double gapIntercept = 0, gapSlope = 0;            // structure score s1
    double sizeIntercept = 0, sizeSlope = 0;          // s2
    double positionIntercept = 0, positionSlope = 0;  // s3
    double startCut = 0;
    double bridgedJoins = 0;
    double offlineIntercept = 0, offlineSlope = 0;

    friend bool operator==(const NodeWeights&, const NodeWeights&) = default;
};

// One term of a candidate's node score: what a classifier or the structure model gave and the
// weight it has at the node's block count.
struct ScoreTerm {
    double score = 0;
    double weight = 0;

    double Weighed() const { return weight * score; }
};

// A candidate's node score term by term.
struct CandidateScoreTerms {
    std::uint16_t code = 0;
    ScoreTerm online, offline;
    ScoreTerm gap, size, position;  // s1, s2, s3

    // The node score: the weighed terms added in this order.
    double Score() const {
        return online.Weighed() + offline.Weighed() + gap.Weighed() + size.Weighed() + position.Weighed();
    }
};

// A node's candidates as the recognizer lists them (Shift-JIS pairs and codes, 0 after the last)
// and the score terms of each, up to the first without a code.
struct NodeCandidates {
    std::uint8_t candidateBytes[2 * kCandidateSlots + 1] = {};
    std::uint16_t codes[kCandidateSlots] = {};
    std::vector<CandidateScoreTerms> terms;
};

class LatticeManager {
public:
    // Builds the models from the resource directory; Ok() tells whether all of them loaded.
    explicit LatticeManager(InkSetList* inkSets);
    // Works with the given structure model, segmenter and hypothesis recognizer (not ok when one
    // is missing or failed); the one-character recognizer of the contexts is still built from the
    // resource directory.
    LatticeManager(InkSetList* inkSets, CharacterStructureModel structureModel, std::unique_ptr<InkSegmenter> segmenter,
                   std::unique_ptr<HypothesisRecognizer> recognizer);

    bool Ok() const { return ok_; }
    // Why a model did not load, when a reader said so: the first such text of the structure
    // model, the segmenter and the one-character recognizer; empty otherwise.
    std::string LoadFailure() const;
    // The ink that Process and SetCommittedBoundaries work on; the manager borrows it, its
    // context owns it. Binding another list drops the lattices: their nodes and scores belong to
    // the strokes they were built from.
    void SetInkSets(InkSetList* inkSets);
    InkSetList* InkSets() const { return inkSets_; }

    void SetWeightsWithoutBox(const NodeWeights& weights) { weightsWithoutBox_ = weights; }
    void SetWeightsWithBox(const NodeWeights& weights) { weightsWithBox_ = weights; }
    // The working weights of the last run.
    const NodeWeights& Weights() const { return weights_; }

    // Once set, guide lines stay set; they give every block its line and size.
    void SetGuideLines(std::int16_t first, std::int16_t second);
    bool GuideLinesSet() const { return guideLinesSet_; }
    void SetOneLineRecognition(bool on);
    bool OneLineRecognition() const { return oneLineRecognition_; }
    void SetHeavySegmentation(bool on);
    bool HeavySegmentation() const { return heavySegmentation_; }

    // Segments the ink set, builds its lattice (the first lattice entry, whatever the index) and
    // scores the nodes; nothing when a model failed, no ink-set list is bound or the ink set has
    // no strokes.
    void Process(int inkSetIndex);
    // Replaces the ink set's committed boundaries (same guards as Process).
    void SetCommittedBoundaries(int inkSetIndex, const std::int32_t* strokes, int count);
    void ClearLattices() { lattices_.clear(); }
    int LatticeCount() const { return static_cast<int>(lattices_.size()); }
    SegmentationLattice& LatticeAt(int index) { return lattices_[index]; }
    // The lattice the search runs on; null when none was built.
    SegmentationLattice* FirstLattice() { return lattices_.empty() ? nullptr : &lattices_.front(); }
    // Recognises the node's strokes of the ink set in its recognition box and scores the
    // candidates as Process does, under the working weights: what a node's scores are made of.
    NodeCandidates ScoreCandidates(const LatticeNode& node, const InkSet& inkSet);

    const CharacterStructureModel& StructureModel() const { return structureModel_; }
    VelmoraCharacterRecognizer& CharacterRecognizer() { return characterRecognizer_; }
    const CharacterCodeConverter& CodeConverter() const { return codeConverter_; }

private:
    InkSet* BoundInkSet(int inkSetIndex);
    void ProcessInkSet(SegmentationLattice& lattice, InkSet& inkSet);
    void ScoreNodes(SegmentationLattice& lattice, InkSet& inkSet);
    void ScoreNode(LatticeNode& node, InkSet& inkSet);

    std::unique_ptr<InkSegmenter> segmenter_;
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
    // The resource-directory constructor builds both from the resource directory, and they take
    // part in Ok(). The one-character recognizer also serves the contexts (filters, one-character
    // recognition) and gives the code conversion of its offline index; the lattice asks it for
    // candidates through recognizer_, which a manager made for tests may replace.
    VelmoraCharacterRecognizer characterRecognizer_;
    OfflineIndexCodeConverter codeConverter_{characterRecognizer_};
    std::unique_ptr<HypothesisRecognizer> recognizer_;
    std::vector<SegmentationLattice> lattices_;
};

}  // namespace velmora
