#pragma once
// The offline half of the one-character recognizer: directional features of the strokes,
// compressed by a projection, narrowed down by Euclidean matching against a coarse and a second
// dictionary, and rescored by the MQDF distance of the fine dictionary (score trunc(2d + 0.5)).
// It also owns the offline index tables that tie classes to Shift-JIS codes and UTF-8 characters.
//
// Model files: the fine dictionary (MQDF-layout image), the three coarse dictionaries
// "ja_JP_w_offlineCoarse.res", "ja_JP_w_offlineCoarseC.res", "ja_JP_w_offlineCoarseDC.res"
// (mean-layout images), two compression matrices and the index file. A missing file leaves the
// recognizer not loaded; a broken or inconsistent one raises ModelFileError from the constructor.
// Class edits rewrite the index and the dictionaries they change as plain files beside the
// images, all ending with the folder's edit stamp (ModelEditStamp.h); start-up takes the edited
// file of a dictionary instead of its image when the stamps agree.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CompressionMatrix.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"
#include "LatticeManager/VelmoraCharacterRecognizer/FeatureProjection.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFTables.h"
#include "LatticeManager/VelmoraCharacterRecognizer/ModelEditStamp.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineIndex.h"

namespace velmora {

// The four dictionaries, for the edits that name one.
enum class OfflineDictionary { Fine, Coarse, CoarseC, CoarseDC };

class MQDFOfflineRecognizer {
public:
    static constexpr int kMaxSecondDimension = 100;
    static constexpr int kMaxCompressedLength = 600;
    static constexpr std::int32_t kEmptyClassScore = 177777776;  // 2 × the distance of a class without prototypes

    // finePath names the fine dictionary (its image is finePath + ".mmf"); the coarse dictionaries
    // and the second matrix are found in the resource directory by their own names.
    MQDFOfflineRecognizer(const std::string& finePath, const std::string& compressionPath,
                          const std::string& indexPath);
    MQDFOfflineRecognizer(const MQDFOfflineRecognizer&) = delete;
    MQDFOfflineRecognizer& operator=(const MQDFOfflineRecognizer&) = delete;

    bool IsLoaded() const { return loaded_; }
    std::int32_t ClassCount() const { return index_.ClassCount(); }

    void SetReferenceSize(int size);
    // Copies classes (ended by -1) up to count and n entries, passing over class numbers outside
    // 0..n-1; the candidate count is the number copied.
    void SetCandidateClasses(const std::int16_t* classes, int count);
    void ResetCandidateClasses();
    int CandidateCount() const { return candidateCount_; }

    // `out` must hold fineN entries. Both change the pattern (pass a copy).
    int ClassifyPrimary(CharacterPattern& pattern, std::int32_t* out, int coarseN, int fineN);
    int ClassifySecondary(CharacterPattern& pattern, std::int32_t* out, int coarseN, int fineN);
    // The best min(count, N) classes by MQDF distance on the primary compressed vector, written
    // over the first entries of classes with scores trunc(2d + 0.5); returns their number.
    int RescoreFine(std::int32_t* classes, std::int32_t* scores, int count, int n);
    void ScoreClasses(const std::int32_t* classes, std::int32_t* scores, int count);
    void ComputePrimaryVector(CharacterPattern& pattern);
    // Nothing when rows >= 530 or beyond the second matrix.
    void ComputeSecondaryVector(CharacterPattern& pattern, int rows);
    std::span<const std::int16_t> CompressedVector() const { return compressed_; }

    int CodeToUtf8(std::uint16_t code, char* text) const;
    std::uint16_t ClassToCode(int cls) const;
    std::int16_t Utf8ToClass(const char* text) const;
    // map: one entry per class index, the (offline) class to keep or -1.
    bool RestrictClasses(const std::int16_t* map, int count);
    // Writes the index file and the four dictionaries (streamed) into directory (ending in '/'),
    // with the edit stamp of these models when they have one.
    bool WriteModel(const std::string& directory) const;

