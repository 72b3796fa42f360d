#pragma once
// The engine binding as a module form holds it: opened in the form's create handler, closed in
// its destroy handler (or when the session goes away). One session per form; each has its own
// table, so the tracing task and the input pad never share one.
#include <optional>
#include <string>

#include "RecognitionCheck.h"
#include "RecognizerBinding.h"

namespace velmora::modules {

class RecognizerSession {
public:
    RecognizerSession() = default;
    ~RecognizerSession() { Close(); }
    RecognizerSession(const RecognizerSession&) = delete;
    RecognizerSession& operator=(const RecognizerSession&) = delete;

    // LoadRecognizer; when it succeeds, the profile's categories are switched off. Returns
    // RecognizerReady. An open session is closed first.
    bool Open(CategoryProfile profile, const std::string& libraryPath = DefaultRecognizerPath());

    // UnloadRecognizer when ready; afterwards the session is not ready.
    void Close();

    // True while the engine is bound and initialised: the only state in which it is called.
    bool RecognizerReady() const { return ready_; }

    // The check of one writing: nullopt when not ready or when the engine gave no result.
    std::optional<std::string> Recognize(const StrokeList& strokes, std::optional<WritingArea> area) const;

private:
    RecognizerApi api_;
    bool ready_ = false;
};

}  // namespace velmora::modules
