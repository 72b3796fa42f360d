#include "TemplateModel.h"

#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlinePatternPreparation.h"

namespace velmora::onlinetraining {
namespace {

// Pseudo-counts of staying, advancing and skipping: most records advance one point.
constexpr std::array<double, kStepKinds> kStepPrior = {0.3, 2.0, 0.3};
// The start enters at point 1 or 2; staying is impossible there.
constexpr std::array<double, kStepKinds> kStartPrior = {0.01, 2.0, 0.3};
constexpr double kAnchorWeight = 1.0;

std::array<double, kStepKinds> Normalised(const std::array<double, kStepKinds>& counts) {
    const double total = counts[0] + counts[1] + counts[2];
    return {counts[0] / total, counts[1] / total, counts[2] / total};
}

Vec2 Shrunk(const Moments2& seen, Vec2 anchor) {
    return {(kAnchorWeight * anchor.x + seen.sx) / (kAnchorWeight + seen.count),
            (kAnchorWeight * anchor.y + seen.sy) / (kAnchorWeight + seen.count)};
}

}  // namespace

std::optional<PreparedPattern> PreparePattern(const CharacterPattern& pattern) {
    CharacterPattern copy = pattern;
    if (!PrepareOnlinePattern(copy)) return std::nullopt;
    PreparedPattern prepared;
    prepared.records = std::move(copy.featureSequence);
    for (const auto& stroke : copy.strokes) prepared.shape.push_back(static_cast<int>(stroke.featurePoints.size()));
    return prepared;
}

std::vector<Vec2> PositionsOf(std::span<const FeatureRecord> records) {
    std::vector<Vec2> positions;
    positions.reserve(records.size());
    for (const auto& record : records) positions.push_back({double(record.x), double(record.y)});
    return positions;
}

TemplateModel TemplateFromPositions(std::span<const Vec2> positions) {
    const int n = static_cast<int>(positions.size());
    TemplateModel model;
    model.points.resize(static_cast<std::size_t>(n) + 1);
    model.points[0].stepProbability = Normalised(kStartPrior);
    for (int p = 1; p <= n; ++p) {
        TemplatePointModel& point = model.points[p];
        const Vec2 here = positions[p - 1];
        point.anchor = point.position = here;
        point.stepProbability = Normalised(kStepPrior);
        // Point p sits on record p - 1; its steps lead to points p, p + 1 and p + 2, and a step
        // beyond the last point leaves the template, where no pair is scored.
        auto towards = [&](int target, double share) {
            if (target > n) return Vec2{};
            const Vec2 there = positions[target - 1];
            return Vec2{(there.x - here.x) * share, (there.y - here.y) * share};
        };
        // Staying on a point means an extra record on the way to the next one: half way on average.
        point.stepAnchor = {towards(p + 1, 0.5), towards(p + 1, 1.0), towards(p + 2, 1.0)};
        point.step = point.stepAnchor;
        point.stepScored = {true, p + 1 <= n, p + 2 <= n};
    }
    return model;
}

void ClearObservations(TemplateModel& model) {
    for (auto& point : model.points) {
        point.positionSeen = {};
        point.stepSeen = {};
        point.stepsTaken = {};
    }
}

void AddAlignment(TemplateModel& model, std::span<const FeatureRecord> records, std::span<const int> states) {
    const int n = static_cast<int>(records.size());
    const int lastPoint = static_cast<int>(model.points.size()) - 1;
    // Entering: state 0 is one step from the start, state 1 two.
    model.points[0].stepsTaken[states[0] + 1] += 1;
    for (int i = 0; i < n; ++i) {
        TemplatePointModel& point = model.points[states[i] + 1];
        point.positionSeen.Add(records[i].x, records[i].y);
        if (i == 0) continue;
        const int step = states[i] - states[i - 1];
        TemplatePointModel& from = model.points[states[i - 1] + 1];
        from.stepSeen[step].Add(records[i - 1].dx, records[i - 1].dy);
        from.stepsTaken[step] += 1;
    }
    // Leaving: one step from the last point, two from the one before.
    const int endPoint = states[n - 1] + 1;
    model.points[endPoint].stepsTaken[endPoint == lastPoint ? 1 : 2] += 1;
}

void Reestimate(TemplateModel& model) {
    for (std::size_t p = 0; p < model.points.size(); ++p) {
        TemplatePointModel& point = model.points[p];
        const auto& prior = p == 0 ? kStartPrior : kStepPrior;
        point.stepProbability = Normalised(
            {prior[0] + point.stepsTaken[0], prior[1] + point.stepsTaken[1], prior[2] + point.stepsTaken[2]});
        if (p == 0) continue;
        point.position = Shrunk(point.positionSeen, point.anchor);
        for (int k = 0; k < kStepKinds; ++k) point.step[k] = Shrunk(point.stepSeen[k], point.stepAnchor[k]);
    }
}

}  // namespace velmora::onlinetraining
