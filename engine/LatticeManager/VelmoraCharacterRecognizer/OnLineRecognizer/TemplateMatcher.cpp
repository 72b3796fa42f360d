#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/TemplateMatcher.h"

#include <algorithm>

namespace velmora {
namespace {

// Differences are taken in int16, as the model was trained.
std::int16_t Difference(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a - b); }

}  // namespace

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
    points_.resize(static_cast<std::size_t>(m));
    for (int p = 0; p < m; ++p) points_[p] = ReadTemplatePoint(strokeTemplate, kanji, p);
    auto point = [&](int p) -> const TemplatePoint& { return points_[p]; };
    auto transition = [&](const TemplatePoint& p, int step) {
        return weights.transition * parameters.transitions[p.transition].step[step];
    };
    const OnlineParameterSet& set = parameters.SetFor(kanji);

    cells_.assign(static_cast<std::size_t>(m - 1), kUnmatchedScore);
    reached_.assign(static_cast<std::size_t>(m - 1), 0);
    origins_.assign(static_cast<std::size_t>(m - 1), 0);
    if (states) beams_.clear();

    // The first record starts the alignment at point 1 or 2; its position term is not scored.
    const TemplatePoint& start = point(0);
    Beam beam;
    beam.cells[0] = {0, transition(start, 1)};
    beam.cells[1] = {1, transition(start, 2)};
    beam.size = 2;
    if (states) beams_.push_back(beam);

    for (int i = 1; i < n; ++i) {
        const int first = firstState(i);
        const int last = lastState(i);
        std::fill(cells_.begin() + first, cells_.begin() + last + 1, kUnmatchedScore);
        std::fill(reached_.begin() + first, reached_.begin() + last + 1, 0);

        const FeatureRecord& previous = records[i - 1];
        for (int b = 0; b < beam.size; ++b) {
            const BeamCell from = beam.cells[b];
            const TemplatePoint& fromPoint = point(from.state + 1);
            for (int step = 0; step < kStepKinds; ++step) {
                const int s = from.state + step;
                if (s > last) break;
                if (s < first) continue;
                reached_[s] = 1;
                const MeanEntry& mean = set.pairMeans[fromPoint.pairMean[step]];
                const float pair = set.pairForms[fromPoint.pairForm[step]].LogLikelihood(
                    Difference(previous.dx, mean.x), Difference(previous.dy, mean.y));
                const float value = from.score + transition(fromPoint, step) + weights.pair * pair;
                if (value > cells_[s]) {
                    cells_[s] = value;
                    origins_[s] = static_cast<std::uint8_t>(b);
                }
            }
        }

        const FeatureRecord& record = records[i];
        Beam next;
        next.size = std::min(2, last - first + 1);
        for (int s = first; s <= last; ++s) {
            if (!reached_[s]) continue;
            const TemplatePoint& at = point(s + 1);
            const MeanEntry& mean = set.positionMeans[at.positionMean];
            cells_[s] += weights.position * set.positionForms[at.positionForm].LogLikelihood(
                                                Difference(record.x, mean.x), Difference(record.y, mean.y));
            for (int place = 0; place < next.size; ++place) {
                if (next.cells[place].score < cells_[s]) {
                    std::copy_backward(next.cells.begin() + place, next.cells.begin() + next.size - 1,
                                       next.cells.begin() + next.size);
                    next.cells[place] = {s, cells_[s], origins_[s]};
                    break;
                }
            }
        }
        if (next.cells[0].score <= pruningThreshold) return next.cells[0].score;
        while (next.size > 0 && next.cells[next.size - 1].score == kUnmatchedScore) --next.size;
        beam = next;
        if (states) beams_.push_back(beam);
    }

    // Leaving the template: from its last point by one step, or from the one before by two.
    const int first = firstState(n - 1);
    const int last = lastState(n - 1);
    cells_[first] += transition(point(first + 1), 2);
    cells_[last] += transition(point(last + 1), 1);
    const int end = cells_[last] >= cells_[first] ? last : first;
    if (states) {
        // Back through the beams: each record's cell names the previous record's beam place.
        states->assign(static_cast<std::size_t>(n), end);
        int place = origins_[end];
        for (int i = n - 2; i >= 0; --i) {
            const BeamCell& cell = beams_[static_cast<std::size_t>(i)].cells[place];
            (*states)[i] = cell.state;
            place = cell.origin;
        }
    }
    return cells_[end];
}

}  // namespace velmora
