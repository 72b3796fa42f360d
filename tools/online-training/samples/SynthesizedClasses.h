#pragma once
// Training input and labelled evaluation patterns for the online model from KanjiVG drawings:
// training samples from the model builder's child-writing synthesis, mildly distorted patterns
// (light child augmentation) and the builder's stronger test samples, each from its own seeds.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ClassList.h"
#include "OnlineModelEvaluation.h"
#include "OnlineTrainingInput.h"

namespace velmora::onlinetraining {

struct SynthesisPlan {
    int trainingSamples = 20;  // per class, the first of them the clean drawing
    int mildSamples = 0;       // per class, held out
    int testSamples = 0;       // per class, held out
    std::uint64_t seed = 1;
};

struct SynthesizedClasses {
    std::vector<TrainingClass> training;
    std::vector<LabelledPattern> references;  // each class's reference strokes as written input
    std::vector<LabelledPattern> mild;
    std::vector<LabelledPattern> test;
};

// The classes of the given characters (each drawn by KanjiVG under its own code point), in the
// order given; raises std::invalid_argument for a character without a two-byte Shift-JIS code.
std::vector<modelbuilder::CharacterClass> ClassesOf(std::u32string_view characters);

// Raises kanjivg::KanjiVgError when a drawing cannot be read.
SynthesizedClasses SynthesizeClasses(const std::string& kanjivgDir,
                                     std::span<const modelbuilder::CharacterClass> classes, const SynthesisPlan& plan);

}  // namespace velmora::onlinetraining
