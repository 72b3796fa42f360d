#pragma once
// The exported C boundary: handles are object addresses, and no exception leaves an exported
// function. A model that cannot be loaded while something is being created becomes error 3; any
// other failure inside a call becomes that call's failure result with error 4.
#include <new>

#include "Common/EngineException.h"
#include "Recognizer/ContextDictionary.h"
#include "Recognizer/ProcessState.h"
#include "Recognizer/RecognitionContext.h"
#include "Recognizer/RecognitionEngine.h"
#include "Recognizer/RecognitionFilter.h"
#include "VelmoraRecognizer.h"

namespace velmora {

inline RecognitionEngine* ToEngine(VelmoraRecognizerHandle handle) {
    return reinterpret_cast<RecognitionEngine*>(handle);
}
inline RecognitionContext* ToContext(VelmoraContextHandle handle) {
    return reinterpret_cast<RecognitionContext*>(handle);
}
inline ContextDictionary* ToDictionary(VelmoraDictionaryHandle handle) {
    return reinterpret_cast<ContextDictionary*>(handle);
}
inline RecognitionFilter* ToFilter(VelmoraFilterHandle handle) { return reinterpret_cast<RecognitionFilter*>(handle); }
inline VelmoraRecognizerHandle ToHandle(RecognitionEngine* engine) {
    return reinterpret_cast<VelmoraRecognizerHandle>(engine);
}
inline VelmoraContextHandle ToHandle(RecognitionContext* context) {
    return reinterpret_cast<VelmoraContextHandle>(context);
}
inline VelmoraDictionaryHandle ToHandle(ContextDictionary* dictionary) {
    return reinterpret_cast<VelmoraDictionaryHandle>(dictionary);
}
inline VelmoraFilterHandle ToHandle(RecognitionFilter* filter) { return reinterpret_cast<VelmoraFilterHandle>(filter); }

// How every exported call ends: code becomes the process's last error code, result the call's
// result. The one-argument form serves the calls whose result is their error code.
template <typename Result>
Result Finish(int code, Result result) {
    SetErrorCode(code);
    return result;
}
inline int Finish(int code) { return Finish(code, code); }

// Runs body; an exception sets error 4 and gives failure instead.
template <typename Result, typename Body>
Result Guarded(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return Finish(VELMORA_BAD_ARGUMENT, failure);
    }
}

template <typename Body>
void GuardedVoid(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
        SetErrorCode(VELMORA_BAD_ARGUMENT);
    }
}

// Runs body; true when it raised one of the exceptions that mean "a model file could not be
// loaded", whose text is then kept as the last load failure.
template <typename Body>
bool FailsToLoad(Body&& body) {
    try {
        body();
        return false;
    } catch (const ModelFileError& error) {
        KeepLoadFailure(error.what());
    } catch (const ContextException& error) {
        KeepLoadFailure(error.what());
    } catch (const RecognizerException& error) {
        KeepLoadFailure(error.what());
    }
    return true;
}

}  // namespace velmora
