/*
 * Measures the offline models of a folder on labelled samples and puts the result into words. The
 * recognizer is loaded once, each sample is ranked by a coarse pass and a fine rescoring, and the
 * ranking is compared with the sample's label to fill a report. Labels and candidates are both
 * positions in the class list, so the list given must be the one the models were built from.
 */
#include "ModelEvaluation.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "Common/ResourceDirectory.h"
#include "LookAlikes.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "ModelBuild.h"
#include "Common/ModelFileNames.h"

namespace velmora::modelbuilder {

namespace {

std::string Show(const CharacterClass& k) { return EncodeUtf8(k.codePoint); }

}  // namespace

std::unique_ptr<MQDFOfflineRecognizer> LoadOfflineRecognizer(const std::string& modelDir) {
    // The resource directory has to be set first, since MakeResourcePath builds the three file
    // paths below from it.
    if (!SetResourceDirectory(modelDir.c_str())) throw std::runtime_error("cannot use the model folder " + modelDir);
    auto recognizer = std::make_unique<MQDFOfflineRecognizer>(MakeResourcePath(kOfflineFineFileName),
                                                              MakeResourcePath(kOfflineCompressionFileName),
                                                              MakeResourcePath(kOfflineIndexFileName));
    if (!recognizer->IsLoaded()) throw std::runtime_error("the offline models in " + modelDir + " do not load");
    return recognizer;
}

std::vector<std::int32_t> RankOfflineClasses(MQDFOfflineRecognizer& recognizer, const Sample& sample) {
    // The room here and the 70 passed to ClassifyPrimary belong together; change them together.
    std::vector<std::int32_t> candidates(70), scores(70);
    recognizer.ResetCandidateClasses();
    recognizer.SetReferenceSize(sample.referenceSize);
    // A copy, so that the caller's sample stays as it is whatever the classifier does with the
    // pattern.
    CharacterPattern pattern = sample.pattern;
    const int found = recognizer.ClassifyPrimary(pattern, candidates.data(), 200, 70);
    // RescoreFine works on the same buffer, and its return value cuts off the unused rest; the
    // scores are dropped.
    candidates.resize(static_cast<std::size_t>(recognizer.RescoreFine(candidates.data(), scores.data(), found, 35)));
    return candidates;
}

EvaluationReport EvaluateOfflineModel(const std::string& modelDir, const std::vector<CharacterClass>& classes,
                                      const std::vector<LabelledSample>& samples) {
    const auto recognizer = LoadOfflineRecognizer(modelDir);
    EvaluationReport report;
    for (const auto& [sample, label] : samples) {
        const std::vector<std::int32_t> candidates = RankOfflineClasses(*recognizer, sample);
        const int ranked = static_cast<int>(candidates.size());
        const auto end = candidates.end();
        const auto hit = std::find(candidates.begin(), end, label);
        ++report.samples;
        const bool kana = IsKana(classes[label].sjis);
        report.kanaSamples += kana;
        if (hit != end && hit - candidates.begin() < 10) ++report.top10;
        // With no candidates, begin equals end and the first test holds, so without ranked > 0 an
        // empty ranking would count as correct.
        if (hit == candidates.begin() && ranked > 0) {
            ++report.top1;
            report.kanaTop1 += kana;
            continue;
        }
        const int answer = ranked > 0 ? candidates[0] : -1;
        report.errors.push_back({label, answer});
        // The test for -1, which stands for no answer, must come first because answer indexes
        // classes. A look-alike error is also kept among the errors.
        if (answer >= 0 && modules::IsLookAlikePair(classes[label].codePoint, classes[answer].codePoint))
            ++report.lookAlikeErrors;
    }
    return report;
}

std::string FormatEvaluation(const EvaluationReport& report, const std::vector<CharacterClass>& classes) {
    std::string out;
    char line[256];
    // snprintf cuts a longer line to the buffer, and the test on kanaSamples avoids dividing by
    // zero.
    std::snprintf(line, sizeof line,
                  "test samples %d: top-1 %.2f %%, top-10 %.2f %%; look-alike errors %d (top-1 without them %.2f %%); "
                  "kana top-1 %.2f %% of %d\n",
                  report.samples, 100 * report.Top1Rate(), 100 * report.Top10Rate(), report.lookAlikeErrors,
                  100 * report.Top1IgnoringLookAlikes(),
                  report.kanaSamples ? 100.0 * report.kanaTop1 / report.kanaSamples : 0.0, report.kanaSamples);
    out += line;
    std::map<std::pair<int, int>, int> counts;
    for (const auto& e : report.errors) ++counts[{e.truth, e.answer}];
    std::vector<std::pair<int, std::pair<int, int>>> ordered;
    // Negated counts put the most frequent first in an ascending sort: -7 comes before -3. Equal
    // counts follow the class numbers.
    for (const auto& [pair, n] : counts) ordered.push_back({-n, pair});
    std::sort(ordered.begin(), ordered.end());
    out += "most frequent confusions (truth -> answer x count):";
    for (std::size_t i = 0; i < std::min<std::size_t>(ordered.size(), 30); ++i) {
        const auto [truth, answer] = ordered[i].second;
        out.append(" ").append(Show(classes[truth])).append("->").append(answer >= 0 ? Show(classes[answer]) : "?");
        out.append("x").append(std::to_string(-ordered[i].first));
    }
    out += "\n";
    return out;
}

}  // namespace velmora::modelbuilder
