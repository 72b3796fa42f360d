#include "OfflineModelTrainer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "DictionaryQuantizer.h"
#include "DiscriminantProjection.h"
#include "ParallelFor.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"

namespace velmora::modelbuilder {

namespace {

CompressionMatrix ToCompressionMatrix(const ProjectionMatrix& m) {
    CompressionMatrix out;
    out.rows = m.rows;
    out.weights = m.values;
    return out;
}

// [first, last) sample range of every class in a table grouped by class.
std::vector<std::pair<int, int>> ClassRanges(const FeatureTable& table, int classCount) {
    std::vector<std::pair<int, int>> ranges(static_cast<std::size_t>(classCount), {0, 0});
    int s = 0;
    for (int c = 0; c < classCount; ++c) {
        const int first = s;
        while (s < table.Count() && table.labels[s] == c) ++s;
        ranges[c] = {first, s};
    }
    if (s != table.Count()) throw std::invalid_argument("samples are not grouped by class");
    return ranges;
}

std::vector<std::int16_t> Prefix(const FeatureTable& table, int first, int last, int width) {
    std::vector<std::int16_t> out;
    out.reserve(static_cast<std::size_t>(last - first) * width);
    for (int s = first; s < last; ++s) {
        const auto row = table.Row(s);
        out.insert(out.end(), row.begin(), row.begin() + width);
    }
    return out;
}

// Fine-stage top-1 of the held-out samples through the engine's own dictionary at the stored delta.
double HeldOutTop1(const MqdfTables& fine, const FeatureTable& heldOut, const OfflineTrainingSettings& settings,
                   ProgressBar& progress) {
    const int count = heldOut.Count();
    if (count == 0) return 0;
    const MQDFDictionary dictionary = MQDFDictionary::FromTables(fine, "fine");
    const int n = std::min(settings.deltaCandidates, fine.classCount);
    std::vector<std::int32_t> allClasses(static_cast<std::size_t>(fine.classCount) + 1);
    std::iota(allClasses.begin(), allClasses.end() - 1, 0);
    allClasses.back() = -1;

    progress.Start("held-out samples", count);
    struct Scratch {
        std::vector<std::int32_t> prototypes, distances;
    };
    std::vector<Scratch> scratch(static_cast<std::size_t>(tools::WorkerCount(count, settings.threads)),
                                 Scratch{std::vector<std::int32_t>(static_cast<std::size_t>(n)),
                                         std::vector<std::int32_t>(static_cast<std::size_t>(n))});
    std::atomic<int> correct{0};
    tools::ParallelFor(count, settings.threads, [&](std::size_t s, int worker) {
        std::vector<std::int32_t>& prototypes = scratch[worker].prototypes;
        std::vector<std::int32_t>& distances = scratch[worker].distances;
        const auto x = heldOut.Row(static_cast<int>(s));
        int found = n;
        dictionary.MatchClasses(allClasses.data(), x, prototypes.data(), distances.data(), found);
        dictionary.PrototypesToClasses(prototypes.data(), found);
        int best = -1;
        double bestDistance = 0;
        for (int i = 0; i < found; ++i) {
            const double distance = dictionary.ClassDistance(x, prototypes[i]);
            if (best < 0 || distance < bestDistance) {
                best = prototypes[i];
                bestDistance = distance;
            }
        }
        if (best >= 0 && best == heldOut.labels[s]) ++correct;
        progress.Advance();
    });
    progress.Finish();
    return static_cast<double>(correct) / count;
}

// The rows of a table that no font glyph gave.
FeatureTable WithoutFontRows(const FeatureTable& table, const std::vector<std::uint8_t>& fromFont) {
    if (fromFont.size() != static_cast<std::size_t>(table.Count()))
        throw std::invalid_argument("the font marks do not cover the table");
    FeatureTable out;
    out.dimension = table.dimension;
    for (int s = 0; s < table.Count(); ++s)
        if (fromFont[static_cast<std::size_t>(s)] == 0) out.Add(table.Row(s), table.labels[s]);
    return out;
}

}  // namespace

FeatureTable ProjectTable(const FeatureTable& features, const CompressionMatrix& matrix, int rows) {
    FeatureTable out;
    out.dimension = rows;
    out.labels = features.labels;
    out.values.resize(static_cast<std::size_t>(features.Count()) * rows);
    for (int s = 0; s < features.Count(); ++s) {
        Project(features.Row(s), matrix, std::span(out.values).subspan(static_cast<std::size_t>(s) * rows, rows));
    }
    return out;
}

TrainedOfflineModel TrainOfflineModel(const CollectedFeatures& training, const CollectedFeatures& heldOut,
                                      int classCount, const OfflineTrainingSettings& settings, ProgressBar& progress) {
    if (settings.coarseDimension > settings.fineDimension ||
        settings.secondaryCoarseDimension > settings.secondaryDimension || settings.secondaryDimension > 100 ||
        settings.fineDimension > kMaxDictionaryDimension) {
        throw std::invalid_argument("dictionary dimensions out of range");
    }
    if (!(settings.distanceScale > 0)) throw std::invalid_argument("the distance scale must be positive");
    TrainedOfflineModel trained;
    OfflineModel& model = trained.model;
    DiscriminantSettings lda;
    lda.threads = settings.threads;
    progress.Start("discriminant projections", 2);
    const bool apart = settings.projectionWithoutFonts && std::ranges::count(training.fromFont, 1) > 0;
    const auto project = [&](const FeatureTable& table) {
        if (!apart) return ToCompressionMatrix(TrainDiscriminantProjection(table, classCount, lda));
        return ToCompressionMatrix(TrainDiscriminantProjection(WithoutFontRows(table, training.fromFont), classCount, lda));
    };
    lda.rows = settings.fineDimension;
    model.first = project(training.primary);
    progress.Advance();
    lda.rows = settings.secondaryDimension;
    model.second = project(training.joined);
    progress.Finish();

    const FeatureTable primary = ProjectTable(training.primary, model.first, settings.fineDimension);
    const FeatureTable secondary = ProjectTable(training.joined, model.second, settings.secondaryDimension);
    const auto ranges = ClassRanges(primary, classCount);

    const int d = settings.fineDimension, k = settings.eigenvectors;
    std::vector<MqdfPrototype> fine(static_cast<std::size_t>(classCount));
    std::vector<std::vector<std::int16_t>> coarse(fine.size()), coarseC(fine.size()), coarseDC(fine.size());
    progress.Start("class prototypes", classCount);
    tools::ParallelFor(classCount, settings.threads, [&](std::size_t c, int) {
        const auto [first, last] = ranges[c];
        const int n = last - first;
        fine[c] = MakeMqdfPrototype(Prefix(primary, first, last, d), n, d, k);
        coarse[c] =
            MakeMqdfPrototype(Prefix(primary, first, last, settings.coarseDimension), n, settings.coarseDimension, 0)
                .mean;
        coarseC[c] = MakeMqdfPrototype(Prefix(secondary, first, last, settings.secondaryCoarseDimension), n,
                                       settings.secondaryCoarseDimension, 0)
                         .mean;
        coarseDC[c] = MakeMqdfPrototype(Prefix(secondary, first, last, settings.secondaryDimension), n,
                                        settings.secondaryDimension, 0)
                          .mean;
        progress.Advance();
    });
    progress.Finish();

    std::vector<std::int16_t> means, vectors;
    MqdfTables& t = model.fine;
    t.classCount = classCount;
    t.dimension = d;
    t.eigenvectors = k;
    // A variance that was not zero stays above zero: the engine ends a prototype's eigenvalues at
    // the first zero.
    const auto shrink = [&](std::int32_t variance) {
        if (variance == 0) return variance;
        return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(variance / settings.distanceScale)));
    };
    for (const auto& p : fine) {
        means.insert(means.end(), p.mean.begin(), p.mean.end());
        vectors.insert(vectors.end(), p.eigenvectors.begin(), p.eigenvectors.end());
        for (std::int32_t lambda : p.eigenvalues) t.base.eigenvalues.push_back(shrink(lambda));
        t.base.residuals.push_back(shrink(p.residual));
    }
    t.quantized = QuantizeMqdfBase(means, vectors, classCount, d, k);
    t.indexMap.resize(static_cast<std::size_t>(classCount));
    std::iota(t.indexMap.begin(), t.indexMap.end(), 0);

    const auto concatenate = [](const std::vector<std::vector<std::int16_t>>& parts) {
        std::vector<std::int16_t> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    model.coarse = MakeMeanLayoutTables(concatenate(coarse), classCount, settings.coarseDimension);
    model.coarseC = MakeMeanLayoutTables(concatenate(coarseC), classCount, settings.secondaryCoarseDimension);
    model.coarseDC = MakeMeanLayoutTables(concatenate(coarseDC), classCount, settings.secondaryDimension);

    // The rule's own delta, not one tuned on held-out samples: registering a character recomputes
    // delta by the rule, and a tuned value would then shift every class distance at the first
    // registration. On the standard set a tuned delta (1.19 times the rule) read 0.1 points more
    // in one-character recognition and 0.2 points fewer in boxed recognition through the lattice.
    trained.delta = CommonResidualVariance(model.fine);
    model.fine.storedDelta = trained.delta;
    trained.heldOutTop1 = HeldOutTop1(model.fine, ProjectTable(heldOut.primary, model.first, d), settings, progress);
    return trained;
}

}  // namespace velmora::modelbuilder
