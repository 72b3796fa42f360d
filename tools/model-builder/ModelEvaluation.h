#pragma once
// Judges written models on evaluation samples (of the test generator: stronger distortions,
// other seeds; or of the training generator under unused seeds), recognised through the
// engine's offline recognizer loaded from the written files. Confusions between characters that
// look alike in isolation (small and large kana, katakana and the kanji or hiragana of the same
// shape, Latin letters whose cases differ in size only) are counted apart: no offline shape
// feature can tell them apart; the size and context models of the engine must.
#include <memory>
#include <string>
#include <vector>

#include "ClassList.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "SampleSynthesizer.h"

namespace velmora::modelbuilder {

struct Confusion {
    int truth = 0;
    int answer = 0;
};

struct EvaluationReport {
    int samples = 0;
    int top1 = 0;
    int top10 = 0;
    int lookAlikeErrors = 0;  // top-1 errors that are a look-alike pair
    int kanaSamples = 0;
    int kanaTop1 = 0;
    std::vector<Confusion> errors;  // every top-1 error, in sample order

    double Top1Rate() const { return samples ? double(top1) / samples : 0; }
    double Top10Rate() const { return samples ? double(top10) / samples : 0; }
    // Top-1 when a look-alike answer counts as right.
    double Top1IgnoringLookAlikes() const { return samples ? double(top1 + lookAlikeErrors) / samples : 0; }
};

struct LabelledSample;

// The engine's offline recognizer on the files of modelDir. Points the engine's resource
// directory at modelDir (the recognizer finds its coarse dictionaries through it). Raises
// std::runtime_error when the models do not load.
std::unique_ptr<MQDFOfflineRecognizer> LoadOfflineRecognizer(const std::string& modelDir);

// The offline classes for one sample, best first (at most 35), as the one-character recognizer
// ranks them: first stage over every class, then fine rescoring.
std::vector<std::int32_t> RankOfflineClasses(MQDFOfflineRecognizer& recognizer, const Sample& sample);

// Recognises every sample with the offline recognizer of modelDir (first stage, second stage and
// fine rescoring, as the one-character recognizer runs it). Points the engine's resource
// directory at modelDir (the recognizer finds its coarse dictionaries through it). Raises
// std::runtime_error when the models do not load.
EvaluationReport EvaluateOfflineModel(const std::string& modelDir, const std::vector<CharacterClass>& classes,
                                      const std::vector<LabelledSample>& samples);

std::string FormatEvaluation(const EvaluationReport& report, const std::vector<CharacterClass>& classes);

}  // namespace velmora::modelbuilder
