#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/TemplateMatcher.h"

#include <algorithm>

namespace velmora {
namespace {

// Differences are taken in int16, as the model was trained.
std::int16_t Difference(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a - b); }

}  // namespace

// The states that record i reached, in state order: those from the lower beam cell, then those
// from the higher one that the first run did not cover.
std::span<const int> TemplateMatcher::ReachedInOrder(const Beam& beam, int first, int last, int record,
                                                     const int* reachedAt, std::array<int, kMostReachedStates>& order) {
    if (beam.size == 0) return {};
    int low = beam.cells[0].state;
    int high = beam.size > 1 ? beam.cells[1].state : low;
    if (low > high) std::swap(low, high);
    std::size_t count = 0;
    for (int s = std::max(low, first); s <= std::min(low + kStepKinds - 1, last); ++s)
        if (reachedAt[s] == record) order[count++] = s;
    for (int s = std::max({high, low + kStepKinds, first}); s <= std::min(high + kStepKinds - 1, last); ++s)
        if (reachedAt[s] == record) order[count++] = s;
    return {order.data(), count};
}

float TemplateMatcher::Match(std::span<const FeatureRecord> records, const OnlineTemplate& strokeTemplate,
                             bool kanji, const OnlineParameters& parameters, const MatchWeights& weights,
                             double pruningThreshold) {
    return Run(records, strokeTemplate, kanji, parameters, weights, pruningThreshold, nullptr);
}

float TemplateMatcher::Align(std::span<const FeatureRecord> records, const OnlineTemplate& strokeTemplate,
                             bool kanji, const OnlineParameters& parameters, const MatchWeights& weights,
                             std::vector<int>& states) {
    return Run(records, strokeTemplate, kanji, parameters, weights, kUnmatchedScore, &states);
}

