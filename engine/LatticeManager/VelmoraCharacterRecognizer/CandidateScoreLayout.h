#pragma once
// Where a candidate list's scores lie in the one array that GetCandidates fills for N candidates
// (3N + 1 values): the N combined scores, the first combined score again, the N online scores,
// then the N offline scores.
namespace velmora {

struct CandidateScoreLayout {
    int candidates;

    constexpr int Size() const { return 3 * candidates + 1; }
    constexpr int Combined(int j) const { return j; }
    constexpr int Best() const { return candidates; }
    constexpr int Online(int j) const { return candidates + 1 + j; }
    constexpr int Offline(int j) const { return 2 * candidates + 1 + j; }
};

}  // namespace velmora
