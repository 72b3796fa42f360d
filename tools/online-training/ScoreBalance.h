#pragma once
// How the online scores balance with the offline ones under the one-character recognizer's fixed
// fusion: labelled patterns run through the recognizer's own candidate cascade
// (RunCandidateCascade) and fused ranking (RankByCombinedScore), and the ranking is judged,
// together with each side's scores and margins. This is how the online score scale is chosen.
#include <span>
#include <string>
#include <vector>

#include "OnlineModelEvaluation.h"

namespace velmora::onlinetraining {

struct ScoreBalanceResult {
    int patterns = 0;
    int fusedTop1 = 0, fusedTop10 = 0;
    int onlineTop1 = 0;   // best online score among the merged candidates
    int offlineTop1 = 0;  // first of the fine rescoring
    // Where the pattern's class was among the merged candidates: its score on each side, and the
    // margin to the best other candidate on that side (positive when the own class is better).
    std::vector<int> onlineOwn, onlineMargin, offlineOwn, offlineMargin;

    double Rate(int count) const { return patterns ? double(count) / patterns : 0; }
};

// onlineDirectory holds the online model, offlineDirectory the offline one (it becomes the
// engine's resource directory); both must number the same classes alike. Raises
// std::runtime_error when a model does not load or the numberings differ.
ScoreBalanceResult MeasureScoreBalance(const std::string& onlineDirectory, const std::string& offlineDirectory,
                                       std::span<const LabelledPattern> patterns);

}  // namespace velmora::onlinetraining
