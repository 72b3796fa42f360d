/*
 * Ties one engine table to a ready flag: opening binds the engine and narrows its categories, and
 * requests reach the engine only while the flag is set.
 */
#include "RecognizerSession.h"

#include <iostream>

namespace velmora::modules {

bool RecognizerSession::Open(CategoryProfile profile, const std::string& libraryPath) {
    Close();
    ready_ = LoadRecognizer(api_, libraryPath, &initializeFailure_) != 0;
    if (ready_) SwitchCategoriesOff(api_, profile);
    // Filled only when VelmoraInitialize itself returned 0, so a library that does not load leaves
    // nothing to print here.
    if (initializeFailure_) std::cerr << RecognitionOffMessage(*initializeFailure_) << std::endl;
    return ready_;
}

void RecognizerSession::Close() {
    if (ready_) UnloadRecognizer(api_);
    ready_ = false;
}

std::optional<std::string> RecognizerSession::Recognize(const StrokeList& strokes,
                                                        std::optional<WritingArea> area) const {
    if (!ready_) return std::nullopt;
    return RunRecognitionCheck(api_, strokes, area);
}

std::string RecognitionOffMessage(const std::string& initializeFailure) {
    const std::string framing = "認識エンジンのモデルを読み込めませんでした";
    if (initializeFailure.empty()) return framing;
    return framing + ": " + initializeFailure;
}

}  // namespace velmora::modules
