/*
 * Matches the feature records of a pattern against the stroke templates of the classes and ranks
 * the classes by score. PrefilterClasses prepares the records and narrows the class list,
 * MatchClasses keeps the best of a list, and ScoreClasses fills in scores still missing, reusing
 * those that MatchClasses computed in full for the same records. Class numbers are positions in
 * classes_, so installing an image or restricting the classes also rebuilds the prefilter table
 * and drops the remembered scores. MatchClasses changes that shared state without a lock, so calls
 * on one object must not overlap.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/MRFOnlineRecognizer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Common/Diagnostics.h"
#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "Common/ModelImage.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CandidateTree.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlinePatternPreparation.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateImage.h"

namespace velmora {
namespace {

// The location codes that the engine has always reported for these failures.
constexpr int kImageNotOpenedLine = 196;
constexpr int kTemplateFileNotWrittenLine = 750;
constexpr int kClassMapNotWrittenLine = 761;

}  // namespace

// classMapRead_ has to be set before LoadImage, since InstallImage derives failed_ from it.
// Without a class map no image is loaded.
MRFOnlineRecognizer::MRFOnlineRecognizer(const char* finePath, const char* indexPath) {
    fullClassMap_.fill(kNoClass);
    auto map = ReadOnlineClassMap(indexPath);
    if (!map) return;
    fullClassMap_ = *map;
    classMapRead_ = true;
    LoadImage(finePath);
}

MRFOnlineRecognizer::~MRFOnlineRecognizer() = default;

void MRFOnlineRecognizer::LoadImage(const char* finePath) {
    const std::string path = ModelImagePath(finePath);
    auto bytes = ReadWholeFile(path);
    if (!bytes) throw RecognizerException(kImageNotOpenedLine, __FILE__, path + " cannot be opened");
    InstallImage(std::move(*bytes), path);
}

// Parsing comes first, so an image that makes it throw leaves the installed model as it was. The
// four parts come from one parse and are replaced together.
void MRFOnlineRecognizer::InstallImage(std::vector<std::uint8_t> image, std::string name) {
    OnlineTemplateImage model = ParseOnlineTemplateImage(std::move(image), std::move(name));
    image_ = std::move(model.image);
    decodedPoints_ = std::move(model.decodedPoints);
    classes_ = std::move(model.classes);
    parameters_ = std::move(model.parameters);
    failed_ = !classMapRead_;
    UpdateLongestTemplate();
}

std::vector<OnlineClassTemplates> MRFOnlineRecognizer::ClassTemplates() const {
    std::vector<OnlineClassTemplates> classes;
    classes.reserve(classes_.size());
    for (const OnlineClass& record : classes_) {
        OnlineClassTemplates& out = classes.emplace_back();
        out.code = record.code;
        for (const OnlineTemplate& strokeTemplate : record.templates)
            out.templates.emplace_back(strokeTemplate.decoded, strokeTemplate.decoded + strokeTemplate.pointCount);
    }
    return classes;
}

std::vector<std::uint8_t> MRFOnlineRecognizer::BuildImage(std::span<const OnlineClassTemplates> classes) const {
    std::vector<std::uint8_t> bytes = BuildOnlineTemplateImage(classes, parameters_);
    if (!image_) return bytes;
    // Words 8 and 20 to 55 carry nothing the engine reads; what the model's maker put there stays.
    auto keep = [&](std::size_t first, std::size_t end) {
        std::copy(image_->Data() + first, image_->Data() + end, bytes.begin() + static_cast<std::ptrdiff_t>(first));
    };
    // Offsets are in bytes and the end is exclusive: this copies bytes 8 to 11.
    keep(8, 12);
    keep(20, online_image::kScratchAreaFields);
    return bytes;
}

void MRFOnlineRecognizer::UpdateLongestTemplate() {
    longestTemplate_ = LongestTemplate(classes_);
    // The remembered scores belong to the previous templates and class numbers.
    completedRecords_.clear();
    completedScores_.clear();
    prefilterEntries_.clear();
    prefilterEntries_.reserve(classes_.size());
    for (const OnlineClass& record : classes_) {
        PrefilterEntry entry;
        const int index = SjisToClassIndex(record.code);
        if (index >= 0 && index < kClassIndexCount) entry.classIndex = index;
        // A template of M points needs at least (M - 1) / 2 records; a class without templates
        // needs more than any pattern has.
        entry.fewestRecords = std::numeric_limits<int>::max();
        // The smallest need of the templates counts: with 6 and 12 points they need 2 (2.5
        // truncated) and 5 records, so the class stays in from 2 records on.
        for (const OnlineTemplate& t : record.templates)
            entry.fewestRecords = std::min(entry.fewestRecords, static_cast<int>((t.pointCount - 1) * 0.5));
        prefilterEntries_.push_back(entry);
    }
}

// Lists the classes that are active in activeMap and have a template short enough for the pattern.
// The list ends with kNoClass, which the returned count leaves out. In the failed state outClasses
// is not even cleared.
int MRFOnlineRecognizer::PrefilterClasses(CharacterPattern& pattern, std::vector<std::int16_t>& outClasses,
                                          std::span<const std::int16_t, kClassIndexCount> activeMap) {
    if (failed_) return 0;
    outClasses.clear();
    if (!PrepareOnlinePattern(pattern)) {
        outClasses.push_back(kNoClass);
        return 0;
    }
    const int n = static_cast<int>(pattern.featureSequence.size());
    for (std::size_t c = 0; c < prefilterEntries_.size(); ++c) {
        const PrefilterEntry& entry = prefilterEntries_[c];
        if (entry.fewestRecords > n || entry.classIndex < 0 || activeMap[entry.classIndex] == kNoClass) continue;
        outClasses.push_back(static_cast<std::int16_t>(c));
    }
    const int count = static_cast<int>(outClasses.size());
    outClasses.push_back(kNoClass);
    return count;
}

// Gives the best score of the class's templates, higher being better. complete turns false as soon
// as one template was stopped by the threshold, and an unknown class number yields kUnmatchedScore
// with complete still true.
float MRFOnlineRecognizer::ScoreClass(std::span<const FeatureRecord> records, int classNumber, double pruningThreshold,
                                      bool& complete) {
    complete = true;
    float best = kUnmatchedScore;
    if (classNumber < 0 || static_cast<std::size_t>(classNumber) >= classes_.size()) return best;
    const OnlineClass& record = classes_[classNumber];
    for (const auto& strokeTemplate : record.templates) {
        best = std::max(
            best, matcher_.Match(records, strokeTemplate, record.IsKanji(), parameters_, weights_, pruningThreshold));
        // Must be asked right after each Match, as it tells only of the last one.
        if (matcher_.LastMatchStopped()) complete = false;
    }
    return best;
}

namespace {

// The form of std::equal with both end iterators also compares the lengths, so a mere prefix is
// not equal.
bool SameRecords(std::span<const FeatureRecord> a, std::span<const FeatureRecord> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FeatureRecord& p, const FeatureRecord& q) {
        return p.x == q.x && p.y == q.y && p.dx == q.dx && p.dy == q.dy;
    });
}

}  // namespace

std::optional<float> MRFOnlineRecognizer::CompletedScore(std::span<const FeatureRecord> records,
                                                         int classNumber) const {
    if (completedScores_.empty() || !SameRecords(records, completedRecords_)) return std::nullopt;
    for (const auto& [completedClass, score] : completedScores_)
        if (completedClass == classNumber) return score;
    return std::nullopt;
}

// Overwrites the front of classes with the kept classes, best first, and scores with their
// distances; entries past the returned count are left alone. Negative class numbers in the list
// are skipped.
int MRFOnlineRecognizer::MatchClasses(CharacterPattern& pattern, std::span<int> classes, std::span<int> scores,
                                      int keep) {
    if (failed_ || pattern.strokes.empty()) return 0;
    // Records already present are used as they are, so they must belong to the current strokes.
    if (pattern.featureSequence.empty() && !PrepareOnlinePattern(pattern)) return 0;
    const std::span<const FeatureRecord> records = pattern.featureSequence;
    const int n = static_cast<int>(records.size());

    const int capacity =
        static_cast<int>(std::min({static_cast<std::size_t>(std::max(keep, 0)), classes.size(), scores.size()}));
    CandidateTree ranking(capacity);
    // Once `capacity` classes are held, a template stops as soon as it cannot beat the worst of
    // them (such a class could not enter anyway); equal scores keep the list order.
    double pruningThreshold = kUnmatchedScore;
    completedRecords_.assign(records.begin(), records.end());
    completedScores_.clear();
    for (int classNumber : classes) {
        if (classNumber < 0) continue;
        bool complete = false;
        const float score = ScoreClass(records, classNumber, pruningThreshold, complete);
        // A stopped match has no final score, so only complete ones may be handed on to
        // ScoreClasses.
        if (complete) completedScores_.emplace_back(classNumber, score);
        if (score <= kUnmatchedScore) continue;
        // The tree is ordered by negated score, its largest key being the worst class held: with
        // room for two, scores -10 and -14 have keys 10 and 14, and the threshold becomes -14.
        if (ranking.Offer(-static_cast<double>(score), classNumber) && ranking.Full())
            pruningThreshold = -ranking.LargestKey();
    }

    const auto kept = ranking.InOrder();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        classes[i] = kept[i].id;
        // Four times the negated score per record, truncated: a score of -50 over 20 records gives
        // 50 * 4 / 20 = 10.
        scores[i] = static_cast<int>(kept[i].key * 4.0 / n);
    }
    return static_cast<int>(kept.size());
}

bool MRFOnlineRecognizer::ScoreClasses(const CharacterPattern& pattern, std::span<const int> classes,
                                       std::span<int> scores) {
    if (failed_ || pattern.featureSequence.empty()) return false;
    const std::span<const FeatureRecord> records = pattern.featureSequence;
    const int n = static_cast<int>(records.size());
    const std::size_t count = std::min(classes.size(), scores.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A negative entry marks a score still to be computed; others stay as the caller set them.
        if (scores[i] >= 0) continue;
        bool complete = false;
        const std::optional<float> known = CompletedScore(records, classes[i]);
        // kUnmatchedScore as the threshold, the value MatchClasses starts with, keeps the
        // ranking's pruning out of this score.
        const float score = known ? *known : ScoreClass(records, classes[i], kUnmatchedScore, complete);
        scores[i] = static_cast<int>((static_cast<double>(score) / n) * -4.0);
    }
    return true;
}

// Renumbers the kept classes in the order of their class index: if only indices 10 and 25 are
// mapped, to old classes 7 and 3, these become 0 and 1. fullClassMap_ and classes_ must change
// together, as the map holds positions in the list.
void MRFOnlineRecognizer::RestrictClasses(std::span<const std::int16_t, kClassIndexCount> classMap, int count) {
    if (failed_) return;
    std::vector<OnlineClass> kept;
    for (int index = 0; index < kClassIndexCount; ++index) {
        const std::int16_t oldClass = classMap[index];
        if (oldClass < 0) {
            fullClassMap_[index] = kNoClass;
            continue;
        }
        fullClassMap_[index] = static_cast<std::int16_t>(kept.size());
        // A class beyond the template image (registered in an earlier run) stays a class without
        // templates, so that the numbering stays in step with the offline model.
        if (static_cast<std::size_t>(oldClass) < classes_.size()) {
            kept.push_back(classes_[oldClass]);
        } else {
            kept.push_back(OnlineClass{ClassIndexToSjis(index), {}});
        }
    }
    // A count that differs is only reported; the restriction still takes effect.
    if (static_cast<int>(kept.size()) != count) ReportMessage("extract character error", "");
    classes_ = std::move(kept);
    UpdateLongestTemplate();
}

// Writes the templates before the class map that numbers them. If the second write fails, the new
// template file is already in place beside the old map. In the failed state nothing is written and
// nothing is thrown.
void MRFOnlineRecognizer::WriteModel(const char* finePath, const char* indexPath) const {
    if (failed_) return;
    if (!WriteFileAtomically(finePath, BuildOnlineTemplateFile(classes_)))
        throw RecognizerException(kTemplateFileNotWrittenLine, __FILE__, std::string(finePath) + " cannot be written");
    if (!WriteOnlineClassMap(indexPath, fullClassMap_))
        throw RecognizerException(kClassMapNotWrittenLine, __FILE__, std::string(indexPath) + " cannot be written");
}

}  // namespace velmora
