/*
 * Compresses the templates' individual estimates into the fixed-size tables that all classes
 * share, and turns these into engine parameters. Quantize first lays out the output points, then
 * clusters positions and steps separately for non-kanji and kanji classes, and the transitions of
 * both together; each point ends up holding table indexes. Materialize then applies the score
 * scale and rounds the means. It leaves the quantized model untouched, so it can be called again
 * with another scale without new clustering.
 */
#include "ParameterQuantizer.h"

#include <algorithm>
#include <cmath>

#include "KMeans.h"

namespace velmora::onlinetraining {
namespace {

// Keeps the logarithm finite: a probability of 0 is taken as 0.001, about -6.9, where minus
// infinity would spoil the cluster means.
constexpr double kProbabilityFloor = 1e-3;
// What an unused entry holds: a centred mean and a spread wider than the frame's quarter.
constexpr double kNeutralDeviation = 60.0;
constexpr Vec2 kNeutralPosition{150, 150};
constexpr int kIterations = 25;

// Leads from a clustered vector back to its point. The same three indexes address the input
// templates and the model's output points.
struct PointRef {
    std::size_t classIndex, templateIndex, pointIndex;
};

// Each table has its own number: 0 and 1 for non-kanji positions and steps, 2 for the transitions,
// 3 and 4 for the kanji. Changing a number changes the trained tables.
std::uint64_t StreamSeed(std::uint64_t seed, std::uint64_t table) {
    // SplitMix64 step: well-spread seeds for the separate tables.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (table + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Clusters the vectors into at most `entries` centres; unused entries get `neutral`.
std::vector<Vec2> ClusterVectors(const std::vector<double>& values, std::size_t entries, std::uint64_t seed,
                                 int threads, Vec2 neutral, std::vector<int>& assignment, int& used) {
    const Clustering clustering = ClusterPoints(values, 2, static_cast<int>(entries), seed, kIterations, threads);
    // The table keeps its full size however few centres were found, because Materialize reads
    // every entry.
    std::vector<Vec2> means(entries, neutral);
    used = clustering.CentreCount();
    for (int c = 0; c < used; ++c) means[c] = {clustering.Centre(c)[0], clustering.Centre(c)[1]};
    assignment = clustering.assignment;
    return means;
}

// Fills one set's tables and the indexes of the points that belong to it. It clusters positions
// and steps, then pools the observations of all points sharing an entry to get that entry's
// spread. The output points must already have their sizes.
void QuantizeSet(std::span<const ClassModel> classes, bool kanji, const SpreadPriors& priors, std::uint64_t seed,
                 int threads, QuantizedSet& set, QuantizedModel& model) {
    // A default parameter object, made just to read the table sizes from it.
    const OnlineParameters sizes;
    const OnlineParameterSet& tables = sizes.SetFor(kanji);

    std::vector<PointRef> refs;
    std::vector<double> positions;
    for (std::size_t c = 0; c < classes.size(); ++c) {
        if (IsKanjiCode(classes[c].code) != kanji) continue;
        for (std::size_t t = 0; t < classes[c].templates.size(); ++t) {
            const auto& points = classes[c].templates[t].points;
            // Starts at 1: a template's first point gets no position or step entry here and takes
            // part in the transitions alone.
            for (std::size_t p = 1; p < points.size(); ++p) {
                refs.push_back({c, t, p});
                positions.push_back(points[p].position.x);
                positions.push_back(points[p].position.y);
            }
        }
    }
    // The assignment follows the order in which vectors were pushed, so positionOf[r] belongs to
    // refs[r], and likewise stepOf[s] to stepRefs[s].
    std::vector<int> positionOf;
    set.positionMeans = ClusterVectors(positions, tables.positionMeans.size(), StreamSeed(seed, kanji ? 3 : 0), threads,
                                       kNeutralPosition, positionOf, set.positionsUsed);

    std::vector<double> steps;
    std::vector<std::pair<std::size_t, int>> stepRefs;  // (ref, step kind) of each clustered step
    for (std::size_t r = 0; r < refs.size(); ++r) {
        const auto& point = classes[refs[r].classIndex].templates[refs[r].templateIndex].points[refs[r].pointIndex];
        for (int k = 0; k < kStepKinds; ++k) {
            // Step kinds that are not scored stay out of the clustering, where their values would
            // pull the centres, and their output indexes keep the defaults.
            if (!point.stepScored[k]) continue;
            stepRefs.push_back({r, k});
            steps.push_back(point.step[k].x);
            steps.push_back(point.step[k].y);
        }
    }
    std::vector<int> stepOf;
    set.stepMeans = ClusterVectors(steps, tables.pairMeans.size(), StreamSeed(seed, kanji ? 4 : 1), threads, Vec2{},
                                   stepOf, set.stepsUsed);

    // Spreads: every point's observations about the mean of the entry that serves it.
    std::vector<Moments2> positionSeen(set.positionMeans.size());
    std::vector<Moments2> stepSeen(set.stepMeans.size());
    for (std::size_t r = 0; r < refs.size(); ++r) {
        const auto& point = classes[refs[r].classIndex].templates[refs[r].templateIndex].points[refs[r].pointIndex];
        TemplatePoint& out = model.points[refs[r].classIndex][refs[r].templateIndex][refs[r].pointIndex];
        // Mean and form share one index because the spread of entry e is taken about mean e.
        out.positionMean = out.positionForm = static_cast<std::uint16_t>(positionOf[r]);
        positionSeen[positionOf[r]] += point.positionSeen;
    }
    for (std::size_t s = 0; s < stepRefs.size(); ++s) {
        const auto [r, k] = stepRefs[s];
        const auto& point = classes[refs[r].classIndex].templates[refs[r].templateIndex].points[refs[r].pointIndex];
        TemplatePoint& out = model.points[refs[r].classIndex][refs[r].templateIndex][refs[r].pointIndex];
        out.pairMean[k] = out.pairForm[k] = static_cast<std::uint16_t>(stepOf[s]);
        stepSeen[stepOf[s]] += point.stepSeen[k];
    }
    set.positionSpreads.resize(set.positionMeans.size());
    for (std::size_t e = 0; e < set.positionMeans.size(); ++e) {
        // Entries past the used ones have no observations. They get a round spread with variance
        // 60 x 60 = 3600 and no covariance.
        set.positionSpreads[e] =
            static_cast<int>(e) < set.positionsUsed
                ? SpreadAbout(positionSeen[e], set.positionMeans[e], priors.positionDeviation, priors.weight,
                              priors.minDeviation)
                : Covariance2{kNeutralDeviation * kNeutralDeviation, 0, kNeutralDeviation * kNeutralDeviation};
    }
    set.stepSpreads.resize(set.stepMeans.size());
    for (std::size_t e = 0; e < set.stepMeans.size(); ++e) {
        set.stepSpreads[e] =
            static_cast<int>(e) < set.stepsUsed
                ? SpreadAbout(stepSeen[e], set.stepMeans[e], priors.stepDeviation, priors.weight, priors.minDeviation)
                : Covariance2{kNeutralDeviation * kNeutralDeviation, 0, kNeutralDeviation * kNeutralDeviation};
    }
}

// Clusters the step probabilities as logarithms, for all classes and all points, first points
// included, into one table that both sets share.
void QuantizeTransitions(std::span<const ClassModel> classes, std::uint64_t seed, int threads, QuantizedModel& model) {
    std::vector<double> logs;
    for (const auto& c : classes)
        for (const auto& t : c.templates)
            for (const auto& point : t.points)
                for (double probability : point.stepProbability)
                    logs.push_back(std::log(std::max(probability, kProbabilityFloor)));
    const Clustering clustering =
        ClusterPoints(logs, kStepKinds, static_cast<int>(kTransitionRows), StreamSeed(seed, 2), kIterations, threads);
    model.transitionsUsed = clustering.CentreCount();
    const double uniform = std::log(1.0 / kStepKinds);
    // Rows that no cluster fills give the three step kinds equal chances, each ln(1/3), about
    // -1.1.
    model.transitionLogs.assign(kTransitionRows, {uniform, uniform, uniform});
    for (int r = 0; r < model.transitionsUsed; ++r)
        for (int k = 0; k < kStepKinds; ++k) model.transitionLogs[r][k] = clustering.Centre(r)[k];
    // The assignment is one flat list, so this walk must visit classes, templates and points in
    // the same order as the loop that collected the logarithms.
    std::size_t next = 0;
    for (std::size_t c = 0; c < classes.size(); ++c)
        for (std::size_t t = 0; t < classes[c].templates.size(); ++t)
            for (auto& point : model.points[c][t])
                point.transition = static_cast<std::uint16_t>(clustering.assignment[next++]);
}

// The table holds whole units; halves round away from zero, so 149.5 becomes 150 and -2.5 becomes
// -3.
MeanEntry Rounded(Vec2 v) {
    return {static_cast<std::int16_t>(std::lround(v.x)), static_cast<std::int16_t>(std::lround(v.y))};
}

}  // namespace

// Sizes the output like the input before anything else, since the steps after it write to points
// by index. The two set passes touch different classes and together cover them all.
QuantizedModel Quantize(std::span<const ClassModel> classes, const SpreadPriors& priors, std::uint64_t seed,
                        int threads) {
    QuantizedModel model;
    model.points.resize(classes.size());
    for (std::size_t c = 0; c < classes.size(); ++c) {
        model.points[c].resize(classes[c].templates.size());
        for (std::size_t t = 0; t < classes[c].templates.size(); ++t)
            model.points[c][t].resize(classes[c].templates[t].points.size());
    }
    QuantizeSet(classes, false, priors, seed, threads, model.sets[0], model);
    QuantizeSet(classes, true, priors, seed, threads, model.sets[1], model);
    QuantizeTransitions(classes, seed, threads, model);
    return model;
}

OnlineParameters Materialize(const QuantizedModel& model, const SpreadPriors& priors, double scale) {
    // The matcher floors every position and pair term at -20.7; at larger scales that would cut
    // off deviations of only two or three standard deviations. Raising every form by `headroom`
    // and lowering every transition by twice as much moves the floor out to kFloorDeviations at
    // the reference deviation, and changes nothing else in the ranking: an alignment of n records
    // has n - 1 position terms, n - 1 pair terms and n + 1 transitions, so every alignment of a
    // pattern moves by the same -4 x headroom, and its score stays positive.
    constexpr double kMatcherFloor = 20.7;
    constexpr double kFloorDeviations = 6.0;
    // At scale 1 the term is 18, below the floor, so the headroom is 0. At scale 2 it is 36 - 20.7
    // = 15.3, and each transition drops by 30.6.
    const double headroom = std::max(0.0, scale * 0.5 * kFloorDeviations * kFloorDeviations - kMatcherFloor);
    OnlineParameters parameters;
    for (bool kanji : {false, true}) {
        const QuantizedSet& set = model.sets[kanji ? 1 : 0];
        OnlineParameterSet& out = parameters.SetFor(kanji);
        for (std::size_t e = 0; e < out.positionMeans.size(); ++e) {
            out.positionMeans[e] = Rounded(set.positionMeans[e]);
            out.positionForms[e] = MakeForm(set.positionSpreads[e], scale, priors.referenceDeviation);
            out.positionForms[e].f3 += static_cast<float>(headroom);
        }
        for (std::size_t e = 0; e < out.pairMeans.size(); ++e) {
            out.pairMeans[e] = Rounded(set.stepMeans[e]);
            out.pairForms[e] = MakeForm(set.stepSpreads[e], scale, priors.referenceDeviation);
            out.pairForms[e].f3 += static_cast<float>(headroom);
        }
    }
    // Both sets use these rows, so the headroom has to be the same for both and may depend on the
    // scale but not on the set.
    for (std::size_t r = 0; r < kTransitionRows; ++r)
        for (int k = 0; k < kStepKinds; ++k)
            parameters.transitions[r].step[k] = static_cast<float>(scale * model.transitionLogs[r][k] - 2 * headroom);
    return parameters;
}

}  // namespace velmora::onlinetraining
