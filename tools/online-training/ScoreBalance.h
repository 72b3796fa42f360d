#pragma once
// How the online scores balance with the offline ones under the one-character recognizer's fixed
// fusion (combined = -0.756668 x online - 0.374452 x offline): labelled patterns run through both
// classifiers as the recognizer runs them (online preselection, the two offline stages and fine
// rescoring, online matching of the second stage's classes, the merge, the missing scores of
// either side) and the fused ranking is judged, together with each side's scores and margins.
// This is how the online score scale is chosen.
#include <span>
#include <string>
#include <vector>

#include "OnlineModelEvaluation.h"

namespace velmora::onlinetraining {

inline constexpr double kOnlineFusionWeight = -0.756668;
inline constexpr double kOfflineFusionWeight = -0.374452;

struct ScoreBalanceResult {
    int patterns = 0;
    int fusedTop1 = 0, fusedTop10 = 0;
    int onlineTop1 = 0;   // first of the online matching alone
    int offlineTop1 = 0;  // first of the fine rescoring alone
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
