#pragma once
// Recognition accuracy of an online model as the engine loads it: every labelled pattern goes
// through MRFOnlineRecognizer's preselection and matching, as the one-character recognizer runs
// them, and the rank of its own class among the kept classes is counted.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"

namespace velmora::onlinetraining {

struct LabelledPattern {
    std::uint16_t code = 0;  // Shift-JIS of the character written
    CharacterPattern pattern;
    int referenceSize = 0;  // the writing box's side, as the recognizer is given it
};

struct EvaluationResult {
    int patterns = 0;
    int top1 = 0;
    int top10 = 0;
    double seconds = 0;  // wall time of the recognition calls alone
    // Online score of the pattern's own class where it was kept, and of the best other class.
    std::vector<int> ownScores;
    std::vector<int> competitorScores;

    double Top1Rate() const { return patterns ? double(top1) / patterns : 0; }
    double Top10Rate() const { return patterns ? double(top10) / patterns : 0; }
    double PatternsPerSecond() const { return seconds > 0 ? patterns / seconds : 0; }
};

// Loads the model from directory (raises as the recognizer does when it cannot).
EvaluationResult EvaluateOnlineModel(const std::string& directory, std::span<const LabelledPattern> patterns);

}  // namespace velmora::onlinetraining
