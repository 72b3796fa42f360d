/*
 * Runs recognition through the two classifiers, the private-character register and the class
 * filter, and keeps these consistent with each other. Strokes are flattened into the shared
 * pointBuffer_, made into a pattern, passed through the candidate cascade under the filter's
 * active map, ranked by combined score and stored in candidates_, from which GetCandidates copies
 * them. Filter changes act on later recognitions; candidates already stored stay as they are.
 * After a failed load, failed_ stops recognition and registration, while filter calls still work,
 * on an empty class map if there is no online model.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/VelmoraCharacterRecognizer.h"

#include <algorithm>

#include "Common/EngineException.h"
#include "Common/ModelFileNames.h"
#include "Common/ResourceDirectory.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CandidateCascade.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CandidateScoreLayout.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/MRFOnlineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/StrokePointList.h"

namespace velmora {
namespace {

// Stands in for the online model's map when there is no online model. With kNoClass in every entry
// it offers no class to admit, and being static it can be returned by reference.
const OnlineClassMap& EmptyClassMap() {
    static const OnlineClassMap map = [] {
        OnlineClassMap m{};
        m.fill(kNoClass);
        return m;
    }();
    return map;
}

}  // namespace

VelmoraCharacterRecognizer::VelmoraCharacterRecognizer() {
    LoadModels();
    candidates_.assign(kInitialCandidateCount, RecognizerCandidate{});
}

VelmoraCharacterRecognizer::~VelmoraCharacterRecognizer() { FreeModels(); }

// Replaces all three models and resets the filter. An exception can leave the earlier members set
// and the later ones null, for example online_ loaded but offline_ and register_ empty. That is
// why some methods test a pointer and others failed_: only failed_ == false guarantees that all
// three exist.
void VelmoraCharacterRecognizer::LoadModels() {
    FreeModels();
    failed_ = false;
    loadFailure_.clear();
    try {
        online_ = std::make_unique<MRFOnlineRecognizer>(MakeResourcePath(kOnlineTemplateFileName).c_str(),
                                                        MakeResourcePath(kOnlineClassMapFileName).c_str());
        offline_ = std::make_unique<MQDFOfflineRecognizer>(MakeResourcePath(kOfflineFineFileName),
                                                           MakeResourcePath(kOfflineCompressionFileName),
                                                           MakeResourcePath(kOfflineIndexFileName));
        register_ = std::make_unique<PrivateCharacterRegister>(online_.get(), offline_.get());
        // Failures can also be reported by state instead of an exception, so each object is asked;
        // loadFailure_ stays empty in that case.
        failed_ = online_->HasFailed() || !offline_->IsLoaded() || register_->HasFailed();
    } catch (const RecognizerException& error) {
        // A missing template image or an inconsistent model: the same outcome as a file that
        // does not open. Keeping the exception inside leaves no half-built recognizer behind.
        failed_ = true;
        loadFailure_ = error.what();
    } catch (const ModelFileError& error) {
        failed_ = true;
        loadFailure_ = error.what();
    }
    // Runs after a failed load too, so the filter never keeps a map taken from the models just
    // freed.
    filter_.AdmitAll(FullClassMap());
}

// The register goes first because it was given plain pointers to the other two.
void VelmoraCharacterRecognizer::FreeModels() {
    register_.reset();
    online_.reset();
    offline_.reset();
}

// Returns a reference, so the fallback without a register has to be a static object, not a
// temporary.
const PrivateUserValues& VelmoraCharacterRecognizer::UserValues() const {
    static const PrivateUserValues none{};
    return register_ ? register_->UserValues() : none;
}

const std::vector<PrivateCharacterSample>& VelmoraCharacterRecognizer::PrivateCharacters() const {
    static const std::vector<PrivateCharacterSample> none;
    return register_ ? register_->Characters() : none;
}

PrivateCharacterList* VelmoraCharacterRecognizer::GetRegisteredList() {
    return failed_ ? nullptr : register_->GetRegisteredList();
}

template <typename Operation>
bool VelmoraCharacterRecognizer::Registration(Operation operation) {
    // Must come before the dereference: register_ may be null after a failed load.
    if (failed_) return false;
    const bool done = operation(*register_);
    // A new or removed class changes what the categories and the full class map admit; a
    // refusal changes nothing, the filter included (it may admit less than a rebuild would,
    // after a restriction to an empty text).
    if (done) RebuildClassMap();
    return done;
}

bool VelmoraCharacterRecognizer::RegisterPrivateCharacter(const Stroke* strokes, int count, int code, int userValue) {
    RawPointList sample;
    // The sample is a view into pointBuffer_, so the registration has to finish before any other
    // call flattens strokes.
    StrokesToPointList(strokes, count, sample);
    return Registration([&](PrivateCharacterRegister& r) { return r.Register(sample, code, userValue); });
}

bool VelmoraCharacterRecognizer::RegisterNewCharacter(const Stroke* strokes, int count, int utf8Bytes, int code) {
    RawPointList sample;
    StrokesToPointList(strokes, count, sample);
    return Registration([&](PrivateCharacterRegister& r) { return r.RegisterNew(sample, utf8Bytes, code); });
}

bool VelmoraCharacterRecognizer::RegisterCharacterSample(const Stroke* strokes, int count, int code) {
    RawPointList sample;
    StrokesToPointList(strokes, count, sample);
    // Further samples add no class: the filter stays as it is.
    return !failed_ && register_->RegisterSample(sample, code);
}

bool VelmoraCharacterRecognizer::UnregisterPrivateCharacter(int code) {
    return Registration([&](PrivateCharacterRegister& r) { return r.Unregister(code); });
}

// The reference belongs to the current online model and dies with it when the models are reloaded;
// callers fetch it anew for each use.
const OnlineClassMap& VelmoraCharacterRecognizer::FullClassMap() const {
    return online_ ? online_->FullClassMap() : EmptyClassMap();
}

void VelmoraCharacterRecognizer::RebuildClassMap() { filter_.Rebuild(FullClassMap(), UserValues()); }

// ---- Recognition ----

void VelmoraCharacterRecognizer::SetCandidateCount(int count) {
    if (count < 0 || count == CandidateCount()) return;
    candidates_.assign(static_cast<std::size_t>(count), RecognizerCandidate{});
}

// Both edges count, hence the + 1: left 10 and right 59 make a width of 50. With top 20 and bottom
// 49 the height is 30, and 50 becomes the reference size. Mind the argument order, right and
// bottom before left and top.
void VelmoraCharacterRecognizer::SetCharacterBox(int right, int bottom, int left, int top) {
    SetReferenceSize(std::max(right - left + 1, bottom - top + 1));
}

void VelmoraCharacterRecognizer::SetReferenceSize(int size) {
    if (offline_) offline_->SetReferenceSize(size);
}

void VelmoraCharacterRecognizer::RecognizeStrokes(const Stroke* strokes, int count) {
    if (failed_) return;
    RawPointList list;
    StrokesToPointList(strokes, count, list);
    RecognizePointList(list);
}

void VelmoraCharacterRecognizer::StrokesToPointList(const Stroke* strokes, int count, RawPointList& out) {
    out = velmora::StrokesToPointList(strokes, count, pointBuffer_);
}

// The cascade merges both classifiers' candidates for the classes in the active map; ranking then
// picks at most CandidateCount() of them. prefilterClasses_ and rankingTree_ are working storage
// reused from call to call, so two recognitions must not run at once on one object.
bool VelmoraCharacterRecognizer::RecognizePointList(const RawPointList& points) {
    if (failed_ || points.Empty()) return false;

    const MergedCandidates merged =
        RunCandidateCascade(*online_, *offline_, BuildPattern(points), filter_.ActiveMap(), prefilterClasses_);
    const std::vector<int> ranked = RankByCombinedScore(merged, CandidateCount(), rankingTree_);
    FillCandidates(merged, ranked);
    return true;
}

void VelmoraCharacterRecognizer::SetCandidate(RecognizerCandidate& candidate, int cls, int online, int offline) {
    // The code is kept as two bytes and as a signed 16-bit value: 0x82A0 gives 0x82, 0xA0 and
    // -32096. GetCandidates casts the last back to unsigned.
    const std::uint16_t code = offline_->ClassToCode(cls);
    candidate.codeHigh = static_cast<std::uint8_t>(code >> 8);
    candidate.codeLow = static_cast<std::uint8_t>(code & 0xFF);
    candidate.code = static_cast<std::int16_t>(code);
    candidate.onlineScore = online;
    candidate.offlineScore = offline;
    candidate.combinedScore = CombineScores(online, offline);
}

void VelmoraCharacterRecognizer::FillCandidates(const MergedCandidates& merged, std::span<const int> ranked) {
    // Cleared first, so that with 10 slots and 4 ranked entries the last 6 hold no results of the
    // previous character.
    for (RecognizerCandidate& candidate : candidates_) candidate = RecognizerCandidate{};
    if (ranked.empty()) {
        FillFallbackCandidate();
        return;
    }
    for (std::size_t i = 0; i < ranked.size() && i < candidates_.size(); ++i) {
        // A ranked value is a position in merged's parallel arrays, not a class number.
        const int entry = ranked[i];
        SetCandidate(candidates_[i], merged.classes[entry], merged.onlineScores[entry], merged.offlineScores[entry]);
    }
}

// Nothing survived the cascade: the first admitted character stands in with the default scores,
// so that a caller that admits something always gets a candidate.
void VelmoraCharacterRecognizer::FillFallbackCandidate() {
    const int cls = filter_.FirstAdmittedClass();
    // candidates_ is empty after SetCandidateCount(0), and there is no class to show when the
    // filter admits nothing.
    if (cls == kNoClass || candidates_.empty()) return;
    SetCandidate(candidates_[0], cls, MRFOnlineRecognizer::DefaultScore(), MRFOnlineRecognizer::DefaultScore());
}

// For 10 candidates this writes 20 code bytes, 10 codes and 31 scores: three per candidate and one
// for the best. Unfilled slots are copied too, so the arrays must be sized by CandidateCount(),
// not by the number of results.
void VelmoraCharacterRecognizer::GetCandidates(char* codeBytes, std::uint16_t* codes, double* scores) const {
    const int n = static_cast<int>(candidates_.size());
    const CandidateScoreLayout layout{n};
    for (int i = 0; i < n; ++i) {
        const RecognizerCandidate& candidate = candidates_[static_cast<std::size_t>(i)];
        codeBytes[2 * i] = static_cast<char>(candidate.codeHigh);
        codeBytes[2 * i + 1] = static_cast<char>(candidate.codeLow);
        codes[i] = static_cast<std::uint16_t>(candidate.code);
        scores[layout.Combined(i)] = candidate.combinedScore;
        scores[layout.Online(i)] = candidate.onlineScore;
        scores[layout.Offline(i)] = candidate.offlineScore;
    }
    // Written even without candidates, so scores needs at least one entry.
    scores[layout.Best()] = n > 0 ? candidates_[0].combinedScore : 0.0;
}

// ---- Filters ----

void VelmoraCharacterRecognizer::SetCategory(int category, bool on) {
    filter_.SetCategory(category, on);
    RebuildClassMap();
}

void VelmoraCharacterRecognizer::AddCustomFilterCodes(const char* sjisText) {
    filter_.AddCustomCodes(sjisText);
    RebuildClassMap();
}

void VelmoraCharacterRecognizer::ClearCustomFilter() {
    filter_.ClearCustomCodes();
    RebuildClassMap();
}

// Takes the full map and the user values directly, so no RebuildClassMap follows.
void VelmoraCharacterRecognizer::ApplyFilters(std::span<const FilterRequest> filters) {
    filter_.Apply(filters, FullClassMap(), UserValues());
}

// Restricts the models themselves, not just the filter. The order matters: the text's classes are
// first collected in the active map, both models are cut down to that same map, and only then is
// the filter opened again.
void VelmoraCharacterRecognizer::SetRecognitionCodes(const char* sjisText) {
    if (failed_) return;
    // Reading the models again undoes every earlier restriction.
    LoadModels();
    if (failed_) return;
    // LoadModels has just admitted every class, so the map is emptied before the text's characters
    // are added.
    filter_.AdmitNothing();
    const int distinct = filter_.AdmitCodes(sjisText, FullClassMap());
    if (distinct == 0) return;
    // Models whose index and dictionaries disagree cannot be restricted alike; they keep all
    // their classes and the filter alone admits the characters of the text.
    if (!offline_->RestrictClasses(filter_.ActiveMap().data(), distinct)) return;
    online_->RestrictClasses(filter_.ActiveMap(), distinct);
    register_->RebuildList();
    // FullClassMap() now comes from the restricted online model, so admitting all of it admits
    // just the characters that were kept.
    filter_.AdmitAll(FullClassMap());
}

// ---- Model files ----

void VelmoraCharacterRecognizer::WriteDictionaries(const char* directory) {
    if (failed_ || !directory) return;
    // File names are appended without a separator: "dict" in place of "dict/" would put the files
    // beside the directory, their names starting with dict.
    const std::string folder(directory);
    online_->WriteModel((folder + kOnlineTemplateFileName).c_str(), (folder + kOnlineClassMapFileName).c_str());
    // The offline and private-character writers answer false; a silent failure would look like
    // a successful save to the caller.
    if (!offline_->WriteModel(folder)) VELMORA_THROW(RecognizerException, "offline model not written to " + folder);
    if (!register_->WriteFile(directory))
        VELMORA_THROW(RecognizerException, "private characters not written to " + folder);
}

}  // namespace velmora
