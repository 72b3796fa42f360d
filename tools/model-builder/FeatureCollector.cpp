#include "FeatureCollector.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"

namespace velmora::modelbuilder {

namespace {

void Extract(DirectionFeatureExtractor& extractor, const Sample& sample, std::int16_t* primary, std::int16_t* joined) {
    extractor.SetReferenceSize(sample.referenceSize);
    CharacterPattern first = sample.pattern;
    extractor.ExtractFeatures(first, primary);
    CharacterPattern second = sample.pattern;
    extractor.ExtractJoinedFeatures(second, joined);
}

}  // namespace

CollectedFeatures CollectFeatures(const std::vector<ClassModel>& classes, const SynthesisSettings& settings, int threads,
                                  ProgressBar& progress) {
    const int classCount = static_cast<int>(classes.size());
    std::vector<CollectedFeatures> perClass(static_cast<std::size_t>(classCount));
    std::atomic<int> next{0};
    const auto work = [&] {
        DirectionFeatureExtractor extractor(kOfflineBlockCount);
        std::vector<std::int16_t> primary(kOfflineFeatureCount), joined(kOfflineFeatureCount);
        for (int c = next++; c < classCount; c = next++) {
            CollectedFeatures& out = perClass[c];
            out.primary.dimension = out.joined.dimension = kOfflineFeatureCount;
            SynthesisSettings own = settings;
            own.count = settings.count * classes[c].sampleFactor;
            for (const auto& sample : SynthesizeSamples(classes[c].strokes, classes[c].key, own)) {
                std::fill(primary.begin(), primary.end(), 0);
                std::fill(joined.begin(), joined.end(), 0);
                Extract(extractor, sample, primary.data(), joined.data());
                out.primary.Add(primary, c);
                out.joined.Add(joined, c);
            }
            progress.Advance();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    CollectedFeatures all;
    all.primary.dimension = all.joined.dimension = kOfflineFeatureCount;
    for (auto& part : perClass) {
        all.primary.values.insert(all.primary.values.end(), part.primary.values.begin(), part.primary.values.end());
        all.primary.labels.insert(all.primary.labels.end(), part.primary.labels.begin(), part.primary.labels.end());
        all.joined.values.insert(all.joined.values.end(), part.joined.values.begin(), part.joined.values.end());
        all.joined.labels.insert(all.joined.labels.end(), part.joined.labels.begin(), part.joined.labels.end());
        part = {};
    }
    return all;
}

}  // namespace velmora::modelbuilder
