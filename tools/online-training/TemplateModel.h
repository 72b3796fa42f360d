#pragma once
// The online templates while they are trained: per template point its position, the expected
// step to the next record for each of the matcher's three steps (stay, next point, skip one) and
// the probabilities of those steps, in continuous values, together with what the last alignment
// round observed there. Quantisation into the shared tables happens elsewhere.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "GaussianEstimate.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineParameters.h"

namespace velmora::onlinetraining {

// A pattern as the engine prepares it for online matching, with its number of feature points per
// stroke (the shape of the sequence: samples of one shape correspond record for record).
struct PreparedPattern {
    std::vector<FeatureRecord> records;
    std::vector<int> shape;
};

// Through the engine's own preparation, on a copy; nothing when the engine cannot prepare it.
std::optional<PreparedPattern> PreparePattern(const CharacterPattern& pattern);

struct TemplatePointModel {
    Vec2 anchor;  // the starting position, kept as a prior
    Vec2 position;
    std::array<Vec2, kStepKinds> stepAnchor{};
    std::array<Vec2, kStepKinds> step{};
    // Whether the matcher ever scores the step's pair term (steps that leave the template do not).
    std::array<bool, kStepKinds> stepScored{};
    std::array<double, kStepKinds> stepProbability{};

    // The last alignment round.
    Moments2 positionSeen;
    std::array<Moments2, kStepKinds> stepSeen;
    std::array<double, kStepKinds> stepsTaken{};
};

// Point 0 is the start before the first record: only its transition row is ever used.
struct TemplateModel {
    std::vector<TemplatePointModel> points;
};

// A template of records.size() + 1 points, point j + 1 on record j: the reference itself, or the
// mean of several samples of one shape.
TemplateModel TemplateFromPositions(std::span<const Vec2> positions);
std::vector<Vec2> PositionsOf(std::span<const FeatureRecord> records);

// Adds one aligned pattern (states[i]: the state of record i) to the points' observations.
void AddAlignment(TemplateModel& model, std::span<const FeatureRecord> records, std::span<const int> states);
void ClearObservations(TemplateModel& model);
// New positions, steps and step probabilities from the observations, each shrunk towards its
// anchor (or its prior probabilities) with a weight of one observation.
void Reestimate(TemplateModel& model);

}  // namespace velmora::onlinetraining

namespace velmora::onlinetraining {

// One class of the model being trained: its code and templates (none when the reference could
// not be prepared; the class then only keeps the numbering in step with the offline model).
struct ClassModel {
    std::uint16_t code = 0;
    std::vector<TemplateModel> templates;
};

}  // namespace velmora::onlinetraining
