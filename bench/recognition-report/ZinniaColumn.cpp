/*
 * Loads a zinnia model and wraps it as a column that returns up to ten candidates for a character.
 * Loading yields either a column or a reason for its absence, so a report can go on without it.
 * The loader makes the recognizer handle and passes it to the column, which then frees it; after a
 * failed open the loader frees it itself.
 */
#include "ZinniaColumn.h"

#include <zinnia.h>

#include <chrono>
#include <filesystem>
#include <vector>

namespace velmora::report {

namespace {

constexpr int kCandidates = 10;

class ZinniaColumn : public CandidateRecognizer {
public:
    explicit ZinniaColumn(zinnia_recognizer_t* recognizer)
        : recognizer_(recognizer), character_(zinnia_character_new()) {}
    ~ZinniaColumn() override {
        zinnia_character_destroy(character_);
        zinnia_recognizer_destroy(recognizer_);
    }
    ZinniaColumn(const ZinniaColumn&) = delete;
    ZinniaColumn& operator=(const ZinniaColumn&) = delete;

    std::string Name() const override { return "zinnia"; }
    int CandidateCount() const override { return kCandidates; }
    std::vector<std::string> Recognize(const modelbuilder::PenCharacter& pen) override {
        zinnia_character_clear(character_);
        zinnia_character_set_width(character_, static_cast<std::size_t>(pen.boxSize));
        zinnia_character_set_height(character_, static_cast<std::size_t>(pen.boxSize));
        std::size_t id = 0;
        for (const auto& stroke : pen.strokes) {
            // Ids count only strokes with points, so an empty stroke leaves no gap: strokes of 5,
            // 0 and 3 points get the ids 0, none and 1.
            if (stroke.empty()) continue;
            for (const auto& p : stroke) zinnia_character_add(character_, id, p.x, p.y);
            ++id;
        }
        std::vector<std::string> texts;
        zinnia_result_t* result = zinnia_recognizer_classify(recognizer_, character_, kCandidates);
        if (!result) return texts;
        for (std::size_t i = 0; i < zinnia_result_size(result); ++i) texts.emplace_back(zinnia_result_value(result, i));
        // The texts were copied into strings above, so none of them points into the result any
        // more.
        zinnia_result_destroy(result);
        return texts;
    }

private:
    zinnia_recognizer_t* recognizer_;
    zinnia_character_t* character_;
};

}  // namespace

PeerLoad LoadZinnia(const std::string& modelPath) {
    PeerLoad load;
    std::error_code error;
    // With an error code this overload reports a missing file without throwing. It then returns
    // the largest value of its type, so modelBytes is a size only when no error is set.
    load.modelBytes = std::filesystem::file_size(modelPath, error);
    if (error) {
        load.absentReason = "no zinnia model at " + modelPath;
        return load;
    }
    zinnia_recognizer_t* recognizer = zinnia_recognizer_new();
    const auto start = std::chrono::steady_clock::now();
    if (!zinnia_recognizer_open(recognizer, modelPath.c_str())) {
        // The message is asked from the recognizer's handle, so it is read before the handle is
        // destroyed.
        load.absentReason =
            std::string("zinnia cannot open ") + modelPath + ": " + zinnia_recognizer_strerror(recognizer);
        zinnia_recognizer_destroy(recognizer);
        return load;
    }
    load.loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    load.column = std::make_unique<ZinniaColumn>(recognizer);
    return load;
}

}  // namespace velmora::report
