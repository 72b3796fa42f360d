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
    // RecognizerReady. An open session is closed first. When the engine loaded but
    // VelmoraInitialize failed, RecognitionOffMessage is printed to the standard error, the one
    // place the modules say why recognition is off (they show no message box for it).
    bool Open(CategoryProfile profile, const std::string& libraryPath = DefaultRecognizerPath());

    // UnloadRecognizer when ready; afterwards the session is not ready.
    void Close();

    // True while the engine is bound and initialised: the only state in which it is called.
    bool RecognizerReady() const { return ready_; }

    // After an Open whose VelmoraInitialize failed: the engine's text of why, naming the model
    // file (empty when the engine does not tell). nullopt after any other Open.
    const std::optional<std::string>& InitializeFailure() const { return initializeFailure_; }

    // The check of one writing: nullopt when not ready or when the engine gave no result.
    std::optional<std::string> Recognize(const StrokeList& strokes, std::optional<WritingArea> area) const;

private:
    RecognizerApi api_;
    bool ready_ = false;
    std::optional<std::string> initializeFailure_;
};

// The line that says recognition is off because the engine's models did not load, with the
// engine's text when it gave one.
std::string RecognitionOffMessage(const std::string& initializeFailure);

}  // namespace velmora::modules
