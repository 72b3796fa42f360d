#include "SampleSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ChildWritingAugmenter.h"
#include "DeterministicRandom.h"
#include "FlickedMarks.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/DistortionGenerator.h"
#include "LatticeManager/VelmoraCharacterRecognizer/RawPointList.h"
#include "SegmentationResampling.h"
#include "VariedWriting.h"

namespace velmora::modelbuilder {

namespace {

// Separate random streams for the two kinds, so that test samples never repeat training ones.
constexpr std::uint64_t kTrainingStream = 0x7472616Eull;
constexpr std::uint64_t kTestStream = 0x74657374ull;
// The choice of segmentation resampling draws from a stream of its own, so that switching it on
// or changing its share leaves every sample's handwriting as it was.
constexpr std::uint64_t kSegmentedStream = 0x7365676Dull;
// Mouse ink: the choice of the training samples that take it, and the test generator's own.
constexpr std::uint64_t kMouseStream = 0x6D6F7573ull;
constexpr std::uint64_t kMouseTestStream = 0x6D746573ull;
// The choice of the training samples whose short marks are flicked, and their flicks' steps.
constexpr std::uint64_t kFlickStream = 0x666C6963ull;
// The tracing task's writing area, where the mouse-ink test samples are captured.
constexpr int kWritingAreaPixels = 720;

// Placed as the tracing task shows its model (the model's box fills the writing area), which the
// child writes over: a little smaller than the model at most, and hardly off its place.
PenSettings TestPen() {
    PenSettings pen;
    pen.minSpacing = 0.02;
    pen.maxSpacing = 0.07;
    pen.maxShake = 0.01;
    pen.minFill = 0.9;
    pen.maxOffset = 0.03;
    return pen;
}

int LongerSide(const CharacterPattern& pattern) {
    auto copy = pattern;
    ComputeBoundingBox(copy);
    return std::max(copy.box.right - copy.box.left + 1, copy.box.bottom - copy.box.top + 1);
}

// One of the registration's distortions, drawn from its kinds and magnitudes. The result lies in
// the generator's 250 box, so the reference size is scaled with it.
void Distort(Sample& sample, DeterministicRandom& random) {
    static const DistortionGenerator generator;
    const int before = LongerSide(sample.pattern);
    const int kind = random.UniformInt(0, 10);
    const double theta = DistortionGenerator::Magnitude(random.UniformInt(1, DistortionGenerator::kMagnitudeCount));
    const double a = random.Chance(0.5) ? theta : -theta;
    const double b = random.Chance(0.5) ? theta : -theta;
    CharacterPattern source = sample.pattern;
    DistortionGenerator::Normalize(source);
    const bool mirror = kind >= 7 && random.Chance(0.5);
    if (mirror) DistortionGenerator::MirrorX(source);
    generator.Transform(source, a, b, DistortionGenerator::kCentre, DistortionGenerator::kCentre, sample.pattern, kind);
    if (mirror) DistortionGenerator::MirrorX(sample.pattern);
    const int after = LongerSide(sample.pattern);
    sample.referenceSize = std::max(1, static_cast<int>(std::lround(sample.referenceSize * double(after) / before)));
}

bool TakesSegmentationResampling(const SynthesisSettings& settings, std::uint64_t classKey, int index) {
    if (settings.kind == SampleKind::Test || index == 0 || settings.segmentedShare <= 0) return false;
    return DeterministicRandom::ForStream(settings.seed ^ kSegmentedStream, classKey, static_cast<std::uint64_t>(index))
        .Chance(settings.segmentedShare);
}

bool TakesMouseInk(const SynthesisSettings& settings, std::uint64_t classKey, int index) {
    if (settings.kind == SampleKind::Test || index == 0 || settings.mouseShare <= 0) return false;
    return DeterministicRandom::ForStream(settings.seed ^ kMouseStream, classKey, static_cast<std::uint64_t>(index))
        .Chance(settings.mouseShare);
}

// The flick's random stream when the sample takes one.
std::optional<DeterministicRandom> FlickStream(const SynthesisSettings& settings, std::uint64_t classKey, int index) {
    if (settings.kind == SampleKind::Test || index == 0 || settings.flickShare <= 0) return std::nullopt;
    auto random =
        DeterministicRandom::ForStream(settings.seed ^ kFlickStream, classKey, static_cast<std::uint64_t>(index));
    if (!random.Chance(settings.flickShare)) return std::nullopt;
    return random;
}

DeterministicRandom SampleStream(std::uint64_t seed, bool test, std::uint64_t classKey, int index) {
    return DeterministicRandom::ForStream(seed ^ (test ? kTestStream : kTrainingStream), classKey,
                                          static_cast<std::uint64_t>(index));
}

// Training: the first sample is the clean model, the rest of every strength in the variety's
// range; a share of them (drawn only when there is one) also takes the varied writing.
// A mouse-ink training sample takes the child augmentation at its drawn strength, then mouse ink
// of a strength of its own.
PenCharacter SamplePen(const StrokeSet& model, bool test, int index, const WritingVariety& variety, bool mouse,
                       const PenSettings& pen, DeterministicRandom& random) {
    const AugmentationSettings augmentation =
        test ? TestAugmentation()
             : TrainingAugmentation(index == 0 ? 0.0 : random.Uniform(variety.weakest, variety.strongest));
    StrokeSet strokes = AugmentStrokes(model, augmentation, random);
    if (mouse) {
        const MouseInkSettings ink = TrainingMouseInk(random.Uniform(0.3, 1.0));
        PenSettings mousePen = pen;
        mousePen.speedSpread = ink.speedSpread;
        return RenderPenInput(MouseStrokes(strokes, ink, random), mousePen, random);
    }
    if (!test && index > 0 && variety.variedShare > 0 && random.Chance(variety.variedShare)) {
        strokes = VaryStrokes(strokes, TrainingVariation(random.Uniform(0.2, 0.9)), random);
        return RenderPenInput(strokes, VariedPen(), random);
    }
    return RenderPenInput(strokes, pen, random);
}

// The pen of the training samples: the renderer's, down to the given least fill.
PenSettings TrainingPen(double minFill) {
    PenSettings pen;
    pen.minFill = minFill;
    return pen;
}

}  // namespace

std::vector<RawPoint> PenCharacterToPoints(const PenCharacter& pen) {
    std::vector<RawPoint> points;
    for (const auto& stroke : pen.strokes) {
        if (stroke.empty()) continue;
        const std::size_t first = points.size();
        for (const auto& p : stroke) {
            points.push_back({static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y), kRawPointInside});
        }
        if (stroke.size() == 1) points.push_back(points.back());
        points[first].state = kRawPointStrokeStart;
        points.back().state = kRawPointStrokeEnd;
    }
    return points;
}

