#pragma once
// Handwriting samples of one class made from its model strokes: training samples with the child
// augmentation, a share of them resampled as segmentation resamples ink, a share further
// distorted by the registration's distortion generator, and
// evaluation samples from the stronger test augmentation under other seeds. The same strokes,
// class key and seed always give the same samples.
#include <cstdint>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/RawPointList.h"
#include "PenInputRenderer.h"
#include "StrokeGeometry.h"

namespace velmora::modelbuilder {

struct Sample {
    CharacterPattern pattern;  // as BuildPattern makes it from the pen points
    int referenceSize = 0;     // the writing-box size the recognizer would be given
};

enum class SampleKind {
    Training,  // child augmentation of varying strength, some with generator distortions
    Test,      // stronger augmentation of another kind (elastic warp, broken strokes)
};

// How widely a class's training samples vary: the range of the child augmentation's strength
// (after the clean first sample) and the share that also takes the varied writing.
struct WritingVariety {
    double weakest = 0.15;
    double strongest = 1.4;
    double variedShare = 0.0;
};

struct SynthesisSettings {
    int count = 0;
    std::uint64_t seed = 1;
    SampleKind kind = SampleKind::Training;
    double distortedShare = 0.3;  // training samples that also get a generator distortion
    // Training samples (after the clean first one) whose pen points first go through the
    // segmentation's resampling, as the segmenting path presents ink to the recognizer.
    double segmentedShare = 0.0;
    WritingVariety variety;  // of the training samples
    // Training samples (after the clean first one) written as with a mouse, chosen from a stream of
    // their own so that the others stay as they were.
    double mouseShare = 0.0;
    // Training samples (after the clean first one) whose short marks are drawn as a quick mouse
    // flick and thinned as the tracing task and the input pad send ink (every third point), from a
    // stream of their own: the mark reaches the engine as one or two points.
    double flickShare = 0.0;
    // The least share of the writing box that a training sample's model box takes (at most all of
    // it): the tracing task shows its model at 85 to 100 % of the writing area and a child writes a
    // little inside it, and the offline features follow the ink's size in the box.
    double minFill = PenSettings{}.minFill;
};

std::vector<Sample> SynthesizeSamples(const StrokeSet& model, std::uint64_t classKey,
                                      const SynthesisSettings& settings);

// The pen input of the test samples, before it becomes patterns: the same characters that
// SynthesizeSamples gives for SampleKind::Test with this seed, for callers that feed a recognizer
// through its ink interface.
std::vector<PenCharacter> SynthesizeTestPenInput(const StrokeSet& model, std::uint64_t classKey, int count,
                                                 std::uint64_t seed);

// Test sample `index` of that generator (empty when its pattern would be).
PenCharacter TestPenInput(const StrokeSet& model, std::uint64_t classKey, int index, std::uint64_t seed);

// Where the tracing task shows its model in the writing box: the model box's share of the box side,
// and its shift from the centre as shares of the box side.
struct Placement {
    double fill = 1.0;
    double shiftX = 0;
    double shiftY = 0;
};
// Test sample `index` with the same handwriting, pen speed and box, placed as given.
PenCharacter TestPenInputAt(const StrokeSet& model, std::uint64_t classKey, int index, std::uint64_t seed,
                            const Placement& placement);

// Test sample `index` of the mouse-ink generator: the test augmentation, then mouse ink, in a box
// of the task's writing area (720 pixels) with a point at every mouse move, from random streams of
// its own.
PenCharacter MouseTestPenInput(const StrokeSet& model, std::uint64_t classKey, int index, std::uint64_t seed);

// The recognizer's point list of these pen points (a one-point stroke holds its point twice,
// start then end, as the recognizer's own list repeats it). Coordinates keep their low 16 bits.
std::vector<RawPoint> PenCharacterToPoints(const PenCharacter& pen);
// The pattern the recognizer builds from that point list.
CharacterPattern PenCharacterToPattern(const PenCharacter& pen);

}  // namespace velmora::modelbuilder
