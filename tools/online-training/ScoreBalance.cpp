#include "ScoreBalance.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "Common/ResourceDirectory.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/MRFOnlineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"

namespace velmora::onlinetraining {
namespace {

// The list sizes of the one-character recognizer.
constexpr int kCoarseCount = 200;
constexpr int kFineCount = 70;
constexpr int kRescored = 35;
constexpr int kOnlineKept = 30;

struct Candidate {
    int cls = 0;
    int online = -1;  // -1: still to be computed
    int offline = -1;
    double combined = 0;
};

void CheckNumbering(const MRFOnlineRecognizer& online, const MQDFOfflineRecognizer& offline) {
    const auto& classes = online.Classes();
    if (static_cast<int>(classes.size()) != offline.ClassCount())
        throw std::runtime_error("the online and offline models hold different numbers of classes");
    for (std::size_t c = 0; c < classes.size(); ++c) {
        if (offline.ClassToCode(static_cast<int>(c)) != classes[c].code)
            throw std::runtime_error("class " + std::to_string(c) + " is another character in the offline model");
    }
}

// Best other minus own on one side; nothing when no other candidate has a score there.
void AddMargin(const std::vector<Candidate>& merged, const Candidate& own, int Candidate::*side,
               std::vector<int>& out) {
    int bestOther = std::numeric_limits<int>::max();
    for (const auto& c : merged)
        if (c.cls != own.cls) bestOther = std::min(bestOther, c.*side);
    if (bestOther != std::numeric_limits<int>::max()) out.push_back(bestOther - own.*side);
}

}  // namespace

ScoreBalanceResult MeasureScoreBalance(const std::string& onlineDirectory, const std::string& offlineDirectory,
                                       std::span<const LabelledPattern> patterns) {
    const std::filesystem::path folder(onlineDirectory);
    MRFOnlineRecognizer online((folder / kOnlineTemplateFileName).string().c_str(),
                               (folder / kOnlineClassMapFileName).string().c_str());
    if (online.HasFailed()) throw std::runtime_error("the online model in " + onlineDirectory + " does not load");
    if (!SetResourceDirectory(offlineDirectory.c_str()))
        throw std::runtime_error("cannot use the model folder " + offlineDirectory);
    MQDFOfflineRecognizer offline(MakeResourcePath("ja_JP_w_offlineFine.res"),
                                  MakeResourcePath("ja_JP_w_offlineDimCompression.res"),
                                  MakeResourcePath("ja_JP_w_offlineIndex.res"));
    if (!offline.IsLoaded()) throw std::runtime_error("the offline model in " + offlineDirectory + " does not load");
    CheckNumbering(online, offline);
    const OnlineClassMap activeMap = online.FullClassMap();

    ScoreBalanceResult result;
    std::vector<std::int16_t> prefiltered;
    std::vector<std::int32_t> listA(kFineCount), listB(kFineCount), scoresA(kFineCount);
    std::vector<int> matched, matchedScores;
    for (const auto& labelled : patterns) {
        ++result.patterns;
        const int index = SjisToClassIndex(labelled.code);
        const int own = index < kClassIndexCount ? activeMap[index] : kNoClass;

        CharacterPattern onlineCopy = labelled.pattern;
        CharacterPattern primaryCopy = labelled.pattern;
        CharacterPattern secondaryCopy = labelled.pattern;
        const int count = online.PrefilterClasses(onlineCopy, prefiltered, activeMap);
        offline.SetCandidateClasses(prefiltered.data(), count);
        offline.SetReferenceSize(labelled.referenceSize);
        const int foundA = offline.ClassifyPrimary(primaryCopy, listA.data(), kCoarseCount, kFineCount);
        const int foundB = offline.ClassifySecondary(secondaryCopy, listB.data(), kCoarseCount, kFineCount);
        // The fine rescoring and the offline scores read the primary stage's compressed vector,
        // which the secondary stage leaves alone.
        const int rescored = offline.RescoreFine(listA.data(), scoresA.data(), foundA, kRescored);
        matched.assign(listB.begin(), listB.begin() + foundB);
        matchedScores.assign(matched.size(), 0);
        const int kept = online.MatchClasses(onlineCopy, matched, matchedScores, kOnlineKept);

        std::vector<Candidate> merged;
        for (int i = 0; i < rescored; ++i) merged.push_back({listA[i], -1, scoresA[i]});
        std::vector<Candidate> appended;
        for (int i = 0; i < kept; ++i) {
            auto hit =
                std::find_if(merged.begin(), merged.end(), [&](const Candidate& c) { return c.cls == matched[i]; });
            if (hit != merged.end()) {
                hit->online = matchedScores[i];
            } else {
                appended.push_back({matched[i], matchedScores[i], -1});
            }
        }
        if (rescored > 0 && merged.front().cls == own) ++result.offlineTop1;
        if (kept > 0 && matched.front() == own) ++result.onlineTop1;
        std::vector<int> classes, scores;
        for (const auto& c : merged) {
            classes.push_back(c.cls);
            scores.push_back(c.online);
        }
        online.ScoreClasses(onlineCopy, classes, scores);
        for (std::size_t i = 0; i < merged.size(); ++i) merged[i].online = scores[i];
        std::vector<std::int32_t> offlineClasses, offlineScores;
        for (const auto& c : appended) offlineClasses.push_back(c.cls);
        offlineScores.resize(offlineClasses.size());
        offline.ScoreClasses(offlineClasses.data(), offlineScores.data(), static_cast<int>(offlineClasses.size()));
        for (std::size_t i = 0; i < appended.size(); ++i) appended[i].offline = offlineScores[i];
        merged.insert(merged.end(), appended.begin(), appended.end());

        for (auto& c : merged) c.combined = kOnlineFusionWeight * c.online + kOfflineFusionWeight * c.offline;
        std::stable_sort(merged.begin(), merged.end(),
                         [](const Candidate& a, const Candidate& b) { return a.combined > b.combined; });
        const auto hit = std::find_if(merged.begin(), merged.end(), [&](const Candidate& c) { return c.cls == own; });
        if (hit == merged.end()) continue;
        const auto rank = hit - merged.begin();
        if (rank == 0) ++result.fusedTop1;
        if (rank < 10) ++result.fusedTop10;
        result.onlineOwn.push_back(hit->online);
        result.offlineOwn.push_back(hit->offline);
        AddMargin(merged, *hit, &Candidate::online, result.onlineMargin);
        AddMargin(merged, *hit, &Candidate::offline, result.offlineMargin);
    }
    return result;
}

}  // namespace velmora::onlinetraining
