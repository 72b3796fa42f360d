#pragma once
// Quantises the continuous template points into the engine's shared tables: the positions and the
// expected steps of each parameter set are clustered into as many entries as the set's tables
// hold, the step probabilities of all points into the shared transition rows; the spread of each
// entry comes from the observations of the points it serves. Every table entry is filled: the
// entries no point uses hold a broad neutral form.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "GaussianEstimate.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineParameters.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplate.h"
#include "TemplateModel.h"

namespace velmora::onlinetraining {

// The spreads' priors, in units of the 300-unit online frame.
struct SpreadPriors {
    double positionDeviation = 10.0;
    double stepDeviation = 12.0;
    double weight = 2.0;  // pseudo-observations of the prior deviation
    double minDeviation = 3.0;
    double referenceDeviation = 10.0;  // the forms' common offset (see MakeForm)
};

struct QuantizedSet {
    std::vector<Vec2> positionMeans;
    std::vector<Covariance2> positionSpreads;
    std::vector<Vec2> stepMeans;
    std::vector<Covariance2> stepSpreads;
    int positionsUsed = 0;
    int stepsUsed = 0;
};

struct QuantizedModel {
    std::array<QuantizedSet, 2> sets;                            // [0] before the kanji, [1] the kanji
    std::vector<std::array<double, kStepKinds>> transitionLogs;  // log-probabilities per row
    int transitionsUsed = 0;
    // Per class, per template, its points as table indexes.
    std::vector<std::vector<std::vector<TemplatePoint>>> points;
};

// The clustering runs on `threads` threads; the result does not depend on their number.
QuantizedModel Quantize(std::span<const ClassModel> classes, const SpreadPriors& priors, std::uint64_t seed,
                        int threads = 1);

// The tables with every log-likelihood (forms and transitions) multiplied by scale.
OnlineParameters Materialize(const QuantizedModel& model, const SpreadPriors& priors, double scale);

}  // namespace velmora::onlinetraining
