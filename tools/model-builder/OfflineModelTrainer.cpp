#include "OfflineModelTrainer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <thread>

#include "DictionaryQuantizer.h"
#include "DiscriminantProjection.h"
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

template <typename Work>
void ForEachClass(int classCount, int threads, ProgressBar& progress, Work work) {
    std::atomic<int> next{0};
    const auto run = [&] {
        for (int c = next++; c < classCount; c = next++) {
            work(c);
            progress.Advance();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(run);
    run();
    for (auto& t : pool) t.join();
}

// Delta by the dictionaries' rule: mean residual variance x (1 - 0.01 k) / D, 0 becoming 0.05.
double RuleDelta(const MqdfTables& t) {
    double sum = 0;
    for (auto r : t.residualVariances) sum += r;
    const double delta = sum / std::max(1, t.classCount) * (1 - 0.01 * t.eigenvectors) / std::max(1, t.dimension);
    return delta == 0 ? 0.05 : delta;
}

// Chooses delta on held-out samples. The class distance is linear in 1 / delta
// (distance = a + r / delta), so two evaluations through the engine's dictionary give a and r of
// every (sample, candidate) pair, and every candidate delta is then scored without recomputing.
void TuneDelta(TrainedOfflineModel& trained, const FeatureTable& heldOut, const OfflineTrainingSettings& settings,
               ProgressBar& progress) {
    const OfflineModel& model = trained.model;
    trained.ruleDelta = RuleDelta(model.fine);
    trained.delta = trained.ruleDelta;
    trained.heldOutTop1 = 0;
    const int count = heldOut.Count();
    if (count == 0) return;

    const double d1 = trained.ruleDelta, d2 = 2 * trained.ruleDelta;
    MqdfTables first = model.fine, second = model.fine;
    first.storedDelta = d1;
    second.storedDelta = d2;
    const MQDFDictionary at1 = MQDFDictionary::FromTables(std::move(first), "fine");
    const MQDFDictionary at2 = MQDFDictionary::FromTables(std::move(second), "fine");
    const int n = std::min(settings.deltaCandidates, model.fine.classCount);
    std::vector<std::int32_t> allClasses(static_cast<std::size_t>(model.fine.classCount) + 1);
    std::iota(allClasses.begin(), allClasses.end() - 1, 0);
    allClasses.back() = -1;

    struct Pair {
        double a, r;
        bool correct;
    };
    std::vector<std::vector<Pair>> pairs(static_cast<std::size_t>(count));
    progress.Start("tuning delta", count);
    std::atomic<int> next{0};
    const auto run = [&] {
        std::vector<std::int32_t> prototypes(static_cast<std::size_t>(n)), distances(static_cast<std::size_t>(n));
        for (int s = next++; s < count; s = next++) {
            const auto x = heldOut.Row(s);
            int found = n;
            at1.MatchClasses(allClasses.data(), x, prototypes.data(), distances.data(), found);
            at1.PrototypesToClasses(prototypes.data(), found);
            for (int i = 0; i < found; ++i) {
                const double v1 = at1.ClassDistance(x, prototypes[i]), v2 = at2.ClassDistance(x, prototypes[i]);
                const double r = (v1 - v2) / (1 / d1 - 1 / d2);
                pairs[s].push_back({v1 - r / d1, r, prototypes[i] == heldOut.labels[s]});
            }
            progress.Advance();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, settings.threads); ++t) pool.emplace_back(run);
    run();
    for (auto& t : pool) t.join();
    progress.Finish();

    // Factors from a quarter to four times the rule, nearest to the rule first so that a tie
    // keeps the value closest to it.
    std::vector<double> factors{1.0};
    for (int i = 1; i <= 8; ++i) {
        factors.push_back(std::pow(2.0, i / 4.0));
        factors.push_back(std::pow(2.0, -i / 4.0));
    }
    int bestCorrect = -1;
    for (double f : factors) {
        const double delta = trained.ruleDelta * f;
        int correct = 0;
        for (const auto& candidates : pairs) {
            const Pair* best = nullptr;
            double bestDistance = 0;
            for (const auto& p : candidates) {
                const double distance = p.a + p.r / delta;
                if (!best || distance < bestDistance) {
                    best = &p;
                    bestDistance = distance;
                }
            }
            correct += best && best->correct;
        }
        if (correct > bestCorrect) {
            bestCorrect = correct;
            trained.delta = delta;
        }
    }
    trained.heldOutTop1 = static_cast<double>(bestCorrect) / count;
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

TrainedOfflineModel TrainOfflineModel(const CollectedFeatures& training, const CollectedFeatures& heldOut, int classCount,
                               const OfflineTrainingSettings& settings, ProgressBar& progress) {
    if (settings.coarseDimension > settings.fineDimension || settings.secondaryCoarseDimension > settings.secondaryDimension ||
        settings.secondaryDimension > 100 || settings.fineDimension > kMaxDictionaryDimension) {
        throw std::invalid_argument("dictionary dimensions out of range");
    }
    TrainedOfflineModel trained;
    OfflineModel& model = trained.model;
    DiscriminantSettings lda;
    lda.threads = settings.threads;
    progress.Start("discriminant projections", 2);
    lda.rows = settings.fineDimension;
    model.first = ToCompressionMatrix(TrainDiscriminantProjection(training.primary, classCount, lda));
    progress.Advance();
    lda.rows = settings.secondaryDimension;
    model.second = ToCompressionMatrix(TrainDiscriminantProjection(training.joined, classCount, lda));
    progress.Finish();

    const FeatureTable primary = ProjectTable(training.primary, model.first, settings.fineDimension);
    const FeatureTable secondary = ProjectTable(training.joined, model.second, settings.secondaryDimension);
    const auto ranges = ClassRanges(primary, classCount);

    const int d = settings.fineDimension, k = settings.eigenvectors;
    std::vector<MqdfPrototype> fine(static_cast<std::size_t>(classCount));
    std::vector<std::vector<std::int16_t>> coarse(fine.size()), coarseC(fine.size()), coarseDC(fine.size());
    progress.Start("class prototypes", classCount);
    ForEachClass(classCount, settings.threads, progress, [&](int c) {
        const auto [first, last] = ranges[c];
        const int n = last - first;
        fine[c] = MakeMqdfPrototype(Prefix(primary, first, last, d), n, d, k);
        coarse[c] = MakeMqdfPrototype(Prefix(primary, first, last, settings.coarseDimension), n, settings.coarseDimension, 0).mean;
        coarseC[c] = MakeMqdfPrototype(Prefix(secondary, first, last, settings.secondaryCoarseDimension), n,
                                       settings.secondaryCoarseDimension, 0).mean;
        coarseDC[c] = MakeMqdfPrototype(Prefix(secondary, first, last, settings.secondaryDimension), n,
                                        settings.secondaryDimension, 0).mean;
    });
    progress.Finish();

    std::vector<std::int16_t> means, vectors;
    MqdfTables& t = model.fine;
    t.classCount = classCount;
    t.dimension = d;
    t.eigenvectors = k;
    for (const auto& p : fine) {
        means.insert(means.end(), p.mean.begin(), p.mean.end());
        vectors.insert(vectors.end(), p.eigenvectors.begin(), p.eigenvectors.end());
        t.eigenvalues.insert(t.eigenvalues.end(), p.eigenvalues.begin(), p.eigenvalues.end());
        t.residualVariances.push_back(p.residual);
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

    TuneDelta(trained, ProjectTable(heldOut.primary, model.first, d), settings, progress);
    model.fine.storedDelta = trained.delta;
    return trained;
}

}  // namespace velmora::modelbuilder
