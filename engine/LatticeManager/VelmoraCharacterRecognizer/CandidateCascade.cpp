/*
 * Takes one pattern through both recognizers and returns a merged list with both score columns
 * filled in. The online preselection limits the classes the offline recognizer works on; its two
 * stages then give separate lists, the first rescored offline, the second matched online. The
 * offline recognizer carries its class set and the primary stage's vector from call to call, so
 * the order of the calls matters.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/CandidateCascade.h"

#include <array>
#include <span>

#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/MRFOnlineRecognizer.h"

namespace velmora {

MergedCandidates RunCandidateCascade(MRFOnlineRecognizer& online, MQDFOfflineRecognizer& offline,
                                     const CharacterPattern& pattern, const OnlineClassMap& admitted,
                                     std::vector<std::int16_t>& prefilterWork) {
    // Normalisation and feature extraction change a pattern in place: each consumer takes its own.
    CharacterPattern primary = pattern;
    // Shared by all three online calls, so what the preselection changes in it is still there for
    // the matching and the scoring.
    CharacterPattern onlineCopy = pattern;
    CharacterPattern secondary = pattern;

    const int prefiltered = online.PrefilterClasses(onlineCopy, prefilterWork, admitted);
    offline.SetCandidateClasses(prefilterWork.data(), prefiltered);

    std::array<int, kCascadeFineCount> listA{};
    std::array<int, kCascadeFineCount> listB{};
    const int countA = offline.ClassifyPrimary(primary, listA.data(), kCascadeCoarseCount, kCascadeFineCount);
    const int countB = offline.ClassifySecondary(secondary, listB.data(), kCascadeCoarseCount, kCascadeFineCount);

    // The fine rescoring and the later offline scores read the primary stage's compressed
    // vector, which the secondary stage leaves alone.
    std::array<int, kCascadeFineCount> offlineScores{};
    const int countO = offline.RescoreFine(listA.data(), offlineScores.data(), countA, kCascadeRescoredCount);
    std::array<int, kCascadeFineCount> onlineScores{};
    // Both spans stop at countB: the arrays are zero-filled, and an unused slot would otherwise
    // pass for class 0.
    const int countM = online.MatchClasses(onlineCopy, std::span<int>(listB.data(), countB),
                                           std::span<int>(onlineScores.data(), countB), kCascadeMatchedCount);

    MergedCandidates merged = MergeCandidateLists(
        std::span<const int>(listA.data(), countO), std::span<const int>(offlineScores.data(), countO),
        std::span<const int>(listB.data(), countM), std::span<const int>(onlineScores.data(), countM));
    const std::size_t offlineCount = static_cast<std::size_t>(merged.offlineCount);
    // Covers the whole offline part, including entries that already took an online score in the
    // merge.
    online.ScoreClasses(onlineCopy, std::span<const int>(merged.classes.data(), offlineCount),
                        std::span<int>(merged.onlineScores.data(), offlineCount));
    const int appended = merged.Size() - merged.offlineCount;
    // If 35 offline and 30 online entries share 20 classes, the merge holds 45 and the last 10
    // need an offline score.
    if (appended > 0)
        offline.ScoreClasses(merged.classes.data() + offlineCount, merged.offlineScores.data() + offlineCount,
                             appended);
    return merged;
}

}  // namespace velmora
