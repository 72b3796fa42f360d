/*
 * Loads an online and an offline model, makes sure both number their classes alike, then sends
 * each labelled pattern through the candidate cascade and the fused ranking. First places are
 * counted for the fusion and for each side alone, and the own class's scores and margins are
 * collected along the way. The numbering check comes before the loop because a merged candidate
 * carries one class number for both models. On both sides the smaller score is the better one.
 */
#include "ScoreBalance.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "Common/ModelFileNames.h"
#include "Common/ResourceDirectory.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CandidateCascade.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/MRFOnlineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"

namespace velmora::onlinetraining {
namespace {

// Comparing the counts first makes every index of the loop valid in both models; after that, each
// number must stand for the same character code.
void CheckNumbering(const MRFOnlineRecognizer& online, const MQDFOfflineRecognizer& offline) {
    const auto& classes = online.Classes();
    if (static_cast<int>(classes.size()) != offline.ClassCount())
        throw std::runtime_error("the online and offline models hold different numbers of classes");
    for (std::size_t c = 0; c < classes.size(); ++c) {
        if (offline.ClassToCode(static_cast<int>(c)) != classes[c].code)
            throw std::runtime_error("class " + std::to_string(c) + " is another character in the offline model");
    }
}

// The merged entry with the smallest score on one side (the first of equals).
int BestOn(const std::vector<int>& scores) {
    return static_cast<int>(std::min_element(scores.begin(), scores.end()) - scores.begin());
}

// Best other minus own on one side; nothing when no other candidate has a score there.
void AddMargin(const MergedCandidates& merged, int own, const std::vector<int>& side, std::vector<int>& out) {
    // The largest int marks that no other class has been seen with a score. Entries are compared
    // by class, not by position. With an own score of 120 and a best other of 150 the margin is
    // 30; with the two swapped it is -30.
    int bestOther = std::numeric_limits<int>::max();
    for (int i = 0; i < merged.Size(); ++i)
        if (merged.classes[i] != merged.classes[own]) bestOther = std::min(bestOther, side[i]);
    if (bestOther != std::numeric_limits<int>::max()) out.push_back(bestOther - side[own]);
}

}  // namespace

ScoreBalanceResult MeasureScoreBalance(const std::string& onlineDirectory, const std::string& offlineDirectory,
                                       std::span<const LabelledPattern> patterns) {
    const std::filesystem::path folder(onlineDirectory);
    MRFOnlineRecognizer online((folder / kOnlineTemplateFileName).string().c_str(),
                               (folder / kOnlineClassMapFileName).string().c_str());
    if (online.HasFailed()) throw std::runtime_error("the online model in " + onlineDirectory + " does not load");
    // The folder has to be set before MakeResourcePath builds the three file names below, and it
    // is not set back when the function returns.
    if (!SetResourceDirectory(offlineDirectory.c_str()))
        throw std::runtime_error("cannot use the model folder " + offlineDirectory);
    MQDFOfflineRecognizer offline(MakeResourcePath(kOfflineFineFileName), MakeResourcePath(kOfflineCompressionFileName),
                                  MakeResourcePath(kOfflineIndexFileName));
    if (!offline.IsLoaded()) throw std::runtime_error("the offline model in " + offlineDirectory + " does not load");
    CheckNumbering(online, offline);
    const OnlineClassMap admitted = online.FullClassMap();

    ScoreBalanceResult result;
    std::vector<std::int16_t> prefilterWork;
    CandidateTree tree;
    for (const auto& labelled : patterns) {
        ++result.patterns;
        const int index = SjisToClassIndex(labelled.code);
        const int own = index < kClassIndexCount ? admitted[index] : kNoClass;

        offline.SetReferenceSize(labelled.referenceSize);
        const MergedCandidates merged = RunCandidateCascade(online, offline, labelled.pattern, admitted, prefilterWork);
        // A pattern without candidates has already been counted, so it lowers every rate.
        if (merged.Size() == 0) continue;
        if (merged.offlineCount > 0 && merged.classes.front() == own) ++result.offlineTop1;
        if (merged.classes[BestOn(merged.onlineScores)] == own) ++result.onlineTop1;

        const std::vector<int> ranked = RankByCombinedScore(merged, merged.Size(), tree);
        // The ranking holds positions in the merged list, not class numbers, hence the lookup; the
        // position found then indexes both score lists.
        const auto hit =
            std::find_if(ranked.begin(), ranked.end(), [&](int entry) { return merged.classes[entry] == own; });
        if (hit == ranked.end()) continue;
        const auto rank = hit - ranked.begin();
        if (rank == 0) ++result.fusedTop1;
        if (rank < 10) ++result.fusedTop10;
        result.onlineOwn.push_back(merged.onlineScores[*hit]);
        result.offlineOwn.push_back(merged.offlineScores[*hit]);
        AddMargin(merged, *hit, merged.onlineScores, result.onlineMargin);
        AddMargin(merged, *hit, merged.offlineScores, result.offlineMargin);
    }
    return result;
}

}  // namespace velmora::onlinetraining
