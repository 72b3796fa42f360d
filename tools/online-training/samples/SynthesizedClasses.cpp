/*
 * Produces the data for training and measuring the online model from KanjiVG strokes: per class a
 * reference, training samples, mildly distorted samples and test samples. The training list has
 * one entry per class, in the order of the input, while the other three lists are flat and carry
 * the class code with each pattern. The classes are passed in by the caller, and ClassesOf can
 * build them from a plain string of characters.
 */
#include "SynthesizedClasses.h"

#include "ChildWritingAugmenter.h"
#include "DeterministicRandom.h"
#include "ModelStrokes.h"
#include "PenInputRenderer.h"
#include "SampleSynthesizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "kanjivg/KanjiVgReader.h"
#include "platform/core/TextEncoding.h"

#include <stdexcept>

namespace velmora::onlinetraining {
namespace {

// The strength of the mild distortions on the child augmentation's scale (1 = strongest training).
constexpr double kMildStrength = 0.35;
// Mixed into the seed so that the mild samples draw from other random streams than those of the
// plain seed.
constexpr std::uint64_t kMildStream = 0x6D696C64ull;

std::vector<LabelledPattern> MildSamples(const modelbuilder::StrokeSet& strokes, std::uint16_t code, int count,
                                         std::uint64_t seed) {
    std::vector<LabelledPattern> out;
    for (int i = 0; i < count; ++i) {
        // Each sample has its own stream, chosen by seed, code and sample number, so a larger
        // count adds samples without altering the earlier ones. Distortion and rendering share the
        // generator, so swapping them would change the results.
        auto random =
            modelbuilder::DeterministicRandom::ForStream(seed ^ kMildStream, code, static_cast<std::uint64_t>(i));
        const auto distorted =
            modelbuilder::AugmentStrokes(strokes, modelbuilder::TrainingAugmentation(kMildStrength), random);
        const auto pen = modelbuilder::RenderPenInput(distorted, modelbuilder::PenSettings{}, random);
        out.push_back({code, modelbuilder::PenCharacterToPattern(pen), pen.boxSize});
    }
    return out;
}

}  // namespace

std::vector<modelbuilder::CharacterClass> ClassesOf(std::u32string_view characters) {
    std::vector<modelbuilder::CharacterClass> classes;
    for (char32_t c : characters) {
        const std::string utf8 = modelbuilder::EncodeUtf8(c);
        const std::string sjis = platform::Utf8ToCp932(utf8);
        // A character with a one-byte code, such as the letter A, is refused here.
        if (sjis.size() != 2) throw std::invalid_argument(utf8 + " has no two-byte Shift-JIS code");
        modelbuilder::CharacterClass entry;
        entry.codePoint = entry.drawingCodePoint = c;
        // Lead byte first: 0x82 and 0xA0 give 0x82A0. The unsigned casts stop bytes above 0x7F
        // from turning negative.
        entry.sjis =
            static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]));
        entry.classIndex = SjisToClassIndex(entry.sjis);
        entry.packedUtf8 = modelbuilder::PackUtf8(utf8);
        classes.push_back(entry);
    }
    return classes;
}

SynthesizedClasses SynthesizeClasses(const std::string& kanjivgDir,
                                     std::span<const modelbuilder::CharacterClass> classes, const SynthesisPlan& plan) {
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
        // The reference is copied here before the next line moves the whole training entry away.
        result.references.push_back({c.sjis, training.reference, static_cast<int>(kReferenceSide)});
        result.training.push_back(std::move(training));

        for (auto& mild : MildSamples(strokes, c.sjis, plan.mildSamples, plan.seed))
            result.mild.push_back(std::move(mild));
        // The settings are reused, so the test samples keep the seed of the training samples and
        // differ in count and kind.
        settings.count = plan.testSamples;
        settings.kind = modelbuilder::SampleKind::Test;
        for (auto& sample : modelbuilder::SynthesizeSamples(strokes, c.sjis, settings))
            result.test.push_back({c.sjis, std::move(sample.pattern), sample.referenceSize});
    }
    return result;
}

}  // namespace velmora::onlinetraining