float TemplateMatcher::Run(std::span<const FeatureRecord> records, const OnlineTemplate& strokeTemplate,
                           bool kanji, const OnlineParameters& parameters, const MatchWeights& weights,
                           double pruningThreshold, std::vector<int>* states) {
    if (states) states->clear();
    const int n = static_cast<int>(records.size());
    const int m = strokeTemplate.pointCount;
    // Each record advances at most two points, so a template needs half its steps in records.
    const int half = static_cast<int>((m - 1) * 0.5);
    if (n < 2 || m < 3 || n < half) return kUnmatchedScore;

    // State s aligns a record with template point s + 1; point 0 is the start before the first record.
    const int lastStateOfTemplate = m - 2;
    auto firstState = [&](int j) { return j >= n - half ? std::max(0, m - 3 - 2 * (n - 1 - j)) : 0; };
    auto lastState = [&](int j) { return j < half ? std::min(lastStateOfTemplate, 2 * j + 1) : lastStateOfTemplate; };
    const TemplatePoint* const points = strokeTemplate.decoded;
    const TransitionRow* const rows = parameters.transitions.data();
    const OnlineParameterSet& set = parameters.SetFor(kanji);
    const MeanEntry* const pairMeans = set.pairMeans.data();
    const GaussianForm* const pairForms = set.pairForms.data();
    const MeanEntry* const positionMeans = set.positionMeans.data();
    const GaussianForm* const positionForms = set.positionForms.data();
    const float transitionWeight = weights.transition;
    const float pairWeight = weights.pair;
    const float positionWeight = weights.position;

    // A record reaches at most six states (three from each of its two beam cells), so only those
    // cells are touched: a cell holds a value of record i only while reachedAt[s] == i, and is
    // reset to kUnmatchedScore when record i first reaches it.
    const auto stateCount = static_cast<std::size_t>(m - 1);
    if (cells_.size() < stateCount) {
        cells_.resize(stateCount);
        reachedAt_.resize(stateCount);
        origins_.resize(stateCount);
    }
    std::fill_n(reachedAt_.begin(), stateCount, -1);
    std::fill_n(origins_.begin(), stateCount, std::uint8_t{0});
    float* const cells = cells_.data();
    int* const reachedAt = reachedAt_.data();
    std::uint8_t* const origins = origins_.data();
    auto reach = [&](int s, int record) {
        if (reachedAt[s] == record) return;
        reachedAt[s] = record;
        cells[s] = kUnmatchedScore;
    };
    if (states) beams_.clear();
    std::array<int, kMostReachedStates> order{};

    // The first record starts the alignment at point 1 or 2; its position term is not scored.
    const TransitionRow& start = rows[points[0].transition];
    Beam beam;
    beam.cells[0] = {0, transitionWeight * start.step[1]};
    beam.cells[1] = {1, transitionWeight * start.step[2]};
    beam.size = 2;
    if (states) beams_.push_back(beam);

    for (int i = 1; i < n; ++i) {
        const int first = firstState(i);
        const int last = lastState(i);

        const FeatureRecord& previous = records[i - 1];
        for (int b = 0; b < beam.size; ++b) {
            const BeamCell from = beam.cells[b];
            const TemplatePoint& fromPoint = points[from.state + 1];
            const TransitionRow& row = rows[fromPoint.transition];
            const int top = std::min(from.state + kStepKinds - 1, last);
            for (int s = std::max(from.state, first); s <= top; ++s) {
                const int step = s - from.state;
                reach(s, i);
                const MeanEntry& mean = pairMeans[fromPoint.pairMean[step]];
                const float pair = pairForms[fromPoint.pairForm[step]].LogLikelihood(Difference(previous.dx, mean.x),
                                                                                      Difference(previous.dy, mean.y));
                const float value = from.score + transitionWeight * row.step[step] + pairWeight * pair;
                if (value > cells[s]) {
                    cells[s] = value;
                    origins[s] = static_cast<std::uint8_t>(b);
                }
            }
        }

        // The reached states, in state order, take their position term and compete for the beam:
        // a cell enters ahead of the first lower score, so a tie keeps the earlier cell ahead.
        const FeatureRecord& record = records[i];
        Beam next;
        next.size = std::min(2, last - first + 1);
        for (const int s : ReachedInOrder(beam, first, last, i, reachedAt, order)) {
            const TemplatePoint& at = points[s + 1];
            const MeanEntry& mean = positionMeans[at.positionMean];
            cells[s] += positionWeight * positionForms[at.positionForm].LogLikelihood(Difference(record.x, mean.x),
                                                                                      Difference(record.y, mean.y));
            const BeamCell cell{s, cells[s], origins[s]};
            if (next.cells[0].score < cell.score) {
                if (next.size == 2) next.cells[1] = next.cells[0];
                next.cells[0] = cell;
            } else if (next.size == 2 && next.cells[1].score < cell.score) {
                next.cells[1] = cell;
            }
        }
        if (next.cells[0].score <= pruningThreshold) return next.cells[0].score;
        while (next.size > 0 && next.cells[next.size - 1].score == kUnmatchedScore) --next.size;
        beam = next;
        if (states) beams_.push_back(beam);
    }

    // Leaving the template: from its last point by one step, or from the one before by two. A
    // state that the last record did not reach leaves from kUnmatchedScore.
    const int first = firstState(n - 1);
    const int last = lastState(n - 1);
    reach(first, n - 1);
    reach(last, n - 1);
    cells[first] += transitionWeight * rows[points[first + 1].transition].step[2];
    cells[last] += transitionWeight * rows[points[last + 1].transition].step[1];
    const int end = cells[last] >= cells[first] ? last : first;
    if (states) {
        // Back through the beams: each record's cell names the previous record's beam place.
        states->assign(static_cast<std::size_t>(n), end);
        int place = origins[end];
        for (int i = n - 2; i >= 0; --i) {
            const BeamCell& cell = beams_[static_cast<std::size_t>(i)].cells[place];
            (*states)[i] = cell.state;
            place = cell.origin;
        }
    }
    return cells[end];
}

}  // namespace velmora
