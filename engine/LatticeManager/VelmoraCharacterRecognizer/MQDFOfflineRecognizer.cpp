#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "Common/Diagnostics.h"
#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "Common/ResourceDirectory.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionaryEdits.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/Utf8Index.h"

namespace velmora {

namespace {

constexpr std::int32_t kUnmatched = MQDFDictionary::kUnmatchedDistance;
constexpr std::int32_t kMaxOfflineClasses = 32767;

std::int32_t ScoreOfDistance(double distance) {
    const double score = std::trunc(2 * distance + 0.5);
    if (!(score < 2147483647.0)) return std::numeric_limits<std::int32_t>::max();
    if (score < -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(score);
}

// A class edit (private-character registration) rewrites the edited dictionary as a streamed
// file under the model's own name, beside the image the set was installed as, and the index with
// it. Which of the two holds the current classes is told by what the files hold:
// - an index with an edit stamp takes the edited file that ends with the same stamp and has its
//   class count, else the image;
// - an index without one was installed with its images, or was edited before edits were stamped.
//   An edited file with a stamp then belongs to an earlier set: the image. One without a stamp is
//   taken, as before stamps, when it has the index's class count and is not older than the image;
//   also when older, should the image's class count differ from the index's, for then the image
//   cannot be the set's current state (a copy that did not keep the file times).
MQDFDictionary LoadCurrentDictionary(const std::string& path, bool meanLayout, std::int32_t indexClasses,
                                     std::optional<EditStamp> indexStamp) {
    MQDFDictionary image = meanLayout ? MQDFDictionary(path, true) : MQDFDictionary(path);
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return image;
    const StampedFile file = SplitEditStamp(*bytes);
    if (indexStamp ? file.stamp != indexStamp : file.stamp.has_value()) return image;
    if (!indexStamp && image.IsLoaded() && image.ClassCount() == indexClasses) {
        std::error_code error;
        const auto editedTime = std::filesystem::last_write_time(path, error);
        if (error) return image;
        const auto imageTime = std::filesystem::last_write_time(ModelImagePath(path), error);
        if (!error && editedTime < imageTime) return image;
    }
    try {
        MQDFDictionary edited = MQDFDictionary::FromTables(
            meanLayout ? ReadStreamedMean(file.body, path) : ReadStreamedMqdf(file.body, path), path);
        if (edited.ClassCount() == indexClasses) return edited;
    } catch (const ModelFileError& broken) {
        ReportMessage(std::string("Edited dictionary ignored: ") + broken.what());
    }
    return image;
}

}  // namespace

MQDFOfflineRecognizer::MQDFOfflineRecognizer(const std::string& finePath, const std::string& compressionPath,
                                             const std::string& indexPath) {
    auto indexFile = ReadWholeFile(indexPath);
    if (!indexFile) return;
    const StampedFile stampedIndex = SplitEditStamp(*indexFile);
    index_ = ReadOfflineIndex(stampedIndex.body, indexPath);
    editStamp_ = stampedIndex.stamp;
    fine_ = LoadCurrentDictionary(finePath, false, index_.ClassCount(), editStamp_);
    if (!fine_.IsLoaded()) return;
    const int firstDimension = fine_.GetDimension();
    auto compression = ReadWholeFile(compressionPath);
    if (!compression) return;
    firstMatrix_ = FeatureProjection(ReadCompressionMatrix(*compression, compressionPath, firstDimension));

    coarse_ = LoadCurrentDictionary(MakeResourcePath(kOfflineCoarseFileName), true, index_.ClassCount(), editStamp_);
    coarseC_ = LoadCurrentDictionary(MakeResourcePath(kOfflineCoarseCFileName), true, index_.ClassCount(), editStamp_);
    coarseDC_ =
        LoadCurrentDictionary(MakeResourcePath(kOfflineCoarseDCFileName), true, index_.ClassCount(), editStamp_);
    if (!coarse_.IsLoaded() || !coarseC_.IsLoaded() || !coarseDC_.IsLoaded()) return;
    // The coarse vectors are prefixes of the compressed vectors they are matched with.
    if (coarse_.GetDimension() > firstDimension)
        throw ModelFileError(MakeResourcePath(kOfflineCoarseFileName), "dimension above the fine dictionary's");
    if (coarseDC_.GetDimension() > kMaxSecondDimension)
        throw ModelFileError(MakeResourcePath(kOfflineCoarseDCFileName), "dimension above 100");
    if (coarseC_.GetDimension() > coarseDC_.GetDimension())
        throw ModelFileError(MakeResourcePath(kOfflineCoarseCFileName), "dimension above the CoarseDC dictionary's");
    const std::string secondPath = MakeResourcePath(kOfflineCompressionCFileName);
    auto second = ReadWholeFile(secondPath);
    if (!second) return;
    secondMatrix_ = FeatureProjection(ReadCompressionMatrix(*second, secondPath, coarseDC_.GetDimension()));

    compressed_.assign(static_cast<std::size_t>(std::max(firstDimension, coarseDC_.GetDimension())), 0);
    loaded_ = true;
    ResetCandidateClasses();
}

const MQDFDictionary& MQDFOfflineRecognizer::Dictionary(OfflineDictionary which) const {
    switch (which) {
        case OfflineDictionary::Fine:
            return fine_;
        case OfflineDictionary::Coarse:
            return coarse_;
        case OfflineDictionary::CoarseC:
            return coarseC_;
        case OfflineDictionary::CoarseDC:
            break;
    }
    return coarseDC_;
}

MQDFDictionary& MQDFOfflineRecognizer::MutableDictionary(OfflineDictionary which) {
    return const_cast<MQDFDictionary&>(Dictionary(which));
}

const char* MQDFOfflineRecognizer::FileOf(OfflineDictionary which) {
    switch (which) {
        case OfflineDictionary::Fine:
            return kOfflineFineFileName;
        case OfflineDictionary::Coarse:
            return kOfflineCoarseFileName;
        case OfflineDictionary::CoarseC:
            return kOfflineCoarseCFileName;
        case OfflineDictionary::CoarseDC:
            break;
    }
    return kOfflineCoarseDCFileName;
}

void MQDFOfflineRecognizer::SetReferenceSize(int size) {
    if (loaded_) extractor_.SetReferenceSize(size);
}

void MQDFOfflineRecognizer::SetCandidateClasses(const std::int16_t* classes, int count) {
    candidates_.clear();
    for (int i = 0; i < count && classes[i] >= 0 && static_cast<int>(candidates_.size()) < ClassCount(); ++i)
        if (classes[i] < ClassCount()) candidates_.push_back(classes[i]);
    candidateCount_ = static_cast<int>(candidates_.size());
    candidates_.push_back(-1);
    // The buffer may have moved: hand it to the dictionaries again.
    for (MQDFDictionary* d : {&fine_, &coarse_, &coarseC_, &coarseDC_}) d->SetClassList(candidates_.data());
}

void MQDFOfflineRecognizer::ResetCandidateClasses() {
    std::vector<std::int16_t> all(static_cast<std::size_t>(ClassCount()));
    for (int c = 0; c < ClassCount(); ++c) all[c] = static_cast<std::int16_t>(c);
    SetCandidateClasses(all.data(), ClassCount());
}

void MQDFOfflineRecognizer::ExtractAndProject(CharacterPattern& pattern, bool joined,
                                              const FeatureProjection& projection, std::span<std::int16_t> out) {
    std::array<std::int16_t, kOfflineFeatureCount> features{};
    if (joined) {
        extractor_.ExtractJoinedFeatures(pattern, features.data());
    } else {
        extractor_.ExtractFeatures(pattern, features.data());
    }
    projection.Apply(features, out);
}

int MQDFOfflineRecognizer::SelectCandidates(std::span<const std::int16_t> vector, const MQDFDictionary& first,
                                            int firstDimension, const MQDFDictionary& second, int secondDimension,
                                            std::int32_t* out, int coarseN, int fineN,
                                            std::span<MQDFDictionary::MatchBuffers, 2> buffers) {
    const int c = candidateCount_;
    std::vector<std::int32_t>& classes = selected_;
    std::vector<std::int32_t>& distances = selectedDistances_;
    if (c > 1.2 * coarseN) {
        int n = coarseN;
        classes.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
        distances.assign(classes.size(), 0);
        first.MatchClassList(vector.first(static_cast<std::size_t>(firstDimension)), classes.data(), distances.data(),
                             n, buffers[0]);
        first.PrototypesToClasses(classes.data(), n);
        classes.resize(static_cast<std::size_t>(std::max(n, 0)));
    } else if (fineN >= c) {
        std::copy_n(candidates_.begin(), c, out);
        return c;
    } else {
        classes.assign(candidates_.begin(), candidates_.begin() + c);
        distances.assign(static_cast<std::size_t>(c), 0);
    }
    std::size_t m = classes.size();
    while (m > 0 && distances[m - 1] >= kUnmatched) --m;
    if (m == 0) {
        ReportMessage("MQDFRecog error", "");
        return 0;
    }
    classes.resize(m);
    if (fineN < static_cast<int>(m)) {
        classes.push_back(-1);
        int n = fineN;
        secondDistances_.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
        second.MatchClasses(classes.data(), vector.first(static_cast<std::size_t>(secondDimension)), out,
                            secondDistances_.data(), n, buffers[1]);
        second.PrototypesToClasses(out, n);
        return std::max(n, 0);
    }
    std::copy(classes.begin(), classes.end(), out);
    return static_cast<int>(m);
}

int MQDFOfflineRecognizer::ClassifyPrimary(CharacterPattern& pattern, std::int32_t* out, int coarseN, int fineN) {
    if (!loaded_) return 0;
    const int firstDimension = fine_.GetDimension();
    ExtractAndProject(pattern, false, firstMatrix_,
                      std::span(compressed_).first(static_cast<std::size_t>(firstDimension)));
    return SelectCandidates(compressed_, coarse_, coarse_.GetDimension(), fine_, firstDimension, out, coarseN, fineN,
                            primaryBuffers_);
}

int MQDFOfflineRecognizer::ClassifySecondary(CharacterPattern& pattern, std::int32_t* out, int coarseN, int fineN) {
    if (!loaded_) return 0;
    // A working vector of its own: the primary compressed vector stays for the rescoring.
    secondaryVector_.assign(static_cast<std::size_t>(coarseDC_.GetDimension()), 0);
    ExtractAndProject(pattern, true, secondMatrix_, secondaryVector_);
    return SelectCandidates(secondaryVector_, coarseC_, coarseC_.GetDimension(), coarseDC_, coarseDC_.GetDimension(),
                            out, coarseN, fineN, secondaryBuffers_);
}

int MQDFOfflineRecognizer::RescoreFine(std::int32_t* classes, std::int32_t* scores, int count, int n) {
    if (!loaded_ || n <= 0) return 0;
    std::vector<std::uint32_t> ranked(static_cast<std::size_t>(n));
    std::vector<double> distances(static_cast<std::size_t>(n));
    const int kept = fine_.ClassifyFine(ranked.data(), count, n, std::span(compressed_).first(fine_.GetDimension()),
                                        classes, distances.data());
    for (int i = 0; i < kept; ++i) {
        classes[i] = static_cast<std::int32_t>(ranked[i]);
        scores[i] = ScoreOfDistance(distances[i]);
    }
    return kept;
}

void MQDFOfflineRecognizer::ScoreClasses(const std::int32_t* classes, std::int32_t* scores, int count) {
    if (!loaded_) return;
    const auto vector = std::span<const std::int16_t>(compressed_).first(fine_.GetDimension());
    for (int i = 0; i < count; ++i) scores[i] = ScoreOfDistance(fine_.ClassDistance(vector, classes[i]));
}

void MQDFOfflineRecognizer::ComputePrimaryVector(CharacterPattern& pattern) {
    if (!loaded_) return;
    ExtractAndProject(pattern, false, firstMatrix_, std::span(compressed_).first(fine_.GetDimension()));
}

void MQDFOfflineRecognizer::ComputeSecondaryVector(CharacterPattern& pattern, int rows) {
    if (!loaded_ || rows < 0 || rows >= kOfflineFeatureCount || rows > secondMatrix_.Rows()) return;
    ExtractAndProject(pattern, true, secondMatrix_, std::span(compressed_).first(static_cast<std::size_t>(rows)));
}

int MQDFOfflineRecognizer::ClassOfCode(std::uint16_t code) const {
    const int classIndex = SjisToClassIndex(code);
    if (classIndex >= kClassIndexCount) return -1;
    return index_.classIndexMap[classIndex];
}

int MQDFOfflineRecognizer::CodeToUtf8(std::uint16_t code, char* text) const {
    if (!loaded_ || !text) return 0;
    const int cls = ClassOfCode(code);
    if (cls < 0) {
        text[0] = '\0';
        return 0;
    }
    return UnpackUtf8(index_.characters[cls], text);
}

std::uint16_t MQDFOfflineRecognizer::ClassToCode(int cls) const {
    if (!loaded_ || cls < 0 || cls >= ClassCount()) return 0;
    return index_.codes[cls];
}

std::int16_t MQDFOfflineRecognizer::Utf8ToClass(const char* text) const {
    const int utf8Index = Utf8ToIndex(text);
    if (!loaded_ || utf8Index == kInvalidUtf8Index) return static_cast<std::int16_t>(ClassCount());
    return index_.utf8Map[utf8Index];
}

bool MQDFOfflineRecognizer::RestrictClasses(const std::int16_t* map, int count) {
    if (!loaded_ || count <= 0) return false;
    OfflineIndex next = OfflineIndex::Empty();
    std::vector<std::int32_t> kept;
    for (int i = 0; i < kClassIndexCount; ++i) {
        const std::int16_t old = map[i];
        if (old < 0) continue;
        // A map that names a class that does not exist or more classes than counted is refused
        // before anything changes; so is one that names fewer, which would leave the index and
        // the dictionaries numbered differently.
        if (old >= ClassCount() || static_cast<int>(kept.size()) == count) return false;
        const auto cls = static_cast<std::int16_t>(kept.size());
        next.classIndexMap[i] = cls;
        next.codes.push_back(index_.codes[old]);
        next.characters.push_back(index_.characters[old]);
        const int utf8Index = PackedUtf8ToIndex(index_.characters[old]);
        if (utf8Index != kInvalidUtf8Index) next.utf8Map[utf8Index] = cls;
        kept.push_back(old);
    }
    if (static_cast<int>(kept.size()) != count) return false;
    // The dictionaries follow the index's new numbering, all four or none: a dictionary that
    // cannot (one that does not hold every kept class) refuses the whole restriction.
    bool unchanged = true;
    for (int c = 0; c < count; ++c) unchanged = unchanged && kept[static_cast<std::size_t>(c)] == c;
    std::array<std::optional<MqdfTables>, 4> restricted;
    const std::array<MQDFDictionary*, 4> dictionaries = {&fine_, &coarse_, &coarseC_, &coarseDC_};
    for (std::size_t d = 0; d < dictionaries.size(); ++d) {
        restricted[d] = RestrictedTables(dictionaries[d]->Tables(), kept.data(), count);
        if (!restricted[d] && !(unchanged && dictionaries[d]->ClassCount() == count)) return false;
    }
    index_ = std::move(next);
    for (std::size_t d = 0; d < dictionaries.size(); ++d)
        if (restricted[d]) dictionaries[d]->Replace(std::move(*restricted[d]));
    ResetCandidateClasses();
    return true;
}

namespace {
constexpr OfflineDictionary kAllDictionaries[] = {OfflineDictionary::Fine, OfflineDictionary::Coarse,
                                                  OfflineDictionary::CoarseC, OfflineDictionary::CoarseDC};
}  // namespace

bool MQDFOfflineRecognizer::WriteModel(const std::string& directory) const {
    if (!loaded_) return false;
    // The written files carry the stamp of the edits they hold; without edits they are written
    // as installed models are.
    if (!WriteFileAtomically(directory + kOfflineIndexFileName, WithEditStamp(WriteOfflineIndex(index_), editStamp_)))
        return false;
    for (OfflineDictionary which : kAllDictionaries)
        if (!WriteStreamedDictionary(directory + FileOf(which), Dictionary(which), editStamp_)) return false;
    return true;
}

bool MQDFOfflineRecognizer::StampFolder() {
    if (editStamp_) return true;
    const EditStamp stamp = NewEditStamp();
    // The index last: until it carries the stamp, start-up reads the folder as before.
    for (OfflineDictionary which : kAllDictionaries)
        if (!WriteStreamedDictionary(MakeResourcePath(FileOf(which)), Dictionary(which), stamp)) return false;
    const std::string path = MakeResourcePath(kOfflineIndexFileName);
    if (path.empty() || !WriteFileAtomically(path, WithEditStamp(WriteOfflineIndex(index_), stamp))) return false;
    editStamp_ = stamp;
    return true;
}

bool MQDFOfflineRecognizer::CommitIndex(OfflineIndex next) {
    if (!StampFolder()) return false;
    const std::string path = MakeResourcePath(kOfflineIndexFileName);
    if (path.empty() || !WriteFileAtomically(path, WithEditStamp(WriteOfflineIndex(next), editStamp_))) return false;
    index_ = std::move(next);
    return true;
}

bool MQDFOfflineRecognizer::CommitDictionary(MQDFDictionary& dictionary,
                                             const std::function<std::optional<MqdfTables>(const MqdfTables&)>& edit,
                                             const std::string& fileName) {
    // An edit that does not apply changes no file, the stamp included.
    if (!dictionary.IsLoaded()) return false;
    std::optional<MqdfTables> next = edit(dictionary.Tables());
    if (!next || !StampFolder()) return false;
    return CommitDictionaryEdit(
        dictionary, [&](const MqdfTables&) { return std::move(next); }, fileName, editStamp_);
}

bool MQDFOfflineRecognizer::InsertIndexEntry(std::int32_t packedUtf8, std::uint16_t code, int position) {
    if (!loaded_) return false;
    const int classIndex = SjisToClassIndex(code);
    if (classIndex >= kClassIndexCount || index_.classIndexMap[classIndex] != -1) return false;
    if (position < 0 || position > ClassCount() || ClassCount() >= kMaxOfflineClasses) return false;
    OfflineIndex next = index_;
    // Classes from the position on move up by one; their map entries follow them.
    for (auto* map : {&next.classIndexMap, &next.utf8Map})
        for (std::int16_t& cls : *map)
            if (cls >= position) ++cls;
    next.codes.insert(next.codes.begin() + position, code);
    next.characters.insert(next.characters.begin() + position, packedUtf8);
    next.classIndexMap[classIndex] = static_cast<std::int16_t>(position);
    const int utf8Index = PackedUtf8ToIndex(packedUtf8);
    if (utf8Index != kInvalidUtf8Index) next.utf8Map[utf8Index] = static_cast<std::int16_t>(position);
    return CommitIndex(std::move(next));
}

bool MQDFOfflineRecognizer::AddIndexEntryWithUtf8(std::int32_t packedUtf8, std::uint16_t code, int position) {
    return InsertIndexEntry(packedUtf8, code, position);
}

bool MQDFOfflineRecognizer::AddIndexEntry(std::uint16_t code, int position) {
    return InsertIndexEntry(0, code, position);
}

bool MQDFOfflineRecognizer::RemoveIndexEntry(int classIndex) {
    if (!loaded_ || classIndex < 0 || classIndex >= kClassIndexCount) return false;
    const std::int16_t cls = index_.classIndexMap[classIndex];
    if (cls < 0) return false;
    OfflineIndex next = index_;
    next.codes.erase(next.codes.begin() + cls);
    next.characters.erase(next.characters.begin() + cls);
    // Entries of the removed class are cleared; those of later classes move down with them.
    for (auto* map : {&next.classIndexMap, &next.utf8Map}) {
        for (std::int16_t& entry : *map) {
            if (entry == cls) {
                entry = -1;
            } else if (entry > cls) {
                --entry;
            }
        }
    }
    return CommitIndex(std::move(next));
}

bool MQDFOfflineRecognizer::AddFineClass(std::span<const std::int16_t> mean, std::span<const std::int32_t> eigenvalues,
                                         std::span<const std::int16_t> eigenvectors, std::int32_t residual,
                                         std::uint16_t code) {
    return AddFineClassWithUtf8(mean, eigenvalues, eigenvectors, residual, 0, code);
}

bool MQDFOfflineRecognizer::AddFineClassWithUtf8(std::span<const std::int16_t> mean,
                                                 std::span<const std::int32_t> eigenvalues,
                                                 std::span<const std::int16_t> eigenvectors, std::int32_t residual,
                                                 std::int32_t packedUtf8, std::uint16_t code) {
    if (!loaded_) return false;
    const int classIndex = SjisToClassIndex(code);
    if (classIndex >= kClassIndexCount || ClassOfCode(code) >= 0) return false;
    // The dictionary images read at start do not hold the classes registered in earlier runs;
    // while the index has more classes than the fine dictionary, a new class would get
    // different numbers in the two.
    if (fine_.ClassCount() != ClassCount()) return false;
    if (!InsertIndexEntry(packedUtf8, code, ClassCount())) return false;
    const auto withClass = [&](const MqdfTables& t) {
        return TablesWithNewClass(t, mean, eigenvalues, eigenvectors, residual);
    };
    if (CommitDictionary(fine_, withClass, kOfflineFineFileName)) {
        ResetCandidateClasses();
        return true;
    }
    RemoveIndexEntry(classIndex);
    return false;
}

bool MQDFOfflineRecognizer::AddCoarseClass(OfflineDictionary which, std::span<const std::int16_t> mean,
                                           std::span<const std::int32_t> eigenvalues,
                                           std::span<const std::int16_t> eigenvectors, std::int32_t residual,
                                           std::uint16_t code) {
    if (!loaded_ || which == OfflineDictionary::Fine) return false;
    // The class must come next in the dictionary too, or it would be numbered differently there.
    const int cls = ClassOfCode(code);
    if (cls < 0 || cls != MutableDictionary(which).ClassCount()) return false;
    const auto withClass = [&](const MqdfTables& t) {
        return TablesWithNewClass(t, mean, eigenvalues, eigenvectors, residual);
    };
    return CommitDictionary(MutableDictionary(which), withClass, FileOf(which));
}

bool MQDFOfflineRecognizer::AddPrototypeForCode(OfflineDictionary which, std::span<const std::int16_t> mean,
                                                std::span<const std::int32_t> eigenvalues,
                                                std::span<const std::int16_t> eigenvectors, std::int32_t residual,
                                                std::uint16_t code) {
    if (!loaded_) return false;
    const int cls = ClassOfCode(code);
    if (cls < 0) return false;
    const auto withPrototype = [&](const MqdfTables& t) {
        return TablesWithNewPrototype(t, mean, eigenvalues, eigenvectors, residual, cls);
    };
    return CommitDictionary(MutableDictionary(which), withPrototype, FileOf(which));
}

bool MQDFOfflineRecognizer::RemoveClassForCode(std::uint16_t code) {
    if (!loaded_) return false;
    const int cls = ClassOfCode(code);
    if (cls < 0) return false;
    const std::int32_t packed = index_.characters[cls];
    if (!RemoveIndexEntry(SjisToClassIndex(code))) return false;
    // A class registered in an earlier run is only in the index (the images read at start do
    // not hold it): there is nothing to remove from the dictionaries.
    const auto withoutClass = [cls](const MqdfTables& t) { return TablesWithoutClass(t, cls); };
    if (cls < fine_.ClassCount() && !CommitDictionary(fine_, withoutClass, kOfflineFineFileName)) {
        // Put the entry back as it was, character included.
        InsertIndexEntry(packed, code, cls);
        return false;
    }
    // A registration that failed half-way left the class in only some coarse dictionaries:
    // those that never took it have nothing to remove, the others must still lose it.
    bool removed = true;
    for (OfflineDictionary which :
         {OfflineDictionary::CoarseC, OfflineDictionary::CoarseDC, OfflineDictionary::Coarse}) {
        MQDFDictionary& dictionary = MutableDictionary(which);
        if (cls >= dictionary.ClassCount()) continue;
        removed = CommitDictionary(dictionary, withoutClass, FileOf(which)) && removed;
    }
    ResetCandidateClasses();
    return removed;
}

}  // namespace velmora
