#pragma once
// Trains the online classifier's model: templates from the reference strokes (and typical
// variants from the samples), prepared by the engine's own online preparation; the position,
// pair and transition tables by clustering and then by re-estimation from alignments of the
// samples that the engine's matcher itself finds; and one scale for every log-likelihood, so
// that the online scores can be brought into balance with the offline ones under the fixed
// fusion weights. The result is deterministic: the same input and seed give the same model.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineClassMap.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineParameters.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateImage.h"
#include "OnlineTrainingInput.h"
#include "ParameterQuantizer.h"

namespace velmora::onlinetraining {

struct OnlineTrainingSettings {
    std::uint64_t seed = 1;
    int threads = 1;               // the model does not depend on the number
    int maxTemplatesPerClass = 3;  // the reference and at most this many - 1 variants
    // A variant is made from the samples of one shape (feature points per stroke) other than the
    // reference's when at least this share of the class's samples, and this many, have it.
    double variantShare = 0.15;
    int variantMinSamples = 3;
    int reestimationRounds = 3;
    SpreadPriors priors;
    // Every log-likelihood is multiplied by this; online scores grow in proportion, and the
    // online ranking stays as it is (see Materialize). Measured on 3215 classes (kana, JIS level-1
    // kanji, digits, letters, punctuation) with offline models of the same classes on held-out
    // samples of the stronger test distortions: at scale 2 the median online margin to the best
    // other class, times its fusion weight, equals the offline one (ratio 1.08; 0.56 on mildly
    // distorted samples), and the fused top-1 is 93.1% at scales 1 to 3 (92.9% at 4), against
    // 85.6% online alone and 81.8% offline alone.
    double scoreScale = 2.0;
    // When above 0, scoreScale is replaced by the scale that brings the median online score of
    // the samples against their own class to this value.
    double targetMedianScore = 0.0;
};

struct TrainingSummary {
    int classes = 0;
    int templates = 0;
    int variantTemplates = 0;
    int templatesTooLong = 0;  // references with more feature points than a template holds
    int classesWithoutTemplates = 0;
    int samples = 0;  // the samples given, plus one reference per class
    int samplesNotPrepared = 0;
    int samplesNotAligned = 0;            // no template of the class fits them
    int positionEntriesUsed[2] = {0, 0};  // per parameter set (before the kanji, kanji)
    int pairEntriesUsed[2] = {0, 0};
    int transitionRowsUsed = 0;
    // Mean log-likelihood per feature record of the samples' best alignment, per round (at scale 1).
    std::vector<double> logLikelihoodPerRecord;
    double scoreScale = 1.0;
    double medianOwnScore = 0;  // online score of the samples against their own class
};

struct TrainedOnlineModel {
    std::vector<OnlineClassTemplates> classes;  // in class order: ascending class index
    OnlineParameters parameters;
    OnlineClassMap classMap{};
    TrainingSummary summary;
};

// Raises std::invalid_argument for a code without a class index or a code given twice. Classes
// are numbered in the order of their class indexes, as the offline model numbers them.
TrainedOnlineModel TrainOnlineModel(std::span<const TrainingClass> classes, const OnlineTrainingSettings& settings);

}  // namespace velmora::onlinetraining