    // Index edits; each rewrites the index file in the resource directory and changes nothing
    // when that fails.
    bool AddIndexEntryWithUtf8(std::int32_t packedUtf8, std::uint16_t code, int position);
    bool AddIndexEntry(std::uint16_t code, int position);
    bool RemoveIndexEntry(int classIndex);

    // Private-character edits.
    bool AddFineClass(std::span<const std::int16_t> mean, std::span<const std::int32_t> eigenvalues,
                      std::span<const std::int16_t> eigenvectors, std::int32_t residual, std::uint16_t code);
    bool AddFineClassWithUtf8(std::span<const std::int16_t> mean, std::span<const std::int32_t> eigenvalues,
                              std::span<const std::int16_t> eigenvectors, std::int32_t residual,
                              std::int32_t packedUtf8, std::uint16_t code);
    bool AddCoarseClass(OfflineDictionary which, std::span<const std::int16_t> mean,
                        std::span<const std::int32_t> eigenvalues, std::span<const std::int16_t> eigenvectors,
                        std::int32_t residual, std::uint16_t code);
    bool AddPrototypeForCode(OfflineDictionary which, std::span<const std::int16_t> mean,
                             std::span<const std::int32_t> eigenvalues, std::span<const std::int16_t> eigenvectors,
                             std::int32_t residual, std::uint16_t code);
    bool RemoveClassForCode(std::uint16_t code);

    const MQDFDictionary& Dictionary(OfflineDictionary which) const;
    const OfflineIndex& Index() const { return index_; }
    // The stamp of the folder's edits; none until the folder's models are first edited.
    std::optional<EditStamp> Stamp() const { return editStamp_; }
    int PrimaryDimension() const { return fine_.GetDimension(); }

private:
    MQDFDictionary& MutableDictionary(OfflineDictionary which);
    static const char* FileOf(OfflineDictionary which);
    // The class of a code, or -1 (also for codes without class index).
    int ClassOfCode(std::uint16_t code) const;
    bool CommitIndex(OfflineIndex next);
    bool CommitDictionary(MQDFDictionary& dictionary,
                          const std::function<std::optional<MqdfTables>(const MqdfTables&)>& edit,
                          const std::string& fileName);
    // Before the first edit of a folder without a stamp: gives it one, rewriting the four
    // dictionaries and the index with it, so that every edited file agrees. False, with the
    // folder unstamped, when a file cannot be written.
    bool StampFolder();
    bool InsertIndexEntry(std::int32_t packedUtf8, std::uint16_t code, int position);
    int SelectCandidates(std::span<const std::int16_t> vector, const MQDFDictionary& first, int firstDimension,
                         const MQDFDictionary& second, int secondDimension, std::int32_t* out, int coarseN, int fineN,
                         std::span<MQDFDictionary::MatchBuffers, 2> buffers);
    void ExtractAndProject(CharacterPattern& pattern, bool joined, const FeatureProjection& projection,
                           std::span<std::int16_t> out);

    MQDFDictionary fine_, coarse_, coarseC_, coarseDC_;
    // The two compression matrices, laid out by feature for projecting.
    FeatureProjection secondMatrix_, firstMatrix_;
    OfflineIndex index_;
    DirectionFeatureExtractor extractor_{kOfflineBlockCount};
    std::vector<std::int16_t> compressed_;
    std::vector<std::int16_t> candidates_;  // ended by -1; the class list of all four dictionaries
    // Working buffers of the candidate selection, kept so that a classification allocates nothing:
    // one set per stage and dictionary, so that each keeps its sizes from one call to the next
    // instead of being refilled for another dictionary's lists.
    std::array<MQDFDictionary::MatchBuffers, 2> primaryBuffers_, secondaryBuffers_;
    std::vector<std::int32_t> selected_, selectedDistances_, secondDistances_;
    std::vector<std::int16_t> secondaryVector_;  // ClassifySecondary's own compressed vector
    int candidateCount_ = 0;
    std::optional<EditStamp> editStamp_;
    bool loaded_ = false;
};

}  // namespace velmora
