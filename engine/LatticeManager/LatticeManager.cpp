#include "LatticeManager/LatticeManager.h"

#include <algorithm>

#include "Common/ModelFileNames.h"
#include "Common/ResourceDirectory.h"
#include "LatticeManager/CharacterRecognizerAdapter.h"
#include "LatticeManager/CharacterSegmenterAdapter.h"
#include "Recognizer/ResultRecords.h"

namespace velmora {

namespace {

constexpr int kScoreArraySize = 3 * kLatticeCandidateCount + 1;

}  // namespace

LatticeManager::LatticeManager(InkSetList* inkSets)
    : segmenter_(std::make_unique<CharacterSegmenterAdapter>(MakeResourcePath(kSegmentModelFileName))),
      inkSets_(inkSets),
      structureModel_(MakeResourcePath(kCharacterStructureFileName), MakeResourcePath(kCharacterPositionFileName)) {
    recognizer_ = std::make_unique<CharacterRecognizerAdapter>(characterRecognizer_);
    ok_ = !structureModel_.Failed() && !segmenter_->Failed() && !recognizer_->Failed();
    characterRecognizer_.SetCandidateCount(kCandidateCount);
}

LatticeManager::LatticeManager(InkSetList* inkSets, CharacterStructureModel structureModel,
                               std::unique_ptr<InkSegmenter> segmenter,
                               std::unique_ptr<HypothesisRecognizer> recognizer)
    : segmenter_(std::move(segmenter)),
      inkSets_(inkSets),
      structureModel_(std::move(structureModel)),
      recognizer_(std::move(recognizer)) {
    ok_ = !structureModel_.Failed() && segmenter_ && !segmenter_->Failed() && recognizer_ && !recognizer_->Failed();
}

void LatticeManager::SetInkSets(InkSetList* inkSets) {
    if (inkSets != inkSets_) lattices_.clear();
    inkSets_ = inkSets;
}

void LatticeManager::SetGuideLines(std::int16_t first, std::int16_t second) {
    guideLineFirst_ = first;
    guideLineSecond_ = second;
    guideLinesSet_ = true;
}

void LatticeManager::SetOneLineRecognition(bool on) {
    oneLineRecognition_ = on;
    if (segmenter_) segmenter_->SetOneLineRecognition(on);
}

void LatticeManager::SetHeavySegmentation(bool on) {
    heavySegmentation_ = on;
    if (segmenter_) segmenter_->SetHeavySegmentation(on);
}

InkSet* LatticeManager::BoundInkSet(int inkSetIndex) {
    if (!ok_ || !inkSets_ || inkSetIndex < 0 || static_cast<std::size_t>(inkSetIndex) >= inkSets_->size())
        return nullptr;
    InkSet& inkSet = (*inkSets_)[inkSetIndex];
    return inkSet.strokes.empty() ? nullptr : &inkSet;
}

void LatticeManager::Process(int inkSetIndex) {
    InkSet* inkSet = BoundInkSet(inkSetIndex);
    if (!inkSet) return;  // also when a component is missing: the manager is not ok then
    if (lattices_.empty()) lattices_.emplace_back();
    ProcessInkSet(lattices_.front(), *inkSet);
}

void LatticeManager::ProcessInkSet(SegmentationLattice& lattice, InkSet& inkSet) {
    weights_ = inkSet.writingBoxes.empty() ? weightsWithoutBox_ : weightsWithBox_;
    const auto firstOpen = static_cast<std::size_t>(std::max(0, inkSet.committedStart));
    segmenter_->Segment(inkSet);
    for (std::size_t i = firstOpen; i < inkSet.strokes.size(); ++i) {
        Stroke& stroke = inkSet.strokes[i];
        if (stroke.cutKind == NoCut) continue;
        if (guideLinesSet_) {
            stroke.lineCentre = (guideLineFirst_ + guideLineSecond_) / 2;
            stroke.effectiveSize = guideLineSecond_ - guideLineFirst_ + 1;
            stroke.lineTop = guideLineFirst_;
            stroke.lineBottom = guideLineSecond_;
        } else {
            // Boxed or not: the size and line centre that segmentation measured.
            stroke.effectiveSize = stroke.characterSize;
        }
    }
    lattice.Build(inkSet);
    ScoreNodes(lattice, inkSet);
}

void LatticeManager::ScoreNodes(SegmentationLattice& lattice, InkSet& inkSet) {
    for (std::size_t s = 1; s + 1 < lattice.sets.size(); ++s) {
        for (LatticeNode& node : lattice.sets[s].nodes) {
            if (!node.scored) node.candidateCount = kLatticeCandidateCount;
            recognizer_->SetCandidateCount(kLatticeCandidateCount);
            if (!node.valid) continue;
            if (!node.scored) ScoreNode(node, inkSet);
            // Cut terms are recomputed on every run: weights and cut values may have changed.
            const NodeWeights& w = weights_;
            for (int j = 0; j < node.candidateCount; ++j)
                node.total[j] =
                    node.score[j] + w[8] * node.startCutLogProbability + w[9] * node.bridgedJoinLogProbability;
            node.scored = true;
        }
    }
}

void LatticeManager::ScoreNode(LatticeNode& node, InkSet& inkSet) {
    const Box& box = node.recognitionBox;
    recognizer_->SetCharacterBox(box.right, box.bottom, box.left, box.top);
    const Stroke* strokes = inkSet.strokes.data() + node.firstStroke;
    const int strokeCount = node.lastStroke - node.firstStroke + 1;
    recognizer_->RecognizeStrokes(strokes, strokeCount);
    std::fill(std::begin(node.candidateBytes), std::end(node.candidateBytes), 0);
    std::fill(std::begin(node.codes), std::end(node.codes), 0);
    double scores[kScoreArraySize] = {};
    recognizer_->GetCandidates(node.candidateBytes, node.codes, scores);
    node.codes[kLatticeCandidateCount] = 0;  // the list always ends

    double structure[3 * kLatticeCandidateCount] = {};
    const Stroke& first = inkSet.strokes[node.firstStroke];
    structureModel_.StructureScores(strokes, strokeCount, static_cast<int>(first.effectiveSize), node.lineCentre,
                                    node.codes, structure, kLatticeCandidateCount);

    const NodeWeights& w = weights_;
    const double t = node.blockCount - 1;
    constexpr int n = kLatticeCandidateCount;
    for (int j = 0; j < node.candidateCount; ++j) {
        if (node.codes[j] == 0) {
            node.candidateCount = j;
            break;
        }
        const double online = scores[n + 1 + j];
        const double offline = scores[2 * n + 1 + j];
        node.score[j] = (w[0] + w[1] * t) * online + (w[10] + w[11] * t) * offline +
                        (w[2] + w[3] * t) * structure[3 * j] + (w[4] + w[5] * t) * structure[3 * j + 1] +
                        (w[6] + w[7] * t) * structure[3 * j + 2];
    }
}

void LatticeManager::SetCommittedBoundaries(int inkSetIndex, const std::int32_t* strokes, int count) {
    InkSet* inkSet = BoundInkSet(inkSetIndex);
    if (!inkSet) return;
    inkSet->committedBoundaries.assign(strokes, strokes + std::max(0, count));
}

}  // namespace velmora
