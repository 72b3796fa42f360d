#pragma once
// One character written into a writing box at the origin, read back through the engine's
// exported interface: the global family's boxed recognition and the handle family's
// one-character call.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "PenInputRenderer.h"
#include "VelmoraRecognizer.h"

namespace velmora::modelbuilder::testing {

inline std::vector<InkPoint> ToInk(const std::vector<PenPoint>& stroke) {
    std::vector<InkPoint> ink;
    ink.reserve(stroke.size());
    for (const PenPoint& p : stroke) ink.push_back({p.x, p.y});
    return ink;
}

// The top candidate's Shift-JIS code of the default engine's one boxed character; 0 when the
// engine read anything but exactly one character.
inline std::uint16_t ReadBoxed(const PenCharacter& pen) {
    VelmoraClearAll();
    VelmoraClearBoundingBox();
    VelmoraAddBoundingBox(0, 0, pen.boxSize, pen.boxSize);
    for (const auto& stroke : pen.strokes) {
        const std::vector<InkPoint> ink = ToInk(stroke);
        VelmoraAddStroke(ink.data(), static_cast<int>(ink.size()));
    }
    VelmoraRecognize();
    const TextResult* result = VelmoraGetRecognitionResult();
    if (result == nullptr || result->count != 1) return 0;
    return result->first->codes[0];
}

// A recognizer and a context of the handle family, on the resource folder that the global
// family was pointed at; closed with the reader.
class OneCharacterReader {
public:
    OneCharacterReader() : engine_(VelmoraCreateRecognizer()) {
        if (engine_ != nullptr) context_ = VelmoraCreateRecognitionContext(engine_);
        if (context_ == nullptr) {
            const int error = VelmoraGetErrorCode();
            if (engine_ != nullptr) VelmoraCloseRecognizer(engine_);
            throw std::runtime_error("no recognition context, error " + std::to_string(error));
        }
        for (int i = 0; i < VELMORA_CANDIDATE_COUNT; ++i) texts_[i] = storage_[i];
    }
    ~OneCharacterReader() {
        VelmoraCloseRecognitionContext(context_);
        VelmoraCloseRecognizer(engine_);
    }
    OneCharacterReader(const OneCharacterReader&) = delete;
    OneCharacterReader& operator=(const OneCharacterReader&) = delete;

    // The best candidate's UTF-8 text; empty when the call gave none.
    std::string Read(const PenCharacter& pen) {
        VelmoraClear(context_);
        VelmoraClearBounding(context_);
        VelmoraAddBounding(context_, 0, 0, pen.boxSize, pen.boxSize);
        for (const auto& stroke : pen.strokes) {
            const std::vector<InkPoint> ink = ToInk(stroke);
            VelmoraAddPoints(context_, ink.data(), static_cast<int>(ink.size()));
        }
        const int count = VelmoraOneCharacterRecognize(context_, texts_, scores_, VELMORA_CANDIDATE_COUNT);
        return count > 0 ? std::string(texts_[0]) : std::string();
    }

private:
    VelmoraRecognizerHandle engine_ = nullptr;
    VelmoraContextHandle context_ = nullptr;
    char storage_[VELMORA_CANDIDATE_COUNT][8] = {};  // a candidate text is at most four bytes and a NUL
    char* texts_[VELMORA_CANDIDATE_COUNT] = {};
    double scores_[VELMORA_CANDIDATE_COUNT] = {};
};

}  // namespace velmora::modelbuilder::testing
