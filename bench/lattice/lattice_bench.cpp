// The lattice's own work on a line of n blocks between two hard cuts: n(n + 1)/2 nodes, each
// given 25 candidates, and the second-order search over them, without and with a context
// dictionary. Candidates come from a fixed table so that the classifiers' cost stays out of the
// measurement.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Common/ModelFileNames.h"
#include "LatticeManager/CharacterModelIndex.h"
#include "LatticeManager/LatticeManager.h"
#include "Recognizer/ContextDictionaryImage.h"
#include "Recognizer/Recognizer.h"
#include "TempFolder.h"

namespace velmora {
namespace {

// Every block is a narrow bar 50 units apart, a candidate cut before each.
class BarSegmenter final : public InkSegmenter {
public:
    bool Failed() const override { return false; }
    void SetOneLineRecognition(bool) override {}
    void SetHeavySegmentation(bool) override {}
    void Segment(InkSet& ink) override {
        for (std::size_t i = 0; i < ink.strokes.size(); ++i) {
            Stroke& s = ink.strokes[i];
            // Only the first stroke opens a line; all others are mere candidates, so no cut splits
            // the line and the lattice has to consider every run of blocks.
            s.cutKind = i == 0 ? LineStart : CandidateCut;
            // Each stroke is a block of its own here, so the block box is simply the stroke's box.
            s.blockBox = s.ComputeBoundingBox();
            // The line values match the bars that RunLineOfBlocks draws from y = 0 to y = 100.
            s.lineTop = 0;
            s.lineBottom = 100;
            s.lineCentre = 50;
            s.characterSize = 100;
            s.cutLogProbability = -0.5;
            s.joinLogProbability = -1.0;
        }
    }
};

// RecognizeStrokes only stores a number made from the node's ink, and GetCandidates turns it into
// scores, so the two must be called in that order for each node.
class FixedRecognizer final : public HypothesisRecognizer {
public:
    bool Failed() const override { return false; }
    void SetCandidateCount(int) override {}
    void SetCharacterBox(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    // Start and length both enter, so that scores vary between nodes: a node starting at x = 150
    // with two strokes gives 152, and 152 % 7 = 5 makes its scores 105, 106 and so on.
    void RecognizeStrokes(const Stroke* strokes, int count) override { seed_ = strokes[0].points[0].x + count; }
    void GetCandidates(std::uint8_t* bytes, std::uint16_t* codes, double* scores) override {
        constexpr int n = kLatticeCandidateCount;
        constexpr CandidateScoreLayout layout{n};
        for (int j = 0; j < n; ++j) {
            // The codes run upwards from 0x82A0, and the two bytes written below spell the same
            // code with the lead byte first. CandidateContext relies on this range for its known
            // characters.
            codes[j] = static_cast<std::uint16_t>(0x82A0 + j);
            bytes[2 * j] = 0x82;
            bytes[2 * j + 1] = static_cast<std::uint8_t>(0xA0 + j);
            scores[layout.Combined(j)] = scores[layout.Online(j)] = 100.0 + j + seed_ % 7;
            scores[layout.Offline(j)] = 0.0;
        }
    }

private:
    int seed_ = 0;
};

// Gives every character the same default entries, so that the structure terms cost their usual
// lookups but prefer no candidate.
CharacterStructureModel NeutralStructure() {
    CharacterStructureTables structure;
    structure.gapProfiles.resize(kStructureIndexCount);
    structure.sizeModels.resize(kStructureIndexCount);
    CharacterPositionTables position;
    position.positionClasses.assign(kModelIndexCount, -1);
    position.gaussians.resize(3345);
    return CharacterStructureModel(std::move(structure), std::move(position));
}

// All classes, groups and pairs hold index 0, the only valid one for a gaussians table with a
// single element.
BinaryFeatureModel UnitPairModel() {
    BinaryFeatureTables tables;
    tables.classes.assign(kModelIndexCount, 0);
    tables.groups = {0, 0, 0, 0};
    tables.groupCount = 4;
    tables.pairTable.assign(16, 0);
    tables.gaussians.resize(1);
    return BinaryFeatureModel(std::move(tables));
}

// A dictionary of 4096 first characters, among them the 25 candidate codes; each candidate is
// followed by every other candidate as a bigram, and each such pair by every third candidate as a
// trigram, so that the search meets known trigrams, known bigrams and unknown pairs.
ContextDictionary CandidateContext() {
    ContextDictionaryTables t;
    constexpr std::uint16_t kFirstCode = 0x8000, kCandidate = 0x82A0;
    constexpr int n = kLatticeCandidateCount;
    for (int i = 0; i < 4096; ++i) {
        const auto code = static_cast<std::uint16_t>(kFirstCode + i);
        const bool candidate = code >= kCandidate && code < kCandidate + n;
        t.level1Codes.push_back(code);
        // The start is taken before any child is appended, and the count is stored after the loop;
        // together they mark this character's stretch of level 2. Level 2 points into level 3 in
        // the same way.
        t.level1ChildStarts.push_back(static_cast<std::int32_t>(t.level2Codes.size()));
        t.unigrams.push_back(-8.0f - static_cast<float>(i % 5));
        t.initialUnigrams.push_back(-9.0f);
        std::int16_t children = 0;
        // Characters that are not candidates skip this loop and get a child count of 0. A
        // candidate gets j = 1, 3 to 23, which is 12 bigrams, each with 9 trigrams: 300 and 2,700
        // entries in all.
        for (int j = 1; candidate && j < n; j += 2, ++children) {
            t.level2Codes.push_back(static_cast<std::uint16_t>(kCandidate + j));
            t.level2InnerBigrams.push_back(static_cast<std::uint16_t>(j));
            t.level2InitialBigrams.push_back(static_cast<std::uint16_t>(j + 1));
            t.level2ChildStarts.push_back(static_cast<std::int32_t>(t.level3Codes.size()));
            std::int16_t third = 0;
            for (int k = 0; k < n; k += 3, ++third) {
                t.level3Codes.push_back(static_cast<std::uint16_t>(kCandidate + k));
                t.level3Values.push_back(static_cast<std::uint8_t>(k));
            }
            t.level2ChildCounts.push_back(third);
        }
        t.level1ChildCounts.push_back(children);
    }
    for (std::size_t i = 0; i < kBigramTableSize; ++i) t.bigramTable[i] = -1.0f - static_cast<float>(i % 7);
    for (std::size_t i = 0; i < kTrigramTableSize; ++i) t.trigramTable[i] = -0.5f - static_cast<float>(i % 5);
    const velmora::testing::TempFolder folder;
    const std::string base = folder.File(kContextDictionaryFileName);
    // If the image cannot be written, an empty dictionary is returned, and the caller detects that
    // through IsLoaded.
    if (!WriteContextDictionaryImage(ModelImagePath(base), t)) return {};
    ContextDictionary dictionary(base);
    return dictionary;
}

void RunLineOfBlocks(benchmark::State& state, ContextDictionary* context) {
    const int blocks = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The ink is built anew in each pass because segmentation writes its results into the
        // strokes. Building the ink, the manager and the search is therefore part of the measured
        // time.
        InkSetList ink(1);
        for (int i = 0; i < blocks; ++i) {
            Stroke stroke;
            // Bars are 20 units wide with gaps of 30, so neighbours never overlap.
            stroke.points = {{50 * i, 0}, {50 * i + 20, 100}};
            ink[0].strokes.push_back(stroke);
        }
        LatticeManager manager(&ink, NeutralStructure(), std::make_unique<BarSegmenter>(),
                               std::make_unique<FixedRecognizer>());
        NodeWeights weights{};
        weights.onlineIntercept = -1.0;
        manager.SetWeightsWithoutBox(weights);
        Recognizer search(UnitPairModel());
        search.SetWeightsA({0.9, 0.02, 0.48, 0.0, 0.93});
        if (context) search.AttachDictionary(context);
        // Process has to build the lattice of ink set 0 before the search can be given it.
        manager.Process(0);
        search.Search(manager.FirstLattice());
        benchmark::DoNotOptimize(search.BestPathLength());
    }
    state.SetComplexityN(blocks);
}

void BM_LineOfBlocks(benchmark::State& state) { RunLineOfBlocks(state, nullptr); }
// These sizes give 36, 136 and 528 nodes, so each doubling of the line makes about four times as
// many.
BENCHMARK(BM_LineOfBlocks)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_LineOfBlocksWithContext(benchmark::State& state) {
    // Static, so the dictionary is built once and shared by all three line lengths, outside the
    // timed loop.
    static ContextDictionary context = CandidateContext();
    if (!context.IsLoaded()) {
        state.SkipWithError("the context dictionary image cannot be written");
        return;
    }
    RunLineOfBlocks(state, &context);
}
BENCHMARK(BM_LineOfBlocksWithContext)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
