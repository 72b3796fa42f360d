// Features per second on a many-stroke character, its compression to the fine dimension, the
// coarse byte-mean matching over every class, and the offline classification of one character
// (coarse matching over every class, second-stage matching, MQDF rescoring) on a synthetic
// full-size model of 3,500 classes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "Common/ModelFileNames.h"
#include "Common/ResourceDirectory.h"
#include "TempFolder.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CompressionMatrix.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"
#include "LatticeManager/VelmoraCharacterRecognizer/FeatureProjection.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineModelFiles.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"

namespace velmora {
namespace {

// Both RandomModel and CoarseMatch build their tables for this many classes, numbered 0 to 3499.
constexpr int kClasses = 3500;
// These are the vector lengths of the model's stages. A compression matrix has as many rows as the
// means its output is compared with have dimensions, so the two must change together.
constexpr int kFineDimension = 160, kEigenvectors = 20, kCoarseDimension = 40;
constexpr int kCoarseCDimension = 30, kCoarseDCDimension = 60;

// A kanji-like character: eight strokes of 40 points each, curved and crossing.
CharacterPattern SampleCharacter(unsigned seed) {
    // A fixed seed repeats the same jitter on every run, so timings from different runs are of the
    // same ink.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-3, 3);
    CharacterPattern pattern;
    for (int s = 0; s < 8; ++s) {
        PatternStroke stroke;
        // Each stroke is turned 0.7 radians from the one before, which is what makes them cross.
        const double angle = s * 0.7;
        for (int i = 0; i < 40; ++i) {
            // Dividing by 39 rather than 40 makes t run from exactly 0 at the first point to
            // exactly 1 at the last.
            const double t = i / 39.0;
            // Stroke 0 has angle 0, so it starts near x = 125 and ends near x = 269 at a height of
            // about 200; each later stroke's centre lies 12 units lower.
            stroke.points.push_back(
                {static_cast<std::int32_t>(200 + 150 * std::cos(angle) * (t - 0.5) + 20 * std::sin(6 * t) +
                                           jitter(random)),
                 static_cast<std::int32_t>(200 + 150 * std::sin(angle) * (t - 0.5) + s * 12 + jitter(random))});
        }
        pattern.strokes.push_back(std::move(stroke));
    }
    return pattern;
}

void BM_ExtractFeatures(benchmark::State& state) {
    DirectionFeatureExtractor extractor(kOfflineBlockCount);
    const CharacterPattern sample = SampleCharacter(1);
    std::int16_t out[kOfflineFeatureCount];
    for (auto _ : state) {
        // Each pass works on its own copy, so whatever the extractor does to its argument cannot
        // change the next pass's input. The copy is inside the timed loop and counts towards the
        // result.
        CharacterPattern pattern = sample;
        extractor.ExtractFeatures(pattern, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExtractFeatures);

// The generator is taken by reference and moves on with each call, so two matrices drawn in a row
// differ and the order of calls decides their values.
CompressionMatrix RandomMatrix(int rows, std::mt19937& random) {
    std::normal_distribution<double> weight(0, 0.05);
    CompressionMatrix m;
    m.rows = rows;
    // The weights are one flat array of rows times features, the size Project needs for a full
    // feature vector.
    m.weights.resize(static_cast<std::size_t>(rows) * kOfflineFeatureCount);
    for (double& w : m.weights) w = weight(random);
    return m;
}

// Fills a table in the byte-mean layout, one byte per class and dimension: 3,500 classes at 40
// dimensions take 140,000 bytes. The index map is the identity, so prototype c stands for class c.
MqdfTables RandomMeans(int dimension, std::mt19937& random) {
    MqdfTables t;
    t.meanLayout = true;
    t.classCount = kClasses;
    t.dimension = dimension;
    t.meanOffset = -600;
    t.meanScale = 1200;
    // The standard does not allow a distribution over std::uint8_t, hence the int draw and the
    // cast; 60 to 200 fits a byte.
    std::uniform_int_distribution<int> byte(60, 200);
    t.base.byteMeans.resize(static_cast<std::size_t>(kClasses) * dimension);
    for (auto& b : t.base.byteMeans) b = static_cast<std::uint8_t>(byte(random));
    for (int c = 0; c < kClasses; ++c) t.indexMap.push_back(c);
    return t;
}

OfflineModel RandomModel() {
    // One generator feeds every table in turn, so moving, adding or resizing one changes the
    // values of all that follow.
    std::mt19937 random(7);
    OfflineModel model;
    model.first = RandomMatrix(kFineDimension, random);
    model.second = RandomMatrix(kCoarseDCDimension, random);
    MqdfTables& fine = model.fine;
    fine.classCount = kClasses;
    fine.dimension = kFineDimension;
    fine.eigenvectors = kEigenvectors;
    // The eigenvalue range starts well above zero because MQDF divides by eigenvalues and takes
    // their logarithms.
    std::uniform_int_distribution<int> mean(-400, 400), component(-300, 300), lambda(2000, 200000);
    for (int c = 0; c < kClasses; ++c) {
        for (int j = 0; j < kFineDimension; ++j) fine.base.means.push_back(static_cast<std::int16_t>(mean(random)));
        // The vectors follow each other class by class, 20 of 160 components each, so this table
        // holds 11.2 million values and dominates the model's size.
        for (int j = 0; j < kEigenvectors * kFineDimension; ++j)
            fine.base.vectors.push_back(static_cast<std::int16_t>(component(random)));
        for (int e = 0; e < kEigenvectors; ++e) fine.base.eigenvalues.push_back(lambda(random));
        fine.base.residuals.push_back(lambda(random));
        fine.indexMap.push_back(c);
    }
    model.coarse = RandomMeans(kCoarseDimension, random);
    model.coarseC = RandomMeans(kCoarseCDimension, random);
    model.coarseDC = RandomMeans(kCoarseDCDimension, random);
    model.index = OfflineIndex::Empty();
    for (int c = 0; c < kClasses; ++c) {
        const int index = 300 + c;
        // Each lead byte covers 189 trail bytes: class 0 gets 0x8140, class 188 gets 0x81FC, class
        // 189 gets 0x8240 and class 3499 gets 0x93A1.
        const auto code =
            static_cast<std::uint16_t>(((0x81 + (index - 300) / 189) << 8) | (0x40 + (index - 300) % 189));
        model.index.codes.push_back(code);
        model.index.characters.push_back(0);
        // This is the reverse of codes, leading from a character code back to its class, so both
        // must be filled from the same c.
        model.index.classIndexMap[SjisToClassIndex(code)] = static_cast<std::int16_t>(c);
    }
    return model;
}

std::vector<std::int16_t> SampleFeatures() {
    DirectionFeatureExtractor extractor(kOfflineBlockCount);
    CharacterPattern pattern = SampleCharacter(3);
    std::vector<std::int16_t> features(kOfflineFeatureCount);
    extractor.ExtractFeatures(pattern, features.data());
    return features;
}

void BM_ProjectFeatures(benchmark::State& state) {
    // BM_ProjectFeaturesByFeature uses the same seed and the same sample features, so both
    // benchmarks do the same projection and their times can be compared.
    std::mt19937 random(5);
    const CompressionMatrix matrix = RandomMatrix(kFineDimension, random);
    const std::vector<std::int16_t> features = SampleFeatures();
    std::vector<std::int16_t> out(kFineDimension);
    for (auto _ : state) {
        Project(features, matrix, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProjectFeatures);

// The recognizer's form of the same projection: weights by feature, rows side by side.
void BM_ProjectFeaturesByFeature(benchmark::State& state) {
    std::mt19937 random(5);
    // The projection is built before the loop, so rearranging the weights is not timed.
    const FeatureProjection projection(RandomMatrix(kFineDimension, random));
    const std::vector<std::int16_t> features = SampleFeatures();
    std::vector<std::int16_t> out(kFineDimension);
    for (auto _ : state) {
        projection.Apply(features, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProjectFeaturesByFeature);

// Random coarse means of every class and one projected sample to match against them.
struct CoarseMatch {
    // Members are initialised in the order of declaration, and coarse draws from random, so random
    // must stay declared before it.
    std::mt19937 random{9};
    const MQDFDictionary coarse = MQDFDictionary::FromTables(RandomMeans(kCoarseDimension, random));
    std::vector<std::int32_t> classes;
    std::vector<std::int16_t> vector = std::vector<std::int16_t>(kCoarseDimension);
    std::vector<std::int32_t> prototypes = std::vector<std::int32_t>(200), distances = std::vector<std::int32_t>(200);
    // MatchClasses gets this list as a bare pointer without a length, so it has one extra entry
    // that stays -1 to mark the end.
    CoarseMatch() : classes(kClasses + 1, -1) {
        for (int c = 0; c < kClasses; ++c) classes[c] = c;
        Project(SampleFeatures(), RandomMatrix(kCoarseDimension, random), vector);
    }
};

void BM_MatchCoarseMeans(benchmark::State& state) {
    CoarseMatch m;
    for (auto _ : state) {
        // Set afresh in every pass to the length of the two output arrays, so a count written back
        // by the call cannot shrink the next pass.
        int n = 200;
        m.coarse.MatchClasses(m.classes.data(), m.vector, m.prototypes.data(), m.distances.data(), n);
        benchmark::DoNotOptimize(m.distances.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchCoarseMeans)->Unit(benchmark::kMicrosecond);

// As the recognizer matches: one buffer set kept across calls.
void BM_MatchCoarseMeansKeptBuffers(benchmark::State& state) {
    CoarseMatch m;
    MQDFDictionary::MatchBuffers buffers;
    for (auto _ : state) {
        int n = 200;
        m.coarse.MatchClasses(m.classes.data(), m.vector, m.prototypes.data(), m.distances.data(), n, buffers);
        benchmark::DoNotOptimize(m.distances.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchCoarseMeansKeptBuffers)->Unit(benchmark::kMicrosecond);

// The model files live in a temporary resource directory for the whole run.
struct ModelDirectory {
    // Declared first so that it is destroyed last: the folder outlives the recognizer built from
    // its files.
    velmora::testing::TempFolder folder;
    std::filesystem::path path = folder.Path();
    std::unique_ptr<MQDFOfflineRecognizer> recognizer;
    ModelDirectory() {
        // The order matters: MakeResourcePath depends on the resource directory, and the model
        // files must be on disk before the recognizer is constructed from them.
        SetResourceDirectory(path.c_str());
        WriteOfflineModel(path.string() + "/", RandomModel());
        recognizer = std::make_unique<MQDFOfflineRecognizer>(MakeResourcePath(kOfflineFineFileName),
                                                             MakeResourcePath(kOfflineCompressionFileName),
                                                             MakeResourcePath(kOfflineIndexFileName));
    }
};

void BM_ClassifyCharacter(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count; the
    // static builds and loads the large model only once, outside the timed loop.
    static ModelDirectory model;
    MQDFOfflineRecognizer& recognizer = *model.recognizer;
    if (!recognizer.IsLoaded()) {
        state.SkipWithError("synthetic model did not load");
        return;
    }
    const CharacterPattern sample = SampleCharacter(2);
    // The length 70 matches the last argument of both classify calls and must not fall below it.
    std::int32_t primary[70], secondary[70], scores[70];
    for (auto _ : state) {
        recognizer.ResetCandidateClasses();
        CharacterPattern first = sample, second = sample;
        const int a = recognizer.ClassifyPrimary(first, primary, 200, 70);
        const int b = recognizer.ClassifySecondary(second, secondary, 200, 70);
        // Rescoring works on the list and count that ClassifyPrimary has just produced, so it has
        // to come after that call.
        const int kept = recognizer.RescoreFine(primary, scores, a, 35);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClassifyCharacter)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
