#pragma once
// The gap classifier from synthetic lines: the engine's segmenter proposes the cuts of each line
// and computes their eleven features, the known glyph boundaries label them, and an RBF
// support-vector machine (libsvm) learns boundary against no boundary on the features normalised
// by their mean and deviation. Its support vectors go into the engine's model record.
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "LatticeManager/Segmentation/GapClassifierModel.h"
#include "Recognizer/Ink/InkSet.h"
#include "SyntheticLine.h"

namespace velmora::linemodels {

struct GapSample {
    std::array<std::int32_t, segmentation::kGapFeatureCount> features{};
    bool boundary = false;
};

// The proposed cuts of the line, each labelled by whether a glyph starts at its stroke.
std::vector<GapSample> CollectGapSamples(const SyntheticLine& line);

// The line's strokes as the engine's segmentation takes them, and the strokes that begin a glyph
// after the first one: the line's true character boundaries.
InkSet SegmentationInkOf(const SyntheticLine& line);
std::set<int> BoundaryStrokes(const SyntheticLine& line);

struct GapTrainingSettings {
    // Chosen on held-out synthetic lines: accuracy varies by under one point over C 2 ... 32 and
    // gamma 0.5 ... 2 per feature, and more samples help a little.
    double cost = 8.0;                       // the SVM's C
    double gammaPerFeature = 2.0;            // gamma = gammaPerFeature / 11 on normalised features
    std::size_t maxTrainingSamples = 15000;  // evenly thinned beyond this
};

// Raises std::invalid_argument when the samples do not hold both labels.
segmentation::GapClassifierModel TrainGapClassifier(const std::vector<GapSample>& samples,
                                                    const GapTrainingSettings& settings);

// Share of samples whose decision value (the engine's own) has the sign of their label.
double GapAccuracy(const segmentation::GapClassifierModel& model, const std::vector<GapSample>& samples);

}  // namespace velmora::linemodels
