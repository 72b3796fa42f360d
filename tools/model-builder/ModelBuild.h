#pragma once
// One model build from KanjiVG to the resource folder: class list, model strokes, samples and
// features, offline training, files. The online half (templates) will hang on the same class
// list and samples (see BuildModels).
#include <cstdint>
#include <string>
#include <vector>

#include "ClassList.h"
#include "OfflineModelTrainer.h"

namespace velmora::modelbuilder {

struct BuildSettings {
    std::string kanjivgDir;
    std::string outputDir;
    ClassSet classSet = ClassSet::Standard;
    int trainingSamples = 80;   // per class
    int heldOutSamples = 3;     // per class, training generator, other seeds: tunes delta
    int testSamples = 4;        // per class, test generator: judges the models
    std::uint64_t seed = 20261216;
    int threads = 2;
    bool showProgress = true;
    OfflineTrainingSettings offline;
};

struct BuildResult {
    std::vector<CharacterClass> classes;
    double ruleDelta = 0;
    double delta = 0;
    double heldOutTop1 = 0;
    std::vector<std::string> skippedDrawings;  // drawings that could not be read
};

// Raises std::runtime_error (or kanjivg::KanjiVgError) when the input cannot be read or an
// output file cannot be written.
BuildResult BuildModels(const BuildSettings& settings);

// Samples of the test generator for the classes, with their class numbers: the evaluation set.
struct LabelledSample {
    Sample sample;
    int label = 0;
};
std::vector<LabelledSample> MakeTestSamples(const std::string& kanjivgDir, const std::vector<CharacterClass>& classes,
                                            int perClass, std::uint64_t seed);

}  // namespace velmora::modelbuilder
