/*
 * Joins two candidate lists by class and then orders the result through a bounded tree; the
 * unknown scores left by the join have to be filled in between the two steps.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/CandidateFusion.h"

#include <algorithm>

namespace velmora {

MergedCandidates MergeCandidateLists(std::span<const int> offlineClasses, std::span<const int> offlineScores,
                                     std::span<const int> onlineClasses, std::span<const int> onlineScores) {
    MergedCandidates merged;
    // Unequal lengths are cut to the shorter one, which keeps the columns parallel.
    const std::size_t offlineCount = std::min(offlineClasses.size(), offlineScores.size());
    merged.classes.assign(offlineClasses.begin(), offlineClasses.begin() + offlineCount);
    merged.offlineScores.assign(offlineScores.begin(), offlineScores.begin() + offlineCount);
    merged.onlineScores.assign(offlineCount, kUnknownScore);
    merged.offlineCount = static_cast<int>(offlineCount);

    const std::size_t onlineCount = std::min(onlineClasses.size(), onlineScores.size());
    std::vector<bool> usedUp(onlineCount, false);
    for (std::size_t m = 0; m < onlineCount; ++m) {
        const auto end = merged.classes.begin() + merged.offlineCount;
        const auto match = std::find(merged.classes.begin(), end, onlineClasses[m]);
        if (match == end) continue;
        // If two online entries name this class, both count as used and the later score stays.
        merged.onlineScores[match - merged.classes.begin()] = onlineScores[m];
        usedUp[m] = true;
    }
    // Offline classes {5, 9} and online {9, 7} with scores {40, 60} end as classes {5, 9, 7} with
    // online scores {-1, 40, 60}.
    for (std::size_t m = 0; m < onlineCount; ++m) {
        if (usedUp[m]) continue;
        merged.classes.push_back(onlineClasses[m]);
        merged.onlineScores.push_back(onlineScores[m]);
        merged.offlineScores.push_back(kUnknownScore);
    }
    return merged;
}

std::vector<int> RankByCombinedScore(const MergedCandidates& merged, int capacity, CandidateTree& tree) {
    tree.Reset(std::min(merged.Size(), capacity));
    // The tree keeps the smallest keys, hence the minus sign: scores 100 and 200 combine to
    // -150.5572 and enter as 150.5572. A leftover -1 would count as a tiny distance and rank high.
    for (int i = 0; i < merged.Size(); ++i)
        tree.Offer(-CombineScores(merged.onlineScores[i], merged.offlineScores[i]), i);
    std::vector<int> ranked;
    for (const CandidateTree::Entry& entry : tree.InOrder()) ranked.push_back(entry.id);
    return ranked;
}

}  // namespace velmora