CharacterPattern PenCharacterToPattern(const PenCharacter& pen) {
    const std::vector<RawPoint> points = PenCharacterToPoints(pen);
    return BuildPattern(RawPointList{points.data(), static_cast<std::int32_t>(points.size())});
}

std::vector<Sample> SynthesizeSamples(const StrokeSet& model, std::uint64_t classKey,
                                      const SynthesisSettings& settings) {
    const bool test = settings.kind == SampleKind::Test;
    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(std::max(0, settings.count)));
    for (int i = 0; i < settings.count; ++i) {
        auto random = SampleStream(settings.seed, test, classKey, i);
        PenCharacter pen = SamplePen(model, test, i, settings.variety, TakesMouseInk(settings, classKey, i),
                                     test ? TestPen() : TrainingPen(settings.minFill), random);
        // Sent ink first: segmentation resamples what the engine was sent.
        if (auto flick = FlickStream(settings, classKey, i)) pen = WithSentFlicks(pen, *flick);
        if (TakesSegmentationResampling(settings, classKey, i)) pen = ResampleAsSegmentation(pen);
        Sample sample{PenCharacterToPattern(pen), pen.boxSize};
        if (sample.pattern.strokes.empty()) continue;
        if (!test && i > 0 && random.Chance(settings.distortedShare)) Distort(sample, random);
        samples.push_back(std::move(sample));
    }
    return samples;
}

std::vector<PenCharacter> SynthesizeTestPenInput(const StrokeSet& model, std::uint64_t classKey, int count,
                                                 std::uint64_t seed) {
    std::vector<PenCharacter> pens;
    for (int i = 0; i < count; ++i) {
        PenCharacter pen = TestPenInput(model, classKey, i, seed);
        if (pen.strokes.empty()) continue;
        pens.push_back(std::move(pen));
    }
    return pens;
}

namespace {

PenCharacter UnlessEmpty(PenCharacter pen) {
    if (PenCharacterToPattern(pen).strokes.empty()) return {};
    return pen;
}

}  // namespace

PenCharacter TestPenInput(const StrokeSet& model, std::uint64_t classKey, int index, std::uint64_t seed) {
    auto random = SampleStream(seed, true, classKey, index);
    return UnlessEmpty(SamplePen(model, true, index, {}, false, TestPen(), random));
}

// The renderer draws the fill and the offset whatever their ranges, so a range of one value keeps
// every later draw (point spacing, tremor) where it was.
PenCharacter TestPenInputAt(const StrokeSet& model, std::uint64_t classKey, int index, std::uint64_t seed,
                            const Placement& placement) {
    PenSettings pen = TestPen();
    pen.minFill = pen.maxFill = placement.fill;
    pen.maxOffset = 0;
    pen.shiftX = placement.shiftX;
    pen.shiftY = placement.shiftY;
    auto random = SampleStream(seed, true, classKey, index);
    return UnlessEmpty(SamplePen(model, true, index, {}, false, pen, random));
}

// A mouse move every 0.7 to 3 % of the writing area at an even pace, far less into a corner.
PenCharacter MouseTestPenInput(const StrokeSet& model, std::uint64_t classKey, int index, std::uint64_t seed) {
    auto random = DeterministicRandom::ForStream(seed ^ kMouseTestStream, classKey, static_cast<std::uint64_t>(index));
    const MouseInkSettings ink = TestMouseInk();
    PenSettings pen = TestPen();
    pen.minBox = pen.maxBox = kWritingAreaPixels;
    pen.minSpacing = 0.007;
    pen.maxSpacing = 0.03;
    pen.speedSpread = ink.speedSpread;
    const StrokeSet strokes = MouseStrokes(AugmentStrokes(model, TestAugmentation(), random), ink, random);
    return UnlessEmpty(RenderPenInput(strokes, pen, random));
}

}  // namespace velmora::modelbuilder
