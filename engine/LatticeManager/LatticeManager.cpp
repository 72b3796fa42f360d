/*
 * Runs one ink set through segmentation, lattice building and node scoring. Segmentation marks the
 * cuts, each block's line and size are then settled, and the lattice is built from them before its
 * nodes are scored. Recognition and structure scores are kept on a node once computed, while the
 * totals that include cut terms are refreshed on every run. The working weights are chosen at the
 * start of a run and stay in use for later calls to ScoreCandidates.
 */
#include "LatticeManager/LatticeManager.h"

#include <algorithm>

#include "Common/ModelFileNames.h"
#include "Common/ResourceDirectory.h"
#include "LatticeManager/CharacterRecognizerAdapter.h"
#include "LatticeManager/CharacterSegmenterAdapter.h"
#include "Recognizer/ResultRecords.h"

namespace velmora {

LatticeManager::LatticeManager(InkSetList* inkSets)
    : segmenter_(std::make_unique<CharacterSegmenterAdapter>(MakeResourcePath(kSegmentModelFileName))),
      inkSets_(inkSets),
      structureModel_(MakeResourcePath(kCharacterStructureFileName), MakeResourcePath(kCharacterPositionFileName)) {
    // The adapter is given characterRecognizer_, which is declared before recognizer_ and so is
    // constructed earlier and destroyed later.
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
    // The pointers are tested before they are used, so a missing component gives a manager that is
    // not ok instead of a null dereference.
    ok_ = !structureModel_.Failed() && segmenter_ && !segmenter_->Failed() && recognizer_ && !recognizer_->Failed();
}

std::string LatticeManager::LoadFailure() const {
    if (!structureModel_.LoadFailure().empty()) return structureModel_.LoadFailure();
    if (segmenter_ && !segmenter_->LoadFailure().empty()) return segmenter_->LoadFailure();
    return characterRecognizer_.LoadFailure();
}

void LatticeManager::SetInkSets(InkSetList* inkSets) {
    // Compared by address before the assignment: binding the same list again keeps the lattices.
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

// The common guard of the public entry points. A non-null result implies ok_, and with it a
// present segmenter and recognizer, which is why ProcessInkSet and the scoring methods use both
// without testing them.
InkSet* LatticeManager::BoundInkSet(int inkSetIndex) {
    if (!ok_ || !inkSets_ || inkSetIndex < 0 || static_cast<std::size_t>(inkSetIndex) >= inkSets_->size())
        return nullptr;
    InkSet& inkSet = (*inkSets_)[inkSetIndex];
    return inkSet.strokes.empty() ? nullptr : &inkSet;
}

void LatticeManager::Process(int inkSetIndex) {
    InkSet* inkSet = BoundInkSet(inkSetIndex);
    if (!inkSet) return;  // also when a component is missing: the manager is not ok then
    // The lattice entry is kept between runs, so Build is handed the one from the previous run.
    if (lattices_.empty()) lattices_.emplace_back();
    ProcessInkSet(lattices_.front(), *inkSet);
}

void LatticeManager::ProcessInkSet(SegmentationLattice& lattice, InkSet& inkSet) {
    weights_ = inkSet.writingBoxes.empty() ? weightsWithoutBox_ : weightsWithBox_;
    // Read before Segment, which updates the ink set's incremental state; a later read could skip
    // strokes that were still open when this run began. A negative start is raised to 0 before it
    // becomes unsigned.
    const auto firstOpen = static_cast<std::size_t>(std::max(0, inkSet.committedStart));
    segmenter_->Segment(inkSet);
    for (std::size_t i = firstOpen; i < inkSet.strokes.size(); ++i) {
        Stroke& stroke = inkSet.strokes[i];
        if (stroke.cutKind == NoCut) continue;
        if (guideLinesSet_) {
            // Integer arithmetic on inclusive lines: guides 100 and 199 give centre 149 and size
            // 100.
            stroke.lineCentre = (guideLineFirst_ + guideLineSecond_) / 2;
            stroke.effectiveSize = guideLineSecond_ - guideLineFirst_ + 1;
            stroke.lineTop = guideLineFirst_;
            stroke.lineBottom = guideLineSecond_;
        } else {
            // Boxed or not: the size and line centre that segmentation measured.
            stroke.effectiveSize = stroke.characterSize;
        }
    }
    // Sizes must be settled by now, because scoring reads the effectiveSize of a node's first
    // stroke.
    lattice.Build(inkSet);
    ScoreNodes(lattice, inkSet);
}

void LatticeManager::ScoreNodes(SegmentationLattice& lattice, InkSet& inkSet) {
    // The first and last sets are passed over: of four sets, 1 and 2 are scored. Writing s + 1 on
    // the left avoids the unsigned wrap that size() - 1 would have on an empty lattice.
    for (std::size_t s = 1; s + 1 < lattice.sets.size(); ++s) {
        for (LatticeNode& node : lattice.sets[s].nodes) {
            // A scored node keeps its count, which ScoreNode may have lowered to the length of its
            // list.
            if (!node.scored) node.candidateCount = kLatticeCandidateCount;
            recognizer_->SetCandidateCount(kLatticeCandidateCount);
            if (!node.valid) continue;
            if (!node.scored) ScoreNode(node, inkSet);
            // Cut terms are recomputed on every run: weights and cut values may have changed.
            const NodeWeights& w = weights_;
            // Built from score, not from the old total, so repeated runs do not pile up cut terms.
            // A score of -10 with startCut 2 on -0.5 and bridgedJoins 1 on -0.25 gives -11.25.
            for (int j = 0; j < node.candidateCount; ++j)
                node.total[j] = node.score[j] + w.startCut * node.startCutLogProbability +
                                w.bridgedJoins * node.bridgedJoinLogProbability;
            node.scored = true;
        }
    }
}

void LatticeManager::ScoreNode(LatticeNode& node, InkSet& inkSet) {
    const NodeCandidates candidates = ScoreCandidates(node, inkSet);
    std::copy(std::begin(candidates.candidateBytes), std::end(candidates.candidateBytes), node.candidateBytes);
    std::copy(std::begin(candidates.codes), std::end(candidates.codes), node.codes);
    // Terms stop at the first 0 code, so seven listed candidates lower a count of 25 to 7.
    node.candidateCount = std::min(node.candidateCount, static_cast<int>(candidates.terms.size()));
    for (int j = 0; j < node.candidateCount; ++j) node.score[j] = candidates.terms[j].Score();
}

NodeCandidates LatticeManager::ScoreCandidates(const LatticeNode& node, const InkSet& inkSet) {
    constexpr int n = kLatticeCandidateCount;
    recognizer_->SetCandidateCount(n);
    const Box& box = node.recognitionBox;
    recognizer_->SetCharacterBox(box.right, box.bottom, box.left, box.top);
    const Stroke* strokes = inkSet.strokes.data() + node.firstStroke;
    // The range is inclusive: strokes 4 to 6 make 3.
    const int strokeCount = node.lastStroke - node.firstStroke + 1;
    recognizer_->RecognizeStrokes(strokes, strokeCount);
    NodeCandidates candidates;
    constexpr CandidateScoreLayout layout{n};
    double scores[layout.Size()] = {};
    recognizer_->GetCandidates(candidates.candidateBytes, candidates.codes, scores);
    // Slot 25 exists because the array has 26, one more than the candidates.
    candidates.codes[n] = 0;  // the list always ends

    double structure[3 * n] = {};
    const Stroke& first = inkSet.strokes[node.firstStroke];
    structureModel_.StructureScores(strokes, strokeCount, static_cast<int>(first.effectiveSize), node.lineCentre,
                                    candidates.codes, structure, n);

    const NodeWeights& w = weights_;
    // Zero for a single block, which leaves the plain intercepts. At three blocks t is 2, so
    // intercept 1 and slope 0.25 give weight 1.5.
    const double t = node.blockCount - 1;
    // Structure scores lie in threes per candidate: candidate 2 reads entries 6, 7 and 8 as gap,
    // size and position.
    for (int j = 0; j < n && candidates.codes[j] != 0; ++j) {
        CandidateScoreTerms terms;
        terms.code = candidates.codes[j];
        terms.online = {scores[layout.Online(j)], w.onlineIntercept + w.onlineSlope * t};
        terms.offline = {scores[layout.Offline(j)], w.offlineIntercept + w.offlineSlope * t};
        terms.gap = {structure[3 * j], w.gapIntercept + w.gapSlope * t};
        terms.size = {structure[3 * j + 1], w.sizeIntercept + w.sizeSlope * t};
        terms.position = {structure[3 * j + 2], w.positionIntercept + w.positionSlope * t};
        candidates.terms.push_back(terms);
    }
    return candidates;
}

void LatticeManager::SetCommittedBoundaries(int inkSetIndex, const std::int32_t* strokes, int count) {
    InkSet* inkSet = BoundInkSet(inkSetIndex);
    if (!inkSet) return;
    // A negative count acts as zero and empties the list.
    inkSet->committedBoundaries.assign(strokes, strokes + std::max(0, count));
}

}  // namespace velmora
