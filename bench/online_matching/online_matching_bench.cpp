// Matching one handwritten character against the templates of the classes that one recognition
// ranks (the one-character recognizer hands over up to 70), preparing the pattern, and the
// recognizer's three calls of one recognition on a model of the real model's size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/MRFOnlineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlinePatternPreparation.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateImage.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/TemplateMatcher.h"
#include "TempFolder.h"

namespace velmora {
namespace {

// Three strokes of a wavy line, about the size of a character written on a pad.
CharacterPattern WavyPattern() {
    // The three strokes hold 60 points each. x runs from 0 to 295, and each stroke waves up to 20
    // units around y = 0, 80 or 160, so the first stroke also has negative y values.
    CharacterPattern pattern;
    for (int s = 0; s < 3; ++s) {
        PatternStroke stroke;
        for (int i = 0; i < 60; ++i)
            stroke.points.push_back({i * 5, s * 80 + static_cast<int>(20 * std::sin(i * 0.3 + s))});
        pattern.strokes.push_back(stroke);
    }
    return pattern;
}

// Builds the templates in memory, then passes them through the image builder and parser, so the
// benchmark matches against the parsed form and not against the vectors filled here. Parameter set
// A alone is filled.
OnlineTemplateImage RandomModel(int classes, int templatesPerClass, int points) {
    // A fixed seed and plain remainders instead of a distribution give the same model on each run.
    // Adding or reordering a draw changes all values after it, and timings are then no longer
    // comparable with earlier ones.
    std::mt19937 random(7);
    OnlineParameters parameters;
    for (std::size_t i = 0; i < kSetAPositionEntries; ++i) {
        // Means from 0 to 299 cover about the same range as the x values of WavyPattern.
        parameters.setA.positionMeans[i] = {static_cast<std::int16_t>(random() % 300),
                                            static_cast<std::int16_t>(random() % 300)};
        parameters.setA.positionForms[i] = {-0.002f, -0.002f, 0.0001f, -2.0f};
    }
    for (std::size_t i = 0; i < kSetAPairEntries; ++i) {
        // The subtraction is unsigned and wraps below 30; the cast to 16 bits brings the sign
        // back. A remainder of 10 gives -20, so the means run from -30 to 29.
        parameters.setA.pairMeans[i] = {static_cast<std::int16_t>(random() % 60 - 30),
                                        static_cast<std::int16_t>(random() % 60 - 30)};
        parameters.setA.pairForms[i] = {-0.004f, -0.004f, 0.0f, -1.5f};
    }
    for (auto& row : parameters.transitions) row.step = {-2.0f, -0.3f, -1.8f};
    std::vector<OnlineClassTemplates> model(classes);
    for (int c = 0; c < classes; ++c) {
        model[c].code = static_cast<std::uint16_t>(0x82A0 + c);
        for (int t = 0; t < templatesPerClass; ++t) {
            std::vector<TemplatePoint> strokeTemplate(points);
            for (auto& point : strokeTemplate) {
                // One draw serves both indexes, so a point's mean and form come from the same
                // entry number. The remainder keeps it inside the set A table.
                point.positionMean = point.positionForm = static_cast<std::uint16_t>(random() % kSetAPositionEntries);
                for (int k = 0; k < kStepKinds; ++k)
                    point.pairMean[k] = point.pairForm[k] = static_cast<std::uint16_t>(random() % kSetAPairEntries);
                point.transition = static_cast<std::uint16_t>(random() % kTransitionRows);
            }
            model[c].templates.push_back(std::move(strokeTemplate));
        }
    }
    return ParseOnlineTemplateImage(BuildOnlineTemplateImage(model, parameters), "bench");
}

void BM_PreparePattern(benchmark::State& state) {
    const CharacterPattern pattern = WavyPattern();
    for (auto _ : state) {
        // Preparation writes into the pattern it is given, so each pass needs the raw ink again.
        // The cost of this copy is part of the measured time.
        CharacterPattern copy = pattern;
        benchmark::DoNotOptimize(PrepareOnlinePattern(copy));
    }
}
BENCHMARK(BM_PreparePattern);

void BM_MatchSeventyClasses(benchmark::State& state) {
    CharacterPattern pattern = WavyPattern();
    // Fills featureSequence, which the matches below read. It runs once, outside the timed loop.
    PrepareOnlinePattern(pattern);
    // 70 classes of 3 templates make 210 matches per pass. The benchmark argument sets the points
    // per template.
    const OnlineTemplateImage model = RandomModel(70, 3, static_cast<int>(state.range(0)));
    TemplateMatcher matcher;
    for (auto _ : state) {
        // The running best is not handed to Match, which gets kUnmatchedScore each time, so the
        // arguments of a match do not depend on earlier scores or on the class order.
        float best = kUnmatchedScore;
        for (const auto& record : model.classes)
            for (const auto& strokeTemplate : record.templates)
                best = std::max(best, matcher.Match(pattern.featureSequence, strokeTemplate, false, model.parameters,
                                                    MatchWeights{}, kUnmatchedScore));
        benchmark::DoNotOptimize(best);
    }
    state.counters["records"] = static_cast<double>(pattern.featureSequence.size());
}
BENCHMARK(BM_MatchSeventyClasses)->Arg(10)->Arg(30)->Arg(60);

// About the size of the trained model: 3,200 kanji classes of one to three templates of 5 to 40
// points, written to a temporary resource directory and loaded as the engine loads it.
struct KanjiModel {
    // Members are initialised in the order declared, so the folder must come before the path taken
    // from it. Destruction runs in reverse, so the recognizer goes before the folder its files
    // were written to.
    velmora::testing::TempFolder folder;
    std::filesystem::path path = folder.Path();
    std::unique_ptr<MRFOnlineRecognizer> recognizer;
    OnlineClassMap classMap{};

