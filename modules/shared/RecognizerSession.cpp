#include "RecognizerSession.h"

namespace velmora::modules {

bool RecognizerSession::Open(CategoryProfile profile, const std::string& libraryPath) {
    Close();
    ready_ = LoadRecognizer(api_, libraryPath) != 0;
    if (ready_) SwitchCategoriesOff(api_, profile);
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

}  // namespace velmora::modules
