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
    int threads = 1;  // the model does not depend on the number
    int maxTemplatesPerClass = 3;   // the reference and at most this many - 1 variants
    // A variant is made from the samples of one shape (feature points per stroke) other than the
    // reference's when at least this share of the class's samples, and this many, have it.
    double variantShare = 0.15;
    int variantMinSamples = 3;
    int reestimationRounds = 3;
    SpreadPriors priors;
    // Every log-likelihood is multiplied by this; online scores grow in proportion. Measured with
    // the offline models of the same classes (train-online --offline): online score margins are
    // a tenth of the offline ones at scale 1 (after the fusion weights), and the fused ranking is
    // best from 2 to 4; from about 3 on the matcher's floor of -20.7 per term cuts off so many
    // terms that the online ranking alone gets worse. 2 is the largest scale clear of that.
    double scoreScale = 2.0;
    // When above 0, scoreScale is replaced by the scale that brings the median online score of
    // the samples against their own class to this value.
    double targetMedianScore = 0.0;
};

struct TrainingSummary {
    int classes = 0;
    int templates = 0;
    int variantTemplates = 0;
    int templatesTooLong = 0;        // references with more feature points than a template holds
    int classesWithoutTemplates = 0;
    int samples = 0;                 // the samples given, plus one reference per class
    int samplesNotPrepared = 0;
    int samplesNotAligned = 0;       // no template of the class fits them
    int positionEntriesUsed[2] = {0, 0};  // per parameter set (before the kanji, kanji)
    int pairEntriesUsed[2] = {0, 0};
    int transitionRowsUsed = 0;
    // Mean log-likelihood per feature record of the samples' best alignment, per round (at scale 1).
    std::vector<double> logLikelihoodPerRecord;
    double scoreScale = 1.0;
    double medianOwnScore = 0;       // online score of the samples against their own class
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
