#pragma once
// The fusion of the two classifiers' candidate lists: the offline list (best first, with offline
// scores) and the online list (best first, with online scores) are merged by class, each class
// gets the one combined score, and the merged entries are ranked by it.
#include <cstdint>
#include <span>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CandidateTree.h"

namespace velmora {

// One ranked candidate; a new or unused one has every field 0.
struct RecognizerCandidate {
    std::uint8_t codeHigh = 0;  // lead byte of the Shift-JIS code
    std::uint8_t codeLow = 0;   // trail byte
    double onlineScore = 0;     // a distance: smaller is better
    double offlineScore = 0;    // a distance: smaller is better
    double combinedScore = 0;   // larger is better
    std::int16_t code = 0;      // the whole code; 0 for an unused entry
};

// The weights were fitted to the two classifiers' distance scales; the result is larger for
// better candidates.
inline constexpr double kOnlineFusionWeight = -0.756668;
inline constexpr double kOfflineFusionWeight = -0.374452;

inline double CombineScores(int online, int offline) {
    return kOnlineFusionWeight * static_cast<double>(online) + kOfflineFusionWeight * static_cast<double>(offline);
}

constexpr int kUnknownScore = -1;

// Parallel columns, so that each classifier scores its missing column in one call.
struct MergedCandidates {
    std::vector<int> classes;
    std::vector<int> onlineScores;
    std::vector<int> offlineScores;
    // Entries [0, offlineCount) came from the offline list and may lack an online score;
    // the entries after them came from the online list alone and lack an offline score.
    int offlineCount = 0;

    int Size() const { return static_cast<int>(classes.size()); }
};

// Starts from the offline list with unknown online scores. Each online entry, in order, gives its
// score to the first offline entry of its class; the online entries that found none are appended
// in order with an unknown offline score.
MergedCandidates MergeCandidateLists(std::span<const int> offlineClasses, std::span<const int> offlineScores,
                                     std::span<const int> onlineClasses, std::span<const int> onlineScores);

// The positions of the best min(merged, capacity) entries by combined score, best first. Equal
// scores keep the merged order, and an entry equal to the last one kept does not displace it.
std::vector<int> RankByCombinedScore(const MergedCandidates& merged, int capacity, CandidateTree& tree);

}  // namespace velmora
