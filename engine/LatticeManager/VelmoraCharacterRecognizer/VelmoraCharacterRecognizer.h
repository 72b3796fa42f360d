#pragma once
// Turns the strokes of one handwritten character into a ranked list of candidate characters. It
// owns the online template classifier, the offline directional-feature classifier and the
// registered private characters, fuses the two classifiers' scores into one combined score per
// candidate, and restricts recognition to what the caller admits (categories, a custom list of
// characters, or a fixed set of characters).
//
// Class c of the online model and class c of the offline model are the same character; the
// merge of the two candidate lists relies on it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CandidateFusion.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CandidateTree.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterClassFilter.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/PrivateCharacterRegister.h"
#include "LatticeManager/VelmoraCharacterRecognizer/RawPointList.h"
#include "Recognizer/Ink/Stroke.h"

namespace velmora {

class MRFOnlineRecognizer;
class MQDFOfflineRecognizer;

class VelmoraCharacterRecognizer {
public:
    static constexpr int kInitialCandidateCount = 10;

    // Loads the models from the resource directory; HasLoadFailed() tells whether all loaded.
    VelmoraCharacterRecognizer();
    ~VelmoraCharacterRecognizer();
    VelmoraCharacterRecognizer(const VelmoraCharacterRecognizer&) = delete;
    VelmoraCharacterRecognizer& operator=(const VelmoraCharacterRecognizer&) = delete;

    bool HasLoadFailed() const { return failed_; }
    // Why the last load failed, when a model file was found broken; empty otherwise.
    const std::string& LoadFailure() const { return loadFailure_; }
    MQDFOfflineRecognizer* GetOfflineRecognizer() { return offline_.get(); }
    // The registered private characters, in registration order.
    const std::vector<PrivateCharacterSample>& PrivateCharacters() const;
    // The same list as the exported records; null when the models failed to load.
    PrivateCharacterList* GetRegisteredList();

    // ---- Registration (each returns false, changing nothing, when refused or failed) ----
    // The strokes are one sample of the character; only their point lists are read.
    bool RegisterPrivateCharacter(const Stroke* strokes, int count, int code, int userValue);
    bool RegisterNewCharacter(const Stroke* strokes, int count, int utf8Bytes, int code);
    bool RegisterCharacterSample(const Stroke* strokes, int count, int code);
    bool UnregisterPrivateCharacter(int code);

    // ---- Recognition ----
    // A different count replaces the candidates by that many zeroed ones; the same count keeps them.
    void SetCandidateCount(int count);
    int CandidateCount() const { return static_cast<int>(candidates_.size()); }
    // The offline features are scaled against the longer side of the box (edges inclusive).
    void SetCharacterBox(int right, int bottom, int left, int top);
    void SetReferenceSize(int size);

    // Only the point lists of the strokes are read. Nothing when the models failed to load.
    void RecognizeStrokes(const Stroke* strokes, int count);
    // Fills out from the strokes, reusing the recognizer's point buffer (out points into it and
    // stays valid until the next call). A one-point stroke gives its point twice: start, then end.
    void StrokesToPointList(const Stroke* strokes, int count, RawPointList& out);
    // False, with the candidates untouched, when the models failed to load or the list is empty.
    bool RecognizePointList(const RawPointList& points);

    // The candidates, best first: codeBytes[2i], codeBytes[2i + 1] the high and low byte of
    // candidate i, codes[i] its code, scores its scores as CandidateScoreLayout places them. The
    // arrays hold 2N, N and 3N + 1 entries (N = CandidateCount()).
    void GetCandidates(char* codeBytes, std::uint16_t* codes, double* scores) const;
    std::span<const RecognizerCandidate> Candidates() const { return candidates_; }

    // ---- Filters (each change rebuilds the admitted classes) ----
    void SetCategory(int category, bool on);
    bool GetCategory(int category) const { return filter_.GetCategory(category); }
    void SetHiragana(bool on) { SetCategory(kHiragana, on); }
    void SetKatakana(bool on) { SetCategory(kKatakana, on); }
    void SetAlphabet(bool on) { SetCategory(kAlphabet, on); }
    void SetJis1Kanji(bool on) { SetCategory(kJis1Kanji, on); }
    void SetJis2Kanji(bool on) { SetCategory(kJis2Kanji, on); }
    void SetNumeric(bool on) { SetCategory(kNumeric, on); }
    void SetSymbol(bool on) { SetCategory(kSymbol, on); }
    void SetGreek(bool on) { SetCategory(kGreek, on); }
    void SetPunctuation(bool on) { SetCategory(kPunctuation, on); }
    bool GetHiragana() const { return GetCategory(kHiragana); }
    bool GetKatakana() const { return GetCategory(kKatakana); }
    bool GetAlphabet() const { return GetCategory(kAlphabet); }
    bool GetJis1Kanji() const { return GetCategory(kJis1Kanji); }
    bool GetJis2Kanji() const { return GetCategory(kJis2Kanji); }
    bool GetNumeric() const { return GetCategory(kNumeric); }
    bool GetSymbol() const { return GetCategory(kSymbol); }
    bool GetGreek() const { return GetCategory(kGreek); }
    bool GetPunctuation() const { return GetCategory(kPunctuation); }

    void AddCustomFilterCodes(const char* sjisText);
    void ClearCustomFilter();
    // Null when the custom filter is empty; valid until the next call or destruction.
    const char* GetCustomFilter() { return filter_.CustomFilterText(); }
    void ApplyFilters(std::span<const FilterRequest> filters);
    const OnlineClassMap& ActiveClassMap() const { return filter_.ActiveMap(); }

    // Reloads the models and restricts both classifiers to the characters of the text. An empty
    // text, or one none of whose characters has a class, leaves nothing admitted until the next
    // filter change. Nothing when the models failed to load.
    void SetRecognitionCodes(const char* sjisText);

    // ---- Model files ----
    // Writes the online model, the offline model files and the private-character file into
    // directory (ending in '/'), in that order; a file that cannot be written raises
    // RecognizerException and stops there. Nothing when the models failed to load.
    void WriteDictionaries(const char* directory);

private:
    void LoadModels();
    void FreeModels();
    void RebuildClassMap();
    const OnlineClassMap& FullClassMap() const;
    const PrivateUserValues& UserValues() const;
    // Runs one registration on the register and makes the filter take in its changes.
    template <typename Operation>
    bool Registration(Operation operation);
    void FillCandidates(const MergedCandidates& merged, std::span<const int> ranked);
    void FillFallbackCandidate();
    void SetCandidate(RecognizerCandidate& candidate, int cls, int online, int offline);

    std::unique_ptr<MRFOnlineRecognizer> online_;
    std::vector<RecognizerCandidate> candidates_;
    std::vector<RawPoint> pointBuffer_;  // grown, never shrunk
    CharacterClassFilter filter_;
    CandidateTree rankingTree_;
    std::unique_ptr<MQDFOfflineRecognizer> offline_;
    std::unique_ptr<PrivateCharacterRegister> register_;  // uses online_ and offline_
    bool failed_ = true;
    std::string loadFailure_;

    // Per-recognition work lists, kept to avoid reallocating them.
    std::vector<std::int16_t> prefilterClasses_;
};

}  // namespace velmora
