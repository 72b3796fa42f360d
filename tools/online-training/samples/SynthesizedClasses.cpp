#include "SynthesizedClasses.h"

#include "ChildWritingAugmenter.h"
#include "DeterministicRandom.h"
#include "ModelStrokes.h"
#include "PenInputRenderer.h"
#include "SampleSynthesizer.h"
#include "kanjivg/KanjiVgReader.h"

namespace velmora::onlinetraining {
namespace {

// The strength of the mild distortions on the child augmentation's scale (1 = strongest training).
constexpr double kMildStrength = 0.35;
constexpr std::uint64_t kMildStream = 0x6D696C64ull;

std::vector<LabelledPattern> MildSamples(const modelbuilder::StrokeSet& strokes, std::uint16_t code, int count,
                                         std::uint64_t seed) {
    std::vector<LabelledPattern> out;
    for (int i = 0; i < count; ++i) {
        auto random = modelbuilder::DeterministicRandom::ForStream(seed ^ kMildStream, code, static_cast<std::uint64_t>(i));
        const auto distorted =
            modelbuilder::AugmentStrokes(strokes, modelbuilder::TrainingAugmentation(kMildStrength), random);
        const auto pen = modelbuilder::RenderPenInput(distorted, modelbuilder::PenSettings{}, random);
        out.push_back({code, modelbuilder::PenCharacterToPattern(pen)});
    }
    return out;
}

}  // namespace

SynthesizedClasses SynthesizeClasses(const std::string& kanjivgDir, std::span<const modelbuilder::CharacterClass> classes,
                                     const SynthesisPlan& plan) {
    SynthesizedClasses result;
    for (const auto& c : classes) {
        const auto strokes = modelbuilder::LoadModelStrokes(kanjivgDir, c);
        TrainingClass training;
        training.code = c.sjis;
        training.reference = ReferencePattern(kanjivg::LoadCharacter(kanjivgDir, c.drawingCodePoint));
        modelbuilder::SynthesisSettings settings;
        settings.count = plan.trainingSamples;
        settings.seed = plan.seed;
        for (auto& sample : modelbuilder::SynthesizeSamples(strokes, c.sjis, settings))
            training.samples.push_back(std::move(sample.pattern));
        result.references.push_back({c.sjis, training.reference});
        result.training.push_back(std::move(training));

        for (auto& mild : MildSamples(strokes, c.sjis, plan.mildSamples, plan.seed)) result.mild.push_back(std::move(mild));
        settings.count = plan.testSamples;
        settings.kind = modelbuilder::SampleKind::Test;
        for (auto& sample : modelbuilder::SynthesizeSamples(strokes, c.sjis, settings))
            result.test.push_back({c.sjis, std::move(sample.pattern)});
    }
    return result;
}

}  // namespace velmora::onlinetraining
