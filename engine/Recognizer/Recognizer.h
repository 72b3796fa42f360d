#pragma once
// The search object of an engine: it picks one path of character hypotheses through the lattice
// and one candidate per hypothesis, weighing the candidates' scores with the context dictionary
// and the pair geometry model, and keeps the best path and its Shift-JIS text.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "LatticeManager/LatticeNode.h"
#include "Recognizer/BinaryFeatureModel.h"
#include "Recognizer/ContextDictionary.h"
#include "Recognizer/Ink/Box.h"
#include "Recognizer/ResultRecords.h"

namespace velmora {

struct LatticeSet;
struct SegmentationLattice;

// Entries of a node that later nodes may extend.
constexpr int kKeptEntryCount = 20;

// How the search weighs a hypothesis: the context dictionary's and the pair geometry's terms each
// by intercept + slope × (the node's block count − 1), and a bias added for every character.
struct SearchWeights {
    double contextIntercept;
    double contextSlope;
    double geometryIntercept;
    double geometrySlope;
    double characterBias;
};

// What the contexts read of a hypothesis on the best path: the copy of its lattice node.
struct PathCharacter {
    std::int32_t firstStroke = 0;
    std::int32_t lastStroke = 0;
    std::uint8_t candidateBytes[2 * kCandidateCount] = {};  // Shift-JIS, high byte first
    double total[kCandidateCount] = {};                     // the scores the search adds up
    std::uint16_t codes[kCandidateCount] = {};              // 0 ends the list
    Box unionBox;
    std::int32_t selected = 0;
    bool endsLine = false;
};

// Where a new score enters a best-first list of kept scores: the first free slot (negative index)
// or the first lower score, so that equal scores keep their order; the list size when it does not
// enter.
int BestEntryInsertPosition(std::span<const double> scores, std::span<const int> indexes, double score);

// It reads and annotates the lattice it is given and knows neither the ink nor the lattice
// manager that built it.
class Recognizer {
public:
    // Loads the pair model from the resource directory; Failed() when it did not load.
    Recognizer();
    // Works with the given pair model; failed when it is not loaded.
    explicit Recognizer(BinaryFeatureModel pairModel);
    virtual ~Recognizer() = default;

    bool Failed() const { return failed_; }

    void SetWeightsA(const SearchWeights& weights) { weightsA_ = weights; }  // ink without writing boxes
    void SetWeightsB(const SearchWeights& weights) { weightsB_ = weights; }  // ink with writing boxes
    const SearchWeights& Weights() const { return weights_; }

    // Runs on the lattice; none (no ink) gives an empty path.
    void Search(SegmentationLattice* lattice);
    // The lattice the path nodes point into is gone; the path's copies stay.
    void ForgetLatticeNodes() { bestPathNodes_.clear(); }
    // The Shift-JIS text of the best path: two bytes per character (the full-width space for a
    // candidate without a code), CR LF after a line's last character. Null when failed. The
    // buffer is the search's and is replaced by the next call.
    const char* ResultText();
    const PathCharacter* BestPath() const { return failed_ || bestPath_.empty() ? nullptr : bestPath_.data(); }
    int BestPathLength() const { return failed_ ? 0 : static_cast<int>(bestPath_.size()); }
    double BestFinalScore() const { return bestFinalScore_; }
    // The lattice's own nodes on the best path, in reading order; valid until the lattice is
    // rebuilt or cleared.
    const std::vector<LatticeNode*>& BestPathNodes() const { return bestPathNodes_; }

    ContextDictionary* AttachedDictionary() const { return attachedDictionary_; }
    void AttachDictionary(ContextDictionary* dictionary) { attachedDictionary_ = dictionary; }
    ContextDictionary* OwnDictionary() { return &ownDictionary_; }
    const BinaryFeatureModel& PairModel() const { return pairModel_; }

    void RestrictDictionary(const char* sjisText);
    // Writes the attached dictionary to directory + "ja_JP_w_context.res" (directory ends in '/').
    void WriteContextDictionary(const std::string& directory);
    // Replaces the own dictionary by the image MakeResourcePath(fileName) + ".mmf" and attaches it.
    void LoadContextDictionary(const char* fileName);

private:
    void ScoreSet(LatticeSet& set, bool withContext);
    // Extends the kept entries of the node's valid predecessors by each of its candidates and
    // keeps the node's best 20 entries. Without the context term when withContext is false.
    void ScoreNode(LatticeNode& node, bool withContext);
    // The context lookups of the characters before each kept entry of the node's valid
    // predecessors, in the order ExtendCandidate visits those entries, into prefixScratch_; and
    // the dictionary's first index of each of the node's candidates, into firsts.
    void PrepareContextLookups(const LatticeNode& node, int candidates, int firsts[]);
    // One entry of the candidate's cell per predecessor candidate with kept entries: the best of
    // those entries extended by the candidate. The terms' weights are those of the node.
    void ExtendCandidate(LatticeNode& node, int candidate, double contextWeight, double geometryWeight,
                         bool withContext, int first, int entryCount);
    // The kept entry of `from` that the candidate `code` extends best, the first one on ties, and
    // its score with the context term; `prefix` moves on past the entry's context lookups.
    struct Extension {
        int entry;
        double score;
    };
    Extension BestExtension(const SearchCell& from, std::uint16_t code, double contextWeight, bool withContext,
                            int first, const ContextDictionary::Prefix*& prefix) const;
    static void KeepOnlyKeptEntries(SearchCell& cell);
    void TraceBack(const LatticeNode& endNode);

protected:
    std::vector<PathCharacter> bestPath_;
    double bestFinalScore_ = 0.0;

private:
    std::vector<LatticeNode*> bestPathNodes_;
    std::vector<ContextDictionary::Prefix> prefixScratch_;  // ScoreNode's, kept to spare allocations
    std::string resultText_;
    ContextDictionary ownDictionary_;
    ContextDictionary* attachedDictionary_ = &ownDictionary_;
    BinaryFeatureModel pairModel_;
    bool failed_ = true;
    SearchWeights weights_ = {.contextIntercept = 0.2,
                              .contextSlope = 0.2,
                              .geometryIntercept = 0.1,
                              .geometrySlope = 0.1,
                              .characterBias = 0.0};
    SearchWeights weightsA_{};
    SearchWeights weightsB_{};
};

}  // namespace velmora
