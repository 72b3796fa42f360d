#pragma once
// The one-character recognizer's candidate pipeline on one pattern: the online preselection of
// admitted classes, the offline classifier's two stages over them and the fine rescoring of the
// first, online matching of the second stage's classes, the merge of both lists and the scores
// either side still lacks. What the recognizer ranks and what the model tools measure is this
// one cascade.
#include <cstdint>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CandidateFusion.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineClassMap.h"

namespace velmora {

class MRFOnlineRecognizer;
class MQDFOfflineRecognizer;

// The cascade's list sizes: the offline classifications keep 70 classes out of a coarse 200,
// 35 of the first are rescored, 30 of the second are matched online.
inline constexpr int kCascadeCoarseCount = 200;
inline constexpr int kCascadeFineCount = 70;
inline constexpr int kCascadeRescoredCount = 35;
inline constexpr int kCascadeMatchedCount = 30;

// Every merged entry leaves with both scores. The two recognizers must number their classes
// alike; the offline one's reference size is the caller's to set beforehand. prefilterWork is a
// reusable work list.
MergedCandidates RunCandidateCascade(MRFOnlineRecognizer& online, MQDFOfflineRecognizer& offline,
                                     const CharacterPattern& pattern, const OnlineClassMap& admitted,
                                     std::vector<std::int16_t>& prefilterWork);

}  // namespace velmora
