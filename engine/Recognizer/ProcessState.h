#pragma once
// The process-wide state behind the exported interface: the last error code, the threading mode
// and the default engine, context and dictionary of the global family. The error code and the
// mode are atomics, since every exported call from every thread writes the code (it stays the
// last call's code, whichever thread made it); the defaults are plain pointers: one thread at a
// time calls the global family.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "VelmoraRecognizer.h"

namespace velmora {

class ContextDictionary;
class RecognitionContext;
class RecognitionEngine;

struct ProcessState {
    std::atomic<int> lastErrorCode = VELMORA_SUCCESS;
    std::atomic<int> threadingMode = 0;
    RecognitionEngine* defaultEngine = nullptr;
    RecognitionContext* defaultContext = nullptr;  // the library is initialised while it is set
    ContextDictionary* defaultDictionary = nullptr;
    // The text of the last load failure (error 3), for any thread that asks.
    std::mutex loadFailureMutex;
    std::string lastLoadFailure;
};

ProcessState& State();
inline void SetErrorCode(int code) { State().lastErrorCode = code; }
void KeepLoadFailure(std::string text);
std::string LastLoadFailure();

// A context for the engine of the kind the threading mode asks for: mode 1 a context that
// recognises on a worker thread, any other mode one that recognises on the caller's thread.
std::unique_ptr<RecognitionContext> CreateContext(RecognitionEngine& engine);

}  // namespace velmora
