#pragma once
// The hypothesis lists of the text-line search: one short list per cut position, sorted by
// ascending cost.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace velmora {

// A path from position 0, kept by its last run. The path features are sums and minima over its
// runs, accumulated from the first run on: extending a path adds one run to them, which gives
// the same floats as recomputing them over the whole path.
struct LineHypothesis {
    float cost = 0;
    int lastLength = 0;   // length of the last run; 0 for the start
    int predecessor = 0;  // place in the list at the start position of the last run
    int runCount = 0;
    float sums[3] = {0, 0, 0};    // RS_ERR, LN_NUM, COM_AREA
    float minima[3] = {0, 0, 0};  // LN_HEI, INN_DIST, OFF_LEN
};

// Places an offered hypothesis in a list sorted by ascending cost: after every hypothesis of
// smaller cost; an equal cost already present keeps its place and the offer is discarded.
inline void OfferLineHypothesis(std::vector<LineHypothesis>& list, const LineHypothesis& h, std::size_t capacity) {
    const auto at = std::lower_bound(list.begin(), list.end(), h.cost,
                                     [](const LineHypothesis& a, float cost) { return a.cost < cost; });
    if (at == list.end()) {
        if (list.size() < capacity) list.push_back(h);
        return;
    }
    if (at->cost == h.cost) return;
    list.insert(at, h);
    if (list.size() > capacity) list.pop_back();
}

}  // namespace velmora
