#pragma once
// The context whose Recognize returns at once and leaves the lattice and the search to a worker
// thread, while callers go on adding strokes. Three process-wide locks keep callers and the
// worker apart:
//   input lock:  the pending strokes, pending boxes and input line of every threaded context;
//   engine lock: everything that reaches an engine, and the contexts' ink sets, filters,
//                dictionaries and results;
//   worker lock: whether a worker runs, the start and end of the worker, and the queue of
//                contexts waiting for it.
// Wherever more than one is held they are taken in that order: engine, worker, input. All three
// are recursive, since the base's operations call other overridden operations.
// At most one worker runs in the process, whichever context started it: the engine lock is
// process-wide anyway, so searches of different engines never overlap. The worker serves every
// context that asked for a search, in the order asked, before it ends: a Recognize while another
// context's search runs waits its turn instead of being lost.
#include <mutex>

#include "Recognizer/RecognitionContext.h"

namespace velmora {

// The engine lock, for callers that must keep every threaded search out for a while (tests
// hold it to keep a started worker from its first pass).
std::recursive_mutex& ThreadedEngineLock();
// True while a worker runs anywhere in the process.
bool RecognitionWorkerRunning();

class RecognitionContextWithThread final : public RecognitionContext {
public:
    // Reads the engine's dictionary under the engine lock: a worker may be searching on the same
    // engine.
    explicit RecognitionContextWithThread(RecognitionEngine& engine);
    // Waits until the worker has served this context's last Recognize, then takes the ink back
    // from the engine.
    ~RecognitionContextWithThread() override;

    // True while a Recognize of this context waits for the worker or is being served.
    bool HasPendingWork() const;

    int SetWritingArea(int width, int height) override;
    void SetOneLineRecognition(bool on) override;
    void SetRecognitionCodes(const char* sjisText) override;
    int WriteDictionaries(const char* directory) override;
    int AddBoundingBox(int left, int top, int right, int bottom) override;
    void ClearBoundingBoxes() override;
    int AddStroke(const InkPoint* points, int count) override;
    int NewInkSet() override;
    int BeginStroke() override;
    int AddPoint(int x, int y) override;
    int RemoveLastStroke() override;
    void Clear() override;
    void ClearInkSets() override;
    void ClearLattice() override;
    // Takes no lock: not to be called while a worker may run.
    int ClearResult() override;
    bool RegisterPrivateCharacter(int code, int value) override;
    bool UnregisterPrivateCharacter(int code) override;
    int GetPrivateCharacterCount() override;
    PrivateCharacterEntry* GetPrivateCharacter(int index) override;
    PrivateCharacterList* GetPrivateCharacterList() override;
    TextResult* RecognizeOneCharacter() override;
    bool SetInputLinePosition(std::int16_t top, std::int16_t bottom) override;
    void SetGuideLines(std::int16_t first, std::int16_t second) override;
    // Queues this context for the worker and starts one when none runs in the process. Always 0.
    int Recognize() override;
    // Waits for this context's pending work first, so that the result is that of its last
    // Recognize.
    TextResult* GetRecognitionResult() override;
    const char* GetSegmentationResult() override;
    // Waits for this context's pending work first.
    RecognitionResult* GetCharacterBlocks() override;
    void AddCustomFilterCodes(const char* sjisText) override;
    void ClearCustomFilter() override;
    const char* GetCustomFilter() override;
    void SetCategory(int category, bool on) override;
    int GetCategory(int category) override;
    void LoadContextDictionary(const char* fileName) override;
    int AttachDictionary(ContextDictionary* dictionary) override;
    int DetachDictionary(ContextDictionary* dictionary) override;
    void ApplyFilters() override;
    void RegisterWord(const char* sjisWord) override;
    bool RegisterNewCharacter(int characterBytes, int code) override;
    bool RegisterCharacterSample(int code) override;
    void SetHeavySegmentation(bool on) override;
    void AttachFilter(RecognitionFilter* filter) override;
    void DetachAllFilters() override;

private:
    RecognitionContextWithThread(RecognitionEngine& engine, std::unique_lock<std::recursive_mutex> engineLock);

    // The thread function: under the engine lock, one pass per queued context, until the queue is
    // empty. A context that got new strokes during its pass is queued again.
    static void RunWorker();
    // Waits until this context is neither queued nor being served; joins the worker when it has
    // ended meanwhile.
    void WaitForOwnWork();

    bool queued_ = false;  // guarded by the worker lock: in the worker's queue
};

}  // namespace velmora
