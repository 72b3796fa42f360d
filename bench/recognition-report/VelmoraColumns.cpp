/*
 * Runs one pen character through the engine's C interface in three ways and returns the texts it
 * answers with. Each column clears the earlier ink and box, adds a new box and the strokes, then
 * asks for a result. The two global columns share the engine's default context, so settings
 * changed by one hold for the other, while the handle column has a context of its own, made from
 * g_engine. The models must therefore be loaded first, the recognizer created before a handle
 * column is made, and that column destroyed before the engines are closed.
 */
#include "VelmoraColumns.h"

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "TracingCapture.h"
#include "platform/core/TextEncoding.h"

namespace velmora::report {

namespace {

constexpr int kCandidates = VELMORA_CANDIDATE_COUNT;

// Set by CreateVelmoraRecognizer and reset by CloseVelmora; a handle column makes its context from
// it but does not own it.
VelmoraRecognizerHandle g_engine = nullptr;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Points keep their box coordinates, so the box handed over with them has to run from 0 to boxSize
// - 1.
std::vector<InkPoint> ToInk(const std::vector<modelbuilder::PenPoint>& stroke) {
    std::vector<InkPoint> ink;
    ink.reserve(stroke.size());
    for (const auto& p : stroke) ink.push_back({p.x, p.y});
    return ink;
}

// The first character of the default context's result text (two Shift-JIS bytes).
std::vector<std::string> FirstRecognisedCharacter() {
    VelmoraRecognize();
    const TextResult* result = VelmoraGetRecognitionResult();
    if (!result || !result->text) return {};
    // The text holds two Shift-JIS bytes per character; a boxed character gives one.
    const std::string_view text(result->text);
    // An empty or one-byte text holds no whole character and counts as no answer, so the caller
    // gets an empty list instead of half a character.
    if (text.size() < 2) return {};
    return {platform::Cp932ToUtf8(text.substr(0, 2))};
}

// Gives the default context's answer in the pen's own coordinates. It sets no category switches,
// so it runs under whatever is set at the time.
class GlobalFamilyColumn : public CandidateRecognizer {
public:
    std::string Name() const override { return "Velmora (global family)"; }
    int CandidateCount() const override { return 1; }
    std::vector<std::string> Recognize(const modelbuilder::PenCharacter& pen) override {
        VelmoraClearBoundingBox();
        // The corners are inclusive: a box of 109 pixels runs from 0 to 108.
        VelmoraAddBoundingBox(0, 0, pen.boxSize - 1, pen.boxSize - 1);
        VelmoraClearAll();
        for (const auto& stroke : pen.strokes) {
            const std::vector<InkPoint> ink = ToInk(stroke);
            VelmoraAddStroke(ink.data(), static_cast<int>(ink.size()));
        }
        return FirstRecognisedCharacter();
    }
};

class TracingCheckColumn : public CandidateRecognizer {
public:
    // The switches act on the shared global family and are not set back when the column goes, so a
    // GlobalFamilyColumn used afterwards runs with them off too.
    explicit TracingCheckColumn(bool recorded) : recorded_(recorded) {
        // The tracing task's switches, in its order: hiragana, katakana and level-1 kanji stay.
        for (const auto setter : {VelmoraSetAlphabet, VelmoraSetJis2Kanji, VelmoraSetNumeric, VelmoraSetSymbol,
                                  VelmoraSetGreek, VelmoraSetPunctuation})
            setter(false);
    }
    std::string Name() const override { return "Velmora (tracing check)"; }
    int CandidateCount() const override { return 1; }
    std::vector<std::string> Recognize(const modelbuilder::PenCharacter& pen) override {
        // Both the box and the sent points come from this one list. The box is taken before the
        // points are thinned, so ink past the edge counts even where its point is not sent.
        const modules::StrokeList captured = recorded_ ? RecordedStrokes(pen) : CapturedStrokes(pen);
        const modules::WritingBox box = SentWritingBox(captured);
        VelmoraClearBoundingBox();
        VelmoraAddBoundingBox(box.left, box.top, box.right, box.bottom);
        VelmoraClearAll();
        for (auto& sent : SentStrokes(captured)) VelmoraAddStroke(sent.data(), static_cast<int>(sent.size()));
        return FirstRecognisedCharacter();
    }

private:
    bool recorded_;
};

// Owns one recognition context for its whole life and reuses it for each character, along with the
// buffers the engine writes its candidates into.
class HandleFamilyColumn : public CandidateRecognizer {
public:
    HandleFamilyColumn() : context_(VelmoraCreateRecognitionContext(g_engine)) {
        // The destructor does not run for a constructor that throws, so a null context is never
        // passed to the close call.
        if (!context_)
            throw std::runtime_error("no recognition context, error " + std::to_string(VelmoraGetErrorCode()));
        // The C call takes an array of char pointers, so each is pointed once at its own row of
        // storage_.
        for (int i = 0; i < kCandidates; ++i) texts_[i] = storage_[i];
    }
    ~HandleFamilyColumn() override { VelmoraCloseRecognitionContext(context_); }
    // A copy would close the same context twice, and its texts_ would point into the other
    // object's storage_.
    HandleFamilyColumn(const HandleFamilyColumn&) = delete;
    HandleFamilyColumn& operator=(const HandleFamilyColumn&) = delete;