    KanjiModel() {
        std::mt19937 random(11);
        OnlineParameters parameters;
        for (std::size_t i = 0; i < kSetBEntries; ++i) {
            parameters.setB.positionMeans[i] = {static_cast<std::int16_t>(random() % 300),
                                                static_cast<std::int16_t>(random() % 300)};
            parameters.setB.positionForms[i] = {-0.002f, -0.002f, 0.0001f, -2.0f};
            parameters.setB.pairMeans[i] = {static_cast<std::int16_t>(random() % 60 - 30),
                                            static_cast<std::int16_t>(random() % 60 - 30)};
            parameters.setB.pairForms[i] = {-0.004f, -0.004f, 0.0f, -1.5f};
        }
        for (auto& row : parameters.transitions) row.step = {-2.0f, -0.3f, -1.8f};
        classMap.fill(kNoClass);
        std::vector<OnlineClassTemplates> classes;
        // The low byte must lie between 0x40 and 0xFC, which leaves 189 codes per high byte, so
        // 3,200 classes spread over about 17 high bytes. Skipped codes add no class and keep
        // kNoClass in the map.
        for (std::uint16_t code = kFirstKanjiCode; classes.size() < 3200; ++code) {
            if ((code & 0xFF) < 0x40 || (code & 0xFF) > 0xFC) continue;
            // Must come before the push_back below: the current size is the position this class is
            // about to take, 0 for the first and 3199 for the last.
            classMap[SjisToClassIndex(code)] = static_cast<std::int16_t>(classes.size());
            OnlineClassTemplates record{code, {}};
            const int templates = 1 + static_cast<int>(random() % 3);
            for (int t = 0; t < templates; ++t) {
                // The remainder runs from 0 to 35, giving 5 to 40 points.
                std::vector<TemplatePoint> points(5 + random() % 36);
                for (auto& point : points) {
                    point.positionMean = point.positionForm = static_cast<std::uint16_t>(random() % kSetBEntries);
                    for (int k = 0; k < kStepKinds; ++k)
                        point.pairMean[k] = point.pairForm[k] = static_cast<std::uint16_t>(random() % kSetBEntries);
                    point.transition = static_cast<std::uint16_t>(random() % kTransitionRows);
                }
                record.templates.push_back(std::move(points));
            }
            classes.push_back(std::move(record));
        }
        const std::string fine = (path / kOnlineTemplateFileName).string();
        const std::string index = (path / kOnlineClassMapFileName).string();
        // The image goes to the path derived from the template file name, while the recognizer
        // below is given the plain name. Both files have to be written before it is constructed.
        WriteFileAtomically(ModelImagePath(fine), BuildOnlineTemplateImage(classes, parameters));
        WriteOnlineClassMap(index, classMap);
        recognizer = std::make_unique<MRFOnlineRecognizer>(fine.c_str(), index.c_str());
    }
};

void BM_PrefilterClasses(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count;
    // static builds and loads the model once, before the timed loop. The ranking benchmark has its
    // own instance, identical because the seed is fixed.
    static KanjiModel model;
    const CharacterPattern pattern = WavyPattern();
    std::vector<std::int16_t> classes;
    for (auto _ : state) {
        CharacterPattern copy = pattern;
        benchmark::DoNotOptimize(model.recognizer->PrefilterClasses(copy, classes, model.classMap));
    }
    // One entry of the list is not counted as kept: 71 entries report 70.
    state.counters["kept"] = static_cast<double>(classes.size() - 1);
}
BENCHMARK(BM_PrefilterClasses)->Unit(benchmark::kMicrosecond);

// One recognition's online part: rank 70 prefiltered classes keeping 30, then score 35 others.
void BM_RankAndScoreClasses(benchmark::State& state) {
    static KanjiModel model;
    CharacterPattern pattern = WavyPattern();
    std::vector<std::int16_t> prefiltered;
    // Runs once, untimed, and on the pattern itself instead of a copy, because the calls in the
    // loop go on with that same pattern.
    model.recognizer->PrefilterClasses(pattern, prefiltered, model.classMap);
    for (auto _ : state) {
        // Built afresh in each pass, so that ranking starts from the prefilter's order and not
        // from what the previous pass left. The slices here and below need at least 135
        // prefiltered entries.
        std::vector<int> ranked(prefiltered.begin(), prefiltered.begin() + 70);
        std::vector<int> rankedScores(70);
        const int kept = model.recognizer->MatchClasses(pattern, ranked, rankedScores, 30);
        // Positions 100 to 134 do not overlap the 70 ranked above, so the two calls work on
        // separate parts of the list.
        std::vector<int> scored(prefiltered.begin() + 100, prefiltered.begin() + 135);
        std::vector<int> scores(35, -1);
        model.recognizer->ScoreClasses(pattern, scored, scores);
        benchmark::DoNotOptimize(kept);
        benchmark::DoNotOptimize(scores.data());
    }
}
BENCHMARK(BM_RankAndScoreClasses)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
