#pragma once
// What a caller writes into and recognises from: it collects strokes and writing boxes, lends them
// to its engine's lattice manager and search when asked to recognise, keeps what that search gave,
// and turns it into the result records of the exported interface.
//
// The base runs every operation on the calling thread; a threaded variant overrides them to run
// under its locks. A context owns its ink, its last search outcome and its result records; it does
// not own its engine, its dictionary or its filters. The engine borrows the ink for searches and
// keeps the binding until another context searches or this one goes.
#include <cstdint>
#include <string>
#include <vector>

#include "Recognizer/BlockResult.h"
#include "Recognizer/Ink/InkSet.h"
#include "Recognizer/RecognitionEngine.h"
#include "Recognizer/RecognitionFilter.h"
#include "Recognizer/ResultRecords.h"
#include "Recognizer/SearchOutcome.h"

namespace velmora {

class ContextDictionary;

class RecognitionContext {
public:
    // Starts with one empty ink set; the attached dictionary is the one the engine's search uses
    // now. The ink is lent to the engine only when the context recognises.
    explicit RecognitionContext(RecognitionEngine& engine);
    // Takes the ink back from the engine when it is still lent (the engine must outlive its
    // contexts).
    virtual ~RecognitionContext();
    RecognitionContext(const RecognitionContext&) = delete;
    RecognitionContext& operator=(const RecognitionContext&) = delete;

    RecognitionEngine& Engine() const { return engine_; }

    virtual int SetWritingArea(int width, int height);
    virtual void SetOneLineRecognition(bool on);
    virtual void SetRecognitionCodes(const char* sjisText);
    // Writes the attached dictionary (and the recognizer's models) into directory; nothing when
    // it does not exist or is too long. Raises ContextException when a file cannot be written.
    virtual int WriteDictionaries(const char* directory);
    virtual int AddBoundingBox(int left, int top, int right, int bottom);
    virtual void ClearBoundingBoxes();
    // A stroke of count points (no point when count < 1); strokes without points never reach the
    // ink set, they are dropped when the pending ink is committed.
    virtual int AddStroke(const InkPoint* points, int count);
    virtual int NewInkSet();
    virtual int BeginStroke();
    virtual int AddPoint(int x, int y);
    virtual int RemoveLastStroke();
    virtual void Clear();
    virtual void ClearInkSets();
    virtual void ClearLattice();
    virtual int ClearResult();
    virtual bool RegisterPrivateCharacter(int code, int value);
    virtual bool UnregisterPrivateCharacter(int code);
    virtual int GetPrivateCharacterCount();
    virtual PrivateCharacterEntry* GetPrivateCharacter(int index);
    virtual PrivateCharacterList* GetPrivateCharacterList();
    virtual TextResult* RecognizeOneCharacter();
    virtual bool SetInputLinePosition(std::int16_t top, std::int16_t bottom);
    virtual void SetGuideLines(std::int16_t first, std::int16_t second);
    virtual int Recognize();
    virtual TextResult* GetRecognitionResult();
    virtual const char* GetSegmentationResult();
    virtual RecognitionResult* GetCharacterBlocks();
    virtual void AddCustomFilterCodes(const char* sjisText);
    virtual void ClearCustomFilter();
    virtual const char* GetCustomFilter();
    // Category 1 to 9 (hiragana, katakana, alphabet, JIS level-1 kanji, JIS level-2 kanji,
    // numeric, symbol, Greek, punctuation).
    virtual void SetCategory(int category, bool on);
    virtual int GetCategory(int category);
    virtual void LoadContextDictionary(const char* fileName);
    virtual int AttachDictionary(ContextDictionary* dictionary);
    virtual int DetachDictionary(ContextDictionary* dictionary);
    virtual void ApplyFilters();
    virtual void RegisterWord(const char* sjisWord);
    virtual bool RegisterNewCharacter(int characterBytes, int code);
    virtual bool RegisterCharacterSample(int code);
    virtual void SetHeavySegmentation(bool on);

    // The filter list (compared by address; the filters are not owned).
    virtual void AttachFilter(RecognitionFilter* filter);
    virtual void DetachAllFilters();

    // Read access for tests and the threaded variant.
    const InkSetList& InkSets() const { return inkSets_; }
    const std::vector<Stroke>& PendingStrokes() const { return pendingStrokes_; }
    const std::vector<Box>& PendingBoxes() const { return pendingBoxes_; }
    ContextDictionary* AttachedDictionary() const { return attachedDictionary_; }
    const std::vector<RecognitionFilter*>& Filters() const { return filters_; }
    bool HeavySegmentation() const { return heavySegmentation_; }
    bool GuideLinesOn() const { return guideLinesOn_; }

protected:
    InkSetList& MutableInkSets() { return inkSets_; }
    // Moves the pending strokes (those with points) and boxes into ink set 0.
    void CommitPendingInk();
    InkSet& FirstInkSet();
    InkSet& LastInkSet();
    // Commits the ink and scales ink set 0; false when it holds no stroke.
    bool PrepareInk();
    // Scales ink set 0 and runs the lattice and the search on the context's ink sets, and keeps
    // their outcome; with storeCommittedBoundaries the best path's first strokes become the ink's
    // committed boundaries.
    void SearchCommittedInk(bool storeCommittedBoundaries);
    // Takes the ink back from the engine if it still holds it (with the lattice built from it).
    void ReleaseEngineInk();
    // Drops the engine's lattice when it is this context's, and the blocks of the last outcome.
    void ClearOwnLattice();

private:
    // The 25 candidates of the one-character recognizer, laid out as it hands them over.
    struct OneCharacterCandidates {
        char codeBytes[2 * kCandidateCount] = {};
        std::uint16_t codes[kCandidateCount] = {};
        double scores[3 * kCandidateCount + 1] = {};  // combined, candidate 0 again, online, offline
    };
    // All strokes of the ink set as one character.
    void RecognizeAsOneCharacter(InkSet& ink, OneCharacterCandidates& out);

    SearchOutcome outcome_;
    bool inkLent_ = false;  // the engine was handed this context's ink-set list
    std::vector<CharacterResult> characterResults_;
    std::string resultText_;  // what textResult_ points to
    TextResult textResult_{};
    std::vector<char> segmentation_;
    BlockResultStorage blockStorage_;
    RecognitionResult blockResult_{};
    std::int16_t inputLineTop_ = 0;
    std::int16_t inputLineBottom_ = 0;
    std::vector<RecognitionFilter*> filters_;
    InkSetList inkSets_;
    std::vector<Stroke> pendingStrokes_;
    std::vector<Box> pendingBoxes_;
    ContextDictionary* attachedDictionary_;
    RecognitionEngine& engine_;
    std::int16_t guideLineFirst_ = 0;
    std::int16_t guideLineSecond_ = 0;
    bool guideLinesOn_ = false;
    bool heavySegmentation_ = false;
};

// The context that recognises on the caller's thread.
class RecognitionContextWithoutThread final : public RecognitionContext {
public:
    using RecognitionContext::RecognitionContext;
    ~RecognitionContextWithoutThread() override = default;
};

}  // namespace velmora