    std::string Name() const override { return "Velmora (one-character call)"; }
    int CandidateCount() const override { return kCandidates; }
    std::vector<std::string> Recognize(const modelbuilder::PenCharacter& pen) override {
        VelmoraClear(context_);
        VelmoraClearBounding(context_);
        VelmoraAddBounding(context_, 0, 0, pen.boxSize - 1, pen.boxSize - 1);
        // A boxed caller tells the context its line: without it the placement reordering measures
        // the ink against its own box, and small or off-centre characters lose their position.
        VelmoraSetInputLinePosition(context_, 0, static_cast<std::int16_t>(pen.boxSize - 1));
        for (const auto& stroke : pen.strokes) {
            const std::vector<InkPoint> ink = ToInk(stroke);
            VelmoraAddPoints(context_, ink.data(), static_cast<int>(ink.size()));
        }
        // The buffers are not cleared between characters, so entries from count onwards may be
        // left from an earlier one; only the first count texts are copied out.
        const int count = VelmoraOneCharacterRecognize(context_, texts_, scores_, kCandidates);
        return std::vector<std::string>(texts_, texts_ + count);
    }

private:
    VelmoraContextHandle context_;
    char storage_[kCandidates][8] = {};  // a candidate text is at most four bytes and a NUL
    char* texts_[kCandidates] = {};
    double scores_[kCandidates] = {};
};

}  // namespace

double InitializeVelmora(const std::string& modelDir) {
    // The two calls report success differently: 0 here, 1 from VelmoraInitialize. The clock starts
    // after the folder is set, so only the loading is timed.
    if (VelmoraInitializeDirectory(modelDir.c_str()) != 0)
        throw std::runtime_error("cannot use the model folder " + modelDir);
    const auto start = std::chrono::steady_clock::now();
    if (VelmoraInitialize() != 1)
        throw std::runtime_error("the models in " + modelDir + " do not load, error " +
                                 std::to_string(VelmoraGetErrorCode()));
    return SecondsSince(start);
}

double CreateVelmoraRecognizer() {
    const auto start = std::chrono::steady_clock::now();
    g_engine = VelmoraCreateRecognizer();
    if (!g_engine) throw std::runtime_error("no recognizer, error " + std::to_string(VelmoraGetErrorCode()));
    return SecondsSince(start);
}

void CloseVelmora() {
    // Works also when no recognizer was created, and resetting the handle keeps a second call from
    // closing it again.
    if (g_engine) VelmoraCloseRecognizer(g_engine);
    g_engine = nullptr;
    VelmoraClose();
}

std::unique_ptr<CandidateRecognizer> MakeGlobalFamilyColumn() { return std::make_unique<GlobalFamilyColumn>(); }
std::unique_ptr<CandidateRecognizer> MakeTracingCheckColumn(bool recorded) {
    return std::make_unique<TracingCheckColumn>(recorded);
}
// Needs g_engine to be set, and raises std::runtime_error when the engine gives no context.
std::unique_ptr<CandidateRecognizer> MakeHandleFamilyColumn() { return std::make_unique<HandleFamilyColumn>(); }

}  // namespace velmora::report
