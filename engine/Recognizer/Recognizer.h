#pragma once
// The search object of an engine: it picks one path of character hypotheses through the lattice
// and one candidate per hypothesis, weighing the candidates' scores with the context dictionary
// and the pair geometry model, and keeps the best path and its Shift-JIS text.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Recognizer/BinaryFeatureModel.h"
#include "Recognizer/ContextDictionary.h"
#include "Recognizer/Ink/Box.h"
#include "Recognizer/Ink/InkSet.h"
#include "Recognizer/ResultRecords.h"

namespace velmora {

class LatticeManager;

constexpr int kSearchWeightCount = 5;
using SearchWeights = std::array<double, kSearchWeightCount>;

// What the contexts read of a hypothesis on the best path: the copy of its lattice node.
struct PathCharacter {
    std::int32_t firstStroke = 0;
    std::int32_t lastStroke = 0;
    std::uint8_t candidateBytes[2 * kCandidateCount] = {};  // Shift-JIS, high byte first
    double total[kCandidateCount] = {};                      // the scores the search adds up
    std::uint16_t codes[kCandidateCount] = {};               // 0 ends the list
    Box unionBox;
    std::int32_t selected = 0;
    bool endsLine = false;
};

class Recognizer {
public:
    // Loads the pair model from the resource directory; Failed() when it did not load.
    Recognizer(InkSetList* inkSets, LatticeManager* latticeManager);
    virtual ~Recognizer() = default;

    bool Failed() const { return failed_; }
    void SetInkSets(InkSetList* inkSets) { inkSets_ = inkSets; }

    void SetWeightsA(const SearchWeights& weights) { weightsA_ = weights; }  // ink without writing boxes
    void SetWeightsB(const SearchWeights& weights) { weightsB_ = weights; }  // ink with writing boxes
    const SearchWeights& Weights() const { return weights_; }

    // Runs on the lattice with that index; an index without a lattice (no ink) gives an empty path.
    void Search(int latticeIndex);
    // The Shift-JIS text of the best path: two bytes per character (the full-width space for a
    // candidate without a code), CR LF after a line's last character. Null when failed. The
    // buffer is the search's and is replaced by the next call.
    const char* ResultText();
    const PathCharacter* BestPath() const { return failed_ || bestPath_.empty() ? nullptr : bestPath_.data(); }
    int BestPathLength() const { return failed_ ? 0 : static_cast<int>(bestPath_.size()); }
    double BestFinalScore() const { return bestFinalScore_; }

    ContextDictionary* AttachedDictionary() const { return attachedDictionary_; }
    void AttachDictionary(ContextDictionary* dictionary) { attachedDictionary_ = dictionary; }
    ContextDictionary* OwnDictionary() { return &ownDictionary_; }
    const BinaryFeatureModel& PairModel() const { return pairModel_; }

    void RestrictDictionary(const char* sjisText);
    // Writes the attached dictionary to directory + "ja_JP_w_context.res" (directory ends in '/').
    void WriteContextDictionary(const std::string& directory);
    // Replaces the own dictionary by the image MakeResourcePath(fileName) + ".mmf" and attaches it.
    void LoadContextDictionary(const char* fileName);

protected:
    InkSetList* inkSets_;
    LatticeManager* latticeManager_;
    std::vector<PathCharacter> bestPath_;
    double bestFinalScore_ = 0.0;

private:
    std::string resultText_;
    ContextDictionary ownDictionary_;
    ContextDictionary* attachedDictionary_ = &ownDictionary_;
    BinaryFeatureModel pairModel_;
    bool failed_ = true;
    SearchWeights weights_ = {0.2, 0.2, 0.1, 0.1, 0.0};
    SearchWeights weightsA_{};
    SearchWeights weightsB_{};
};

}  // namespace velmora
