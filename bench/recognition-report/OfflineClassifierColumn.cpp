/*
 * Ranks one boxed character with the model folder's offline classifier and nothing else. The
 * factory loads the classifier once and the column keeps it; each Recognize call turns the pen
 * strokes into a pattern, walks the ranked classes and converts their codes to UTF-8.
 */
#include "OfflineClassifierColumn.h"

#include "ModelEvaluation.h"
#include "SampleSynthesizer.h"
#include "platform/core/TextEncoding.h"

namespace velmora::report {

namespace {

class OfflineClassifierColumn : public CandidateRecognizer {
public:
    explicit OfflineClassifierColumn(const std::string& modelDir)
        : recognizer_(modelbuilder::LoadOfflineRecognizer(modelDir)) {}

    std::string Name() const override { return "offline classifier"; }
    int CandidateCount() const override { return 10; }
    std::vector<std::string> Recognize(const modelbuilder::PenCharacter& pen) override {
        const modelbuilder::Sample sample{modelbuilder::PenCharacterToPattern(pen), pen.boxSize};
        std::vector<std::string> texts;
        for (const std::int32_t cls : modelbuilder::RankOfflineClasses(*recognizer_, sample)) {
            // The cap has to match CandidateCount, which states the longest answer to expect.
            if (texts.size() == 10) break;
            const std::uint16_t code = recognizer_->ClassToCode(cls);
            // The high byte goes first, as CP932 text needs: 0x82A0 becomes 0x82, 0xA0.
            const char sjis[] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            texts.push_back(platform::Cp932ToUtf8(std::string_view(sjis, 2)));
        }
        return texts;
    }

private:
    std::unique_ptr<MQDFOfflineRecognizer> recognizer_;
};

}  // namespace

std::unique_ptr<CandidateRecognizer> MakeOfflineClassifierColumn(const std::string& modelDir) {
    return std::make_unique<OfflineClassifierColumn>(modelDir);
}

}  // namespace velmora::report
