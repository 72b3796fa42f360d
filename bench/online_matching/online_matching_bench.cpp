// Matching one handwritten character against the templates of the classes that one recognition
// ranks (the one-character recognizer hands over up to 70), and preparing the pattern.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlinePatternPreparation.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateImage.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/TemplateMatcher.h"

namespace velmora {
namespace {

// Three strokes of a wavy line, about the size of a character written on a pad.
CharacterPattern WavyPattern() {
    CharacterPattern pattern;
    for (int s = 0; s < 3; ++s) {
        PatternStroke stroke;
        for (int i = 0; i < 60; ++i)
            stroke.points.push_back({i * 5, s * 80 + static_cast<int>(20 * std::sin(i * 0.3 + s))});
        pattern.strokes.push_back(stroke);
    }
    return pattern;
}

OnlineTemplateImage RandomModel(int classes, int templatesPerClass, int points) {
    std::mt19937 random(7);
    OnlineParameters parameters;
    for (std::size_t i = 0; i < kSetAPositionEntries; ++i) {
        parameters.setA.positionMeans[i] = {static_cast<std::int16_t>(random() % 300), static_cast<std::int16_t>(random() % 300)};
        parameters.setA.positionForms[i] = {-0.002f, -0.002f, 0.0001f, -2.0f};
    }
    for (std::size_t i = 0; i < kSetAPairEntries; ++i) {
        parameters.setA.pairMeans[i] = {static_cast<std::int16_t>(random() % 60 - 30), static_cast<std::int16_t>(random() % 60 - 30)};
        parameters.setA.pairForms[i] = {-0.004f, -0.004f, 0.0f, -1.5f};
    }
    for (auto& row : parameters.transitions) row.step = {-2.0f, -0.3f, -1.8f};
    std::vector<OnlineClassTemplates> model(classes);
    for (int c = 0; c < classes; ++c) {
        model[c].code = static_cast<std::uint16_t>(0x82A0 + c);
        for (int t = 0; t < templatesPerClass; ++t) {
            std::vector<TemplatePoint> strokeTemplate(points);
            for (auto& point : strokeTemplate) {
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
        CharacterPattern copy = pattern;
        benchmark::DoNotOptimize(PrepareOnlinePattern(copy));
    }
}
BENCHMARK(BM_PreparePattern);

void BM_MatchSeventyClasses(benchmark::State& state) {
    CharacterPattern pattern = WavyPattern();
    PrepareOnlinePattern(pattern);
    const OnlineTemplateImage model = RandomModel(70, 3, static_cast<int>(state.range(0)));
    TemplateMatcher matcher;
    for (auto _ : state) {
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

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
