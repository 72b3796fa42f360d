/*
 * Ranks candidates by one weighted sum of their online, offline and structure scores, with factor
 * scaling the online part alone.
 */
#include "OnlineScaleSweep.h"

namespace velmora::report {

int BestCandidate(const std::vector<ScoredCandidate>& candidates, double onlineWeight, double offlineWeight,
                  double factor, double structureFactor) {
    int best = -1;
    double bestScore = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const ScoredCandidate& c = candidates[i];
        const double score = onlineWeight * factor * c.online + offlineWeight * c.offline + structureFactor * c.structure;
        // The index test lets the first candidate in even with a negative score: of -5 and -3,
        // position 1 wins.
        if (best < 0 || score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

}  // namespace velmora::report
