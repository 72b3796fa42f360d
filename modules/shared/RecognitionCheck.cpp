#include "RecognitionCheck.h"

#include <algorithm>

#include "platform/core/TextEncoding.h"

namespace velmora::modules {
namespace {

constexpr std::size_t kSampleStep = 3;

bool CanRunCheck(const RecognizerApi& api, bool withArea) {
    return api.library.IsLoaded() && api.VelmoraClearBoundingBox != nullptr &&
           (!withArea || api.VelmoraAddBoundingBox != nullptr) && api.VelmoraClearAll != nullptr &&
           api.VelmoraAddStroke != nullptr && api.VelmoraRecognize != nullptr &&
           api.VelmoraGetRecognitionResult != nullptr;
}

}  // namespace

WritingBox WritingBoxCovering(WritingArea area, const StrokeList& strokes) {
    WritingBox box{0, 0, area.width, area.height};
    for (const StrokePoints& stroke : strokes)
        for (const StrokePoint& p : stroke) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
    return box;
}

void SampleStroke(const StrokePoints& stroke, std::vector<InkPoint>& buffer) {
    buffer.clear();
    // Smallest step >= 3 that keeps ceil(size / step) within the limit.
    const std::size_t widest = (stroke.size() + kMaxPointsPerStroke - 1) / kMaxPointsPerStroke;
    const std::size_t step = widest > kSampleStep ? widest : kSampleStep;
    for (std::size_t i = 0; i < stroke.size(); i += step) buffer.push_back({stroke[i].x, stroke[i].y});
}

std::optional<std::string> RunRecognitionCheck(const RecognizerApi& api, const StrokeList& strokes,
                                               std::optional<WritingArea> area) {
    if (!CanRunCheck(api, area.has_value())) return std::nullopt;
    api.VelmoraClearBoundingBox();
    if (area) {
        const WritingBox box = WritingBoxCovering(*area, strokes);
        api.VelmoraAddBoundingBox(box.left, box.top, box.right, box.bottom);
    }
    api.VelmoraClearAll();

    std::vector<InkPoint> sendBuffer;
    sendBuffer.reserve(kMaxPointsPerStroke);
    for (const StrokePoints& stroke : strokes) {
        // An empty stroke would reach the engine as a stroke without ink; capture never makes one.
        if (stroke.empty()) continue;
        SampleStroke(stroke, sendBuffer);
        api.VelmoraAddStroke(sendBuffer.data(), static_cast<int>(sendBuffer.size()));
    }
    api.VelmoraRecognize();

    // No record, or one without a text (the recognition failed), is no answer: the child is judged
    // against nothing rather than against an empty reading.
    const TextResult* result = api.VelmoraGetRecognitionResult();
    if (result == nullptr || result->text == nullptr) return std::nullopt;
    return platform::Cp932ToUtf8(result->text);
}

}  // namespace velmora::modules
