#pragma once
// A stroke template made from one handwritten sample, for a class that the online model learns
// at run time (a registered character). The sample's feature records become the template's
// points: point 0 is the start before the first record and point j + 1 sits on record j, as in
// the trained templates. The parameter tables stay as they are: every point takes the position
// and pair entries of its class's set that explain the sample best, allowing for the spread of a
// writer's repetitions, and the transition rows that the model's own templates use most often.
#include <span>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineParameters.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplate.h"

namespace velmora {

// The longest template made from a sample: the trained templates stay below 128 points too.
constexpr int kMaxSampleTemplatePoints = 127;

// Empty when the records cannot make a template the matcher can use (fewer than two records, or
// more than kMaxSampleTemplatePoints - 1). modelClasses are the model's classes, whose templates
// give the transition rows.
std::vector<TemplatePoint> TemplateFromSample(std::span<const FeatureRecord> records, bool kanji,
                                              const OnlineParameters& parameters,
                                              std::span<const OnlineClass> modelClasses);

// The feature records of the online preparation of a copy of the pattern; empty when the pattern
// cannot be prepared.
std::vector<FeatureRecord> OnlineFeatureRecords(const CharacterPattern& pattern);

}  // namespace velmora
