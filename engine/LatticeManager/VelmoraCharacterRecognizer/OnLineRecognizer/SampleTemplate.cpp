#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/SampleTemplate.h"

#include <algorithm>
#include <limits>
#include <map>

#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlinePatternPreparation.h"

namespace velmora {
namespace {

// How far a writer's repetitions of one character stray, in units of the 300-unit online frame:
// one sample says nothing about it, so an entry is chosen for how well it takes points this far
// off as well, not only the sample's own point.
constexpr double kPositionSpread = 10.0;
constexpr double kStepSpread = 12.0;

struct Offset {
    double x = 0;
    double y = 0;
};

// The expected log-likelihood under the form of a point that lies at `offset` from the entry's
// mean on average and strays by `spread` on each axis.
double ExpectedLogLikelihood(const GaussianForm& form, Offset offset, double spread) {
    return form.f1 * offset.y * offset.y + form.f0 * offset.x * offset.x + form.f2 * offset.x * offset.y + form.f3 +
           (form.f0 + form.f1) * spread * spread;
}

// The entry whose mean and form take the value best (the first of equals). Trained templates use
// the same entry for a mean and its form, so a sample template does too.
std::uint16_t BestEntry(const std::vector<MeanEntry>& means, const std::vector<GaussianForm>& forms, Offset value,
                        double spread) {
    std::size_t best = 0;
    double bestValue = -std::numeric_limits<double>::infinity();
    for (std::size_t e = 0; e < means.size() && e < forms.size(); ++e) {
        const double v = ExpectedLogLikelihood(forms[e], {value.x - means[e].x, value.y - means[e].y}, spread);
        if (v > bestValue) {
            bestValue = v;
            best = e;
        }
    }
    return static_cast<std::uint16_t>(best);
}

// The rows the model's templates of the same set use most: one for start points, one for the
// others (the lowest row among equals; row 0 for a model without such templates).
struct CommonRows {
    std::uint16_t start = 0;
    std::uint16_t inner = 0;
};

std::uint16_t MostUsed(const std::map<std::uint16_t, int>& counts) {
    std::uint16_t row = 0;
    int most = 0;
    for (const auto& [candidate, count] : counts) {
        if (count > most) {
            most = count;
            row = candidate;
        }
    }
    return row;
}

CommonRows MostUsedRows(std::span<const OnlineClass> classes, bool kanji) {
    std::map<std::uint16_t, int> start, inner;
    for (const OnlineClass& record : classes) {
        if (record.IsKanji() != kanji) continue;
        for (const OnlineTemplate& strokeTemplate : record.templates) {
            if (strokeTemplate.pointCount < 1 || strokeTemplate.decoded == nullptr) continue;
            ++start[strokeTemplate.decoded[0].transition];
            for (int p = 1; p < strokeTemplate.pointCount; ++p) ++inner[strokeTemplate.decoded[p].transition];
        }
    }
    return {MostUsed(start), MostUsed(inner)};
}

}  // namespace

std::vector<TemplatePoint> TemplateFromSample(std::span<const FeatureRecord> records, bool kanji,
                                              const OnlineParameters& parameters,
                                              std::span<const OnlineClass> modelClasses) {
    const int n = static_cast<int>(records.size());
    if (n < 2 || n + 1 > kMaxSampleTemplatePoints) return {};
    const OnlineParameterSet& set = parameters.SetFor(kanji);
    const CommonRows rows = MostUsedRows(modelClasses, kanji);

    std::vector<TemplatePoint> points(static_cast<std::size_t>(n) + 1);
    points[0].transition = rows.start;
    auto position = [&](int p) { return Offset{double(records[p - 1].x), double(records[p - 1].y)}; };
    for (int p = 1; p <= n; ++p) {
        TemplatePoint& point = points[p];
        const Offset here = position(p);
        point.positionMean = point.positionForm =
            BestEntry(set.positionMeans, set.positionForms, here, kPositionSpread);
        point.transition = rows.inner;
        // The steps lead to points p, p + 1 and p + 2: staying on a point means an extra record
        // half way to the next one. A step that leaves the template scores no pair and keeps entry 0.
        auto towards = [&](int target, double share) {
            if (target > n) return Offset{};
            const Offset there = position(target);
            return Offset{(there.x - here.x) * share, (there.y - here.y) * share};
        };
        const Offset steps[kStepKinds] = {towards(p + 1, 0.5), towards(p + 1, 1.0), towards(p + 2, 1.0)};
        const bool scored[kStepKinds] = {true, p + 1 <= n, p + 2 <= n};
        for (int k = 0; k < kStepKinds; ++k) {
            if (!scored[k]) continue;
            point.pairMean[k] = point.pairForm[k] = BestEntry(set.pairMeans, set.pairForms, steps[k], kStepSpread);
        }
    }
    return points;
}

std::vector<FeatureRecord> OnlineFeatureRecords(const CharacterPattern& pattern) {
    CharacterPattern copy = pattern;
    if (!PrepareOnlinePattern(copy)) return {};
    return std::move(copy.featureSequence);
}

}  // namespace velmora
