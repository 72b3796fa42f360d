#pragma once
// The online classifier: scores a handwritten character against the stroke templates of each
// class with a Markov random field (TemplateMatcher); a class scores the best of its templates.
// The one-character recognizer uses it to preselect classes, to rank a list of classes and to
// score classes proposed by the offline classifier. Scores handed out are distances: 4 x the
// negated log-likelihood per feature record, truncated (smaller is better).
//
// The model is two files: the full class map (class index -> class) and the template image
// (the template file's name with ".mmf" appended). Class c here is class c of the offline model.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <span>
#include <string>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineClassMap.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineParameters.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplate.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateImage.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/TemplateMatcher.h"

namespace velmora {

class ModelImage;

class MRFOnlineRecognizer {
public:
    // Reads the class map from indexPath and then the image finePath + ".mmf". A class map that
    // cannot be opened leaves the recognizer failed without raising. A missing image raises
    // RecognizerException; a class map or image that is truncated or inconsistent raises
    // ModelFileError. The recognizer is usable only when both files were read.
    MRFOnlineRecognizer(const char* finePath, const char* indexPath);
    ~MRFOnlineRecognizer();
    MRFOnlineRecognizer(const MRFOnlineRecognizer&) = delete;
    MRFOnlineRecognizer& operator=(const MRFOnlineRecognizer&) = delete;

    // Replaces the templates by those of finePath + ".mmf"; on success the recognizer is usable
    // when its class map has been read.
    void LoadImage(const char* finePath);
    bool HasFailed() const { return failed_; }

    // The classes admitted by activeMap (indexed by class index) that have a template short
    // enough for the pattern, in class order, followed by -1; returns their number. Prepares the
    // pattern (scaling, feature points, feature sequence) in place.
    int PrefilterClasses(CharacterPattern& pattern, std::vector<std::int16_t>& outClasses,
                         std::span<const std::int16_t, kClassIndexCount> activeMap);

    // Matches the listed classes (negative entries are skipped) in list order and keeps the best
    // `keep`, best first: they overwrite classes[0..] and their scores go to scores[0..]. Equal
    // scores keep the list order. Returns the number kept (at most classes.size() and
    // scores.size()).
    int MatchClasses(CharacterPattern& pattern, std::span<int> classes, std::span<int> scores, int keep);

    // Scores every listed class whose score is negative; the others stay as they are. A class
    // without a fitting template scores trunc(8888888 / n * 4) for n feature records. False when
    // the pattern has no feature sequence.
    bool ScoreClasses(const CharacterPattern& pattern, std::span<const int> classes, std::span<int> scores);

    // Keeps the classes marked in classMap (class index -> old class, or -1), renumbered 0, 1, 2
    // ... in class-index order, and rewrites the full class map to match. count is the number of
    // classes the caller marked; a different number is reported and the marked classes are kept.
    void RestrictClasses(std::span<const std::int16_t, kClassIndexCount> classMap, int count);

    // Writes the template file (the plain stream, not the image) and the full class map file.
    // Raises RecognizerException when either cannot be written; the template file is complete
    // when the class map fails.
    void WriteModel(const char* finePath, const char* indexPath) const;

    // The online and offline score that a fallback candidate gets.
    static constexpr int DefaultScore() { return 3000; }

    // For the private-character register, which changes the class map and installs a new image
    // of the classes (a caller that edits the class list itself calls UpdateLongestTemplate, which
    // also refreshes what the prefilter knows of each class).
    std::vector<OnlineClass>& Classes() { return classes_; }
    const std::vector<OnlineClass>& Classes() const { return classes_; }
    OnlineClassMap& FullClassMap() { return fullClassMap_; }
    const OnlineClassMap& FullClassMap() const { return fullClassMap_; }
    void UpdateLongestTemplate();
    int LongestTemplateStates() const { return longestTemplate_; }

    // The parameter tables, and every class with its templates' points, as the image writer
    // (BuildOnlineTemplateImage) takes them: the register lays out the image of the classes it
    // changed with these and then hands it to InstallImage.
    const OnlineParameters& Parameters() const { return parameters_; }
    std::vector<OnlineClassTemplates> ClassTemplates() const;
    // The image of `classes` with this model's parameter tables; the header words that the engine
    // does not read are kept from the current image.
    std::vector<std::uint8_t> BuildImage(std::span<const OnlineClassTemplates> classes) const;
    // Replaces the class list and the templates by those of the image (its parameter block is read
    // as well); raises ModelFileError for an image the reader rejects, leaving everything as it was.
    void InstallImage(std::vector<std::uint8_t> image, std::string name);

private:
    // The best template score of the class, or kUnmatchedScore for a class number outside the
    // class list (a character registered in an earlier run: mapped, but without templates here).
    // complete tells whether no template stopped at the threshold, so that the score is also the
    // unpruned one.
    float ScoreClass(std::span<const FeatureRecord> records, int classNumber, double pruningThreshold, bool& complete);
    // The unpruned score of the class that the last MatchClasses found for these records, if any.
    std::optional<float> CompletedScore(std::span<const FeatureRecord> records, int classNumber) const;

    // What the prefilter asks of a class, one entry per class in class order: its class index
    // (-1 when its code has none) and the fewest feature records that one of its templates needs.
    struct PrefilterEntry {
        int classIndex = -1;
        int fewestRecords = 0;
    };

    std::unique_ptr<const ModelImage> image_;   // the templates of classes_ point into it
    std::vector<TemplatePoint> decodedPoints_;  // and into this
    std::vector<OnlineClass> classes_;
    std::vector<PrefilterEntry> prefilterEntries_;
    // The classes of the last MatchClasses whose templates all ran to the end, with their scores
    // and the records they were matched with: ScoreClasses of the same recognition reuses them
    // rather than matching them again. Cleared whenever the class list changes.
    std::vector<FeatureRecord> completedRecords_;
    std::vector<std::pair<int, float>> completedScores_;
    const MatchWeights weights_{};  // all 1.0: the templates were tuned without weighting
    int longestTemplate_ = 0;
    OnlineParameters parameters_;
    TemplateMatcher matcher_;
    bool failed_ = true;
    bool classMapRead_ = false;
    OnlineClassMap fullClassMap_{};
};

}  // namespace velmora
