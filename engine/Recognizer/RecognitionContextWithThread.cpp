#include "Recognizer/RecognitionContextWithThread.h"

#include <condition_variable>
#include <deque>
#include <thread>

namespace velmora {

namespace {

using Lock = std::unique_lock<std::recursive_mutex>;

// Set up once per process, before the first threaded context exists, and never torn down: a
// worker may still be leaving its locks while the process exits.
struct ThreadedState {
    std::recursive_mutex input;
    std::recursive_mutex engine;
    std::recursive_mutex worker;
    // Guarded by the worker lock from here on.
    bool idle = true;
    std::thread thread;  // the one worker; joined by whoever finds it ended
    std::deque<RecognitionContextWithThread*> queue;
    RecognitionContextWithThread* serving = nullptr;
    std::condition_variable_any served;  // a context's pass has ended
};

ThreadedState& Shared() {
    static ThreadedState* state = new ThreadedState;
    return *state;
}

Lock InputLock() { return Lock(Shared().input); }
Lock EngineLock() { return Lock(Shared().engine); }
Lock WorkerLock() { return Lock(Shared().worker); }

// Engine lock, then input lock, both held to the end of the scope.
struct EngineAndInputLock {
    Lock engine = EngineLock();
    Lock input = InputLock();
};

// Under the worker lock: the worker thread once it has ended, for joining outside the lock.
std::thread TakeEndedWorker() {
    ThreadedState& shared = Shared();
    return shared.idle ? std::move(shared.thread) : std::thread();
}

}  // namespace

std::recursive_mutex& ThreadedEngineLock() { return Shared().engine; }

bool RecognitionWorkerRunning() {
    Lock worker = WorkerLock();
    return !Shared().idle;
}

RecognitionContextWithThread::RecognitionContextWithThread(RecognitionEngine& engine)
    : RecognitionContextWithThread(engine, EngineLock()) {}

RecognitionContextWithThread::RecognitionContextWithThread(RecognitionEngine& engine, Lock)
    : RecognitionContext(engine) {}

RecognitionContextWithThread::~RecognitionContextWithThread() {
    WaitForOwnWork();
    Lock engine = EngineLock();
    ReleaseEngineInk();
}

bool RecognitionContextWithThread::HasPendingWork() const {
    Lock worker = WorkerLock();
    return queued_ || Shared().serving == this;
}

void RecognitionContextWithThread::WaitForOwnWork() {
    ThreadedState& shared = Shared();
    Lock worker = WorkerLock();
    shared.served.wait(worker, [&] { return !queued_ && shared.serving != this; });
    std::thread ended = TakeEndedWorker();
    worker.unlock();
    // The ended worker set the idle flag as its last step under the worker lock; what is left is
    // leaving the engine lock, which it does without waiting for anything.
    if (ended.joinable()) ended.join();
}

int RecognitionContextWithThread::Recognize() {
    ThreadedState& shared = Shared();
    Lock worker = WorkerLock();
    if (!queued_) {
        shared.queue.push_back(this);
        queued_ = true;
    }
    if (!shared.idle) return 0;  // the running worker serves the queue before it ends
    std::thread ended = std::move(shared.thread);
    shared.thread = std::thread(&RecognitionContextWithThread::RunWorker);
    shared.idle = false;
    worker.unlock();
    if (ended.joinable()) ended.join();
    return 0;
}

void RecognitionContextWithThread::RunWorker() {
    ThreadedState& shared = Shared();
    Lock engine = EngineLock();
    for (;;) {
        Lock worker = WorkerLock();
        Lock input = InputLock();
        if (RecognitionContextWithThread* done = shared.serving) {
            // Strokes that came during its pass are searched in a further pass, after the
            // contexts already waiting.
            if (!done->PendingStrokes().empty() && !done->queued_) {
                shared.queue.push_back(done);
                done->queued_ = true;
            }
            shared.serving = nullptr;
            shared.served.notify_all();
        }
        if (shared.queue.empty()) {
            input.unlock();
            shared.idle = true;
            return;  // the worker lock, then the engine lock, are left on the way out
        }
        RecognitionContextWithThread* next = shared.queue.front();
        shared.queue.pop_front();
        next->queued_ = false;
        shared.serving = next;
        worker.unlock();
        next->CommitPendingInk();
        input.unlock();
        // No caller waits for an exception of the worker; the failed pass leaves the context a
        // failed outcome (no reading), as a failed synchronous search does.
        try {
            next->SearchCommittedInk(false);
        } catch (...) {
        }
    }
}

TextResult* RecognitionContextWithThread::GetRecognitionResult() {
    WaitForOwnWork();
    Lock engine = EngineLock();
    return RecognitionContext::GetRecognitionResult();
}

RecognitionResult* RecognitionContextWithThread::GetCharacterBlocks() {
    WaitForOwnWork();
    Lock engine = EngineLock();
    return RecognitionContext::GetCharacterBlocks();
}

int RecognitionContextWithThread::ClearResult() { return RecognitionContext::ClearResult(); }

// ---- Input lock only: what a caller may do while a worker searches. ----

int RecognitionContextWithThread::AddBoundingBox(int left, int top, int right, int bottom) {
    Lock input = InputLock();
    return RecognitionContext::AddBoundingBox(left, top, right, bottom);
}

int RecognitionContextWithThread::AddStroke(const InkPoint* points, int count) {
    Lock input = InputLock();
    return RecognitionContext::AddStroke(points, count);
}

int RecognitionContextWithThread::BeginStroke() {
    Lock input = InputLock();
    return RecognitionContext::BeginStroke();
}

int RecognitionContextWithThread::AddPoint(int x, int y) {
    Lock input = InputLock();
    return RecognitionContext::AddPoint(x, y);
}

int RecognitionContextWithThread::RemoveLastStroke() {
    Lock input = InputLock();
    return RecognitionContext::RemoveLastStroke();
}

bool RecognitionContextWithThread::SetInputLinePosition(std::int16_t top, std::int16_t bottom) {
    Lock input = InputLock();
    return RecognitionContext::SetInputLinePosition(top, bottom);
}

// ---- Engine lock, then input lock: operations that move or drop pending ink. ----

void RecognitionContextWithThread::ClearBoundingBoxes() {
    EngineAndInputLock locks;
    RecognitionContext::ClearBoundingBoxes();
}

int RecognitionContextWithThread::NewInkSet() {
    EngineAndInputLock locks;
    return RecognitionContext::NewInkSet();
}

void RecognitionContextWithThread::Clear() {
    EngineAndInputLock locks;
    RecognitionContext::Clear();
}

void RecognitionContextWithThread::ClearInkSets() {
    EngineAndInputLock locks;
    RecognitionContext::ClearInkSets();
}

bool RecognitionContextWithThread::RegisterPrivateCharacter(int code, int value) {
    EngineAndInputLock locks;
    return RecognitionContext::RegisterPrivateCharacter(code, value);
}

TextResult* RecognitionContextWithThread::RecognizeOneCharacter() {
    EngineAndInputLock locks;
    return RecognitionContext::RecognizeOneCharacter();
}

bool RecognitionContextWithThread::RegisterNewCharacter(int characterBytes, int code) {
    EngineAndInputLock locks;
    return RecognitionContext::RegisterNewCharacter(characterBytes, code);
}

bool RecognitionContextWithThread::RegisterCharacterSample(int code) {
    EngineAndInputLock locks;
    return RecognitionContext::RegisterCharacterSample(code);
}

// ---- Engine lock: everything else reaches the engine or the committed ink. ----

int RecognitionContextWithThread::SetWritingArea(int width, int height) {
    Lock engine = EngineLock();
    return RecognitionContext::SetWritingArea(width, height);
}

void RecognitionContextWithThread::SetOneLineRecognition(bool on) {
    Lock engine = EngineLock();
    RecognitionContext::SetOneLineRecognition(on);
}

void RecognitionContextWithThread::SetRecognitionCodes(const char* sjisText) {
    Lock engine = EngineLock();
    RecognitionContext::SetRecognitionCodes(sjisText);
}

int RecognitionContextWithThread::WriteDictionaries(const char* directory) {
    Lock engine = EngineLock();
    return RecognitionContext::WriteDictionaries(directory);
}

void RecognitionContextWithThread::ClearLattice() {
    Lock engine = EngineLock();
    RecognitionContext::ClearLattice();
}

bool RecognitionContextWithThread::UnregisterPrivateCharacter(int code) {
    Lock engine = EngineLock();
    return RecognitionContext::UnregisterPrivateCharacter(code);
}

int RecognitionContextWithThread::GetPrivateCharacterCount() {
    Lock engine = EngineLock();
    return RecognitionContext::GetPrivateCharacterCount();
}

PrivateCharacterEntry* RecognitionContextWithThread::GetPrivateCharacter(int index) {
    Lock engine = EngineLock();
    return RecognitionContext::GetPrivateCharacter(index);
}

PrivateCharacterList* RecognitionContextWithThread::GetPrivateCharacterList() {
    Lock engine = EngineLock();
    return RecognitionContext::GetPrivateCharacterList();
}

void RecognitionContextWithThread::SetGuideLines(std::int16_t first, std::int16_t second) {
    Lock engine = EngineLock();
    RecognitionContext::SetGuideLines(first, second);
}

const char* RecognitionContextWithThread::GetSegmentationResult() {
    Lock engine = EngineLock();
    return RecognitionContext::GetSegmentationResult();
}

void RecognitionContextWithThread::AddCustomFilterCodes(const char* sjisText) {
    Lock engine = EngineLock();
    RecognitionContext::AddCustomFilterCodes(sjisText);
}

void RecognitionContextWithThread::ClearCustomFilter() {
    Lock engine = EngineLock();
    RecognitionContext::ClearCustomFilter();
}

const char* RecognitionContextWithThread::GetCustomFilter() {
    Lock engine = EngineLock();
    return RecognitionContext::GetCustomFilter();
}

void RecognitionContextWithThread::SetCategory(int category, bool on) {
    Lock engine = EngineLock();
    RecognitionContext::SetCategory(category, on);
}

int RecognitionContextWithThread::GetCategory(int category) {
    Lock engine = EngineLock();
    return RecognitionContext::GetCategory(category);
}

void RecognitionContextWithThread::LoadContextDictionary(const char* fileName) {
    Lock engine = EngineLock();
    RecognitionContext::LoadContextDictionary(fileName);
}

int RecognitionContextWithThread::AttachDictionary(ContextDictionary* dictionary) {
    Lock engine = EngineLock();
    return RecognitionContext::AttachDictionary(dictionary);
}

int RecognitionContextWithThread::DetachDictionary(ContextDictionary* dictionary) {
    Lock engine = EngineLock();
    return RecognitionContext::DetachDictionary(dictionary);
}

void RecognitionContextWithThread::ApplyFilters() {
    Lock engine = EngineLock();
    RecognitionContext::ApplyFilters();
}

void RecognitionContextWithThread::RegisterWord(const char* sjisWord) {
    Lock engine = EngineLock();
    RecognitionContext::RegisterWord(sjisWord);
}

void RecognitionContextWithThread::SetHeavySegmentation(bool on) {
    Lock engine = EngineLock();
    RecognitionContext::SetHeavySegmentation(on);
}

void RecognitionContextWithThread::AttachFilter(RecognitionFilter* filter) {
    Lock engine = EngineLock();
    RecognitionContext::AttachFilter(filter);
}

void RecognitionContextWithThread::DetachAllFilters() {
    Lock engine = EngineLock();
    RecognitionContext::DetachAllFilters();
}

}  // namespace velmora
