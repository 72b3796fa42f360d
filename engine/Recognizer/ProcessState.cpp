/*
 * Holds the one shared state object, built on first use, guards the load failure text with its
 * mutex, and picks the context type from the threading mode.
 */
#include "Recognizer/ProcessState.h"

#include "Recognizer/RecognitionContext.h"
#include "Recognizer/RecognitionContextWithThread.h"

namespace velmora {

ProcessState& State() {
    static ProcessState state;
    return state;
}

void KeepLoadFailure(std::string text) {
    ProcessState& state = State();
    const std::lock_guard lock(state.loadFailureMutex);
    state.lastLoadFailure = std::move(text);
}

// Returns a copy made under the lock, so a later failure cannot change the caller's text.
std::string LastLoadFailure() {
    ProcessState& state = State();
    const std::lock_guard lock(state.loadFailureMutex);
    return state.lastLoadFailure;
}

std::unique_ptr<RecognitionContext> CreateContext(RecognitionEngine& engine) {
    if (State().threadingMode == 1) return std::make_unique<RecognitionContextWithThread>(engine);
    return std::make_unique<RecognitionContextWithoutThread>(engine);
}

}  // namespace velmora
