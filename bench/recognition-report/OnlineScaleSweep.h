#pragma once
// What another online score scale would make of the same candidates: the online classifier's
// scores grow in proportion to its model's score scale (an offset common to all classes of a
// pattern aside), so weighing them by a factor k shows, without retraining, which candidate the
// tracing check's node score and the one-character fusion would rank first at k times the scale.
// It judges candidates the current models proposed, so it guides the choice of the scale; the
// models retrained at the chosen scale give the figures.
#include <cstdint>
#include <vector>

namespace velmora::report {

struct ScoredCandidate {
    std::uint16_t code = 0;
    double online = 0;     // the online classifier's score (a distance)
    double offline = 0;    // the offline classifier's score (a distance)
    double structure = 0;  // the weighted structure scores of the check's node; 0 for the fusion
};

// The position of the best candidate when online scores weigh onlineWeight x factor, offline
// scores offlineWeight and structure scores structureFactor (higher is better; the first of
// equals); -1 for no candidates.
int BestCandidate(const std::vector<ScoredCandidate>& candidates, double onlineWeight, double offlineWeight,
                  double factor, double structureFactor = 1);

}  // namespace velmora::report
