/*
 * Measures a finished model by running labelled patterns through the engine's recognizer and
 * counting where each pattern's own class ends up. The label's code becomes a class number through
 * the full class map, preselection proposes candidates from that same map, and matching leaves the
 * kept classes and their scores in two parallel lists read in rank order. All totals gather in one
 * result, from which the rates are worked out later.
 */
#include "OnlineModelEvaluation.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "Common/ModelFileNames.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/MRFOnlineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"

namespace velmora::onlinetraining {
namespace {

// The one-character recognizer keeps 30 online classes; ten are enough to rank.
constexpr int kKept = 10;

}  // namespace

EvaluationResult EvaluateOnlineModel(const std::string& directory, std::span<const LabelledPattern> patterns) {
    const std::filesystem::path folder(directory);
    MRFOnlineRecognizer recognizer((folder / kOnlineTemplateFileName).string().c_str(),
                                   (folder / kOnlineClassMapFileName).string().c_str());
    if (recognizer.HasFailed()) throw std::runtime_error("the online model in " + directory + " does not load");
    const OnlineClassMap activeMap = recognizer.FullClassMap();

    EvaluationResult result;
    std::vector<std::int16_t> prefiltered;
    std::vector<int> classes, scores;
    for (const auto& labelled : patterns) {
        ++result.patterns;
        const int index = SjisToClassIndex(labelled.code);
        // The range check keeps a code without a class index from reading past the map. Such a
        // pattern still counts in the total.
        const int own = index < kClassIndexCount ? activeMap[index] : kNoClass;
        // The input is read-only, so the recognizer gets a copy, made before the clock starts.
        CharacterPattern pattern = labelled.pattern;
        const auto start = std::chrono::steady_clock::now();
        const int count = recognizer.PrefilterClasses(pattern, prefiltered, activeMap);
        classes.assign(prefiltered.begin(), prefiltered.begin() + count);
        scores.assign(classes.size(), 0);
        const int kept = recognizer.MatchClasses(pattern, classes, scores, kKept);
        result.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        bool competitorSeen = false;
        for (int rank = 0; rank < kept; ++rank) {
            if (classes[rank] == own) {
                if (rank == 0) ++result.top1;
                ++result.top10;
                result.ownScores.push_back(scores[rank]);
            } else if (!competitorSeen) {
                // The first class in rank order that is not the own one: rank 1 when the own class
                // leads, otherwise rank 0.
                competitorSeen = true;
                result.competitorScores.push_back(scores[rank]);
            }
        }
    }
    return result;
}

}  // namespace velmora::onlinetraining
