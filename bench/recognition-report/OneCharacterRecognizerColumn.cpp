/*
 * Runs the engine's own one-character recognizer on a pen character's points. The factory sets the
 * resource directory, builds the recognizer and refuses a failed load, so a column exists only
 * once its load has succeeded. Each Recognize call then sets the box, passes the points and reads
 * the candidates back until the first empty entry.
 */
#include "OneCharacterRecognizerColumn.h"

#include <stdexcept>

#include "Common/ResourceDirectory.h"
#include "LatticeManager/VelmoraCharacterRecognizer/VelmoraCharacterRecognizer.h"
#include "SampleSynthesizer.h"
#include "platform/core/TextEncoding.h"

namespace velmora::report {

namespace {

constexpr int kCandidates = 10;

// The recognizer reads its models from the resource directory when it is made.
std::unique_ptr<VelmoraCharacterRecognizer> LoadRecognizer(const std::string& modelDir) {
    if (!SetResourceDirectory(modelDir.c_str())) throw std::runtime_error("cannot use the model folder " + modelDir);
    auto recognizer = std::make_unique<VelmoraCharacterRecognizer>();
    // A failed load shows only as a flag on the finished object, so it is turned into an exception
    // here; otherwise the column would go on to be used without its models.
    if (recognizer->HasLoadFailed()) throw std::runtime_error("the models in " + modelDir + " do not load");
    recognizer->SetCandidateCount(kCandidates);
    return recognizer;
}

class OneCharacterRecognizerColumn : public CandidateRecognizer {
public:
    explicit OneCharacterRecognizerColumn(const std::string& modelDir) : recognizer_(LoadRecognizer(modelDir)) {}

    std::string Name() const override { return "one-character recognizer"; }
    int CandidateCount() const override { return kCandidates; }
    std::vector<std::string> Recognize(const modelbuilder::PenCharacter& pen) override {
        // RawPointList takes a bare pointer and a count, so this vector has to outlive the
        // recognition call below.
        const std::vector<RawPoint> points = modelbuilder::PenCharacterToPoints(pen);
        // The writing box spans pixels 0 to boxSize - 1, as in the model build's samples.
        recognizer_->SetCharacterBox(pen.boxSize - 1, pen.boxSize - 1, 0, 0);
        if (!recognizer_->RecognizePointList(RawPointList{points.data(), static_cast<std::int32_t>(points.size())}))
            return {};
        std::vector<std::string> texts;
        for (const RecognizerCandidate& candidate : recognizer_->Candidates()) {
            if (candidate.code == 0) break;  // no further candidates
            // Lead byte first, as CP932 text needs.
            const char sjis[] = {static_cast<char>(candidate.codeHigh), static_cast<char>(candidate.codeLow)};
            texts.push_back(platform::Cp932ToUtf8(std::string_view(sjis, 2)));
        }
        return texts;
    }

private:
    std::unique_ptr<VelmoraCharacterRecognizer> recognizer_;
};

}  // namespace

std::unique_ptr<CandidateRecognizer> MakeOneCharacterRecognizerColumn(const std::string& modelDir) {
    return std::make_unique<OneCharacterRecognizerColumn>(modelDir);
}

}  // namespace velmora::report
