#pragma once
// Synthesises the samples of every class and computes their two directional feature vectors
// (strokes as written, and strokes joined into one) with the engine's extractor, at the
// reference size the recognizer would use. Classes are spread over threads; the tables come out
// in class order whatever the timing.
#include <vector>

#include "FeatureTable.h"
#include "ProgressBar.h"
#include "SampleSynthesizer.h"

namespace velmora::modelbuilder {

struct ClassModel {
    StrokeSet strokes;
    std::uint64_t key = 0;   // seeds the class's samples (its Shift-JIS code: stable across class sets)
    int sampleFactor = 1;    // the class takes this many times the settings' sample count
    WritingVariety variety;  // of its training samples
};

struct CollectedFeatures {
    FeatureTable primary;  // ExtractFeatures
    FeatureTable joined;   // ExtractJoinedFeatures
};

CollectedFeatures CollectFeatures(const std::vector<ClassModel>& classes, const SynthesisSettings& settings,
                                  int threads, ProgressBar& progress);

}  // namespace velmora::modelbuilder
