/*
 * Hands line ink to the exported recogniser and reads the answer back as two-byte codes. Whole
 * lines and single boxed characters go through the global calls, whose boxes, strokes and result
 * are shared, so each read clears the boxes and strokes before adding its own. The one-character
 * call works on a context that the object owns and clears that in the same way. Category switches
 * are not undone here, so ordinary reads have to come before the switch to the pad's categories.
 */
#include "LineEngine.h"

#include <chrono>
#include <stdexcept>
#include <string_view>

#include "LineTally.h"
#include "PadInk.h"
#include "RecognizerBinding.h"
#include "platform/core/TextEncoding.h"

namespace velmora::report {

namespace {

constexpr int kCandidates = VELMORA_CANDIDATE_COUNT;

// Subtracting shiftX moves a character from its place in the line to a box that starts at x = 0; y
// is kept.
std::vector<InkPoint> ToInk(const std::vector<modelbuilder::PenPoint>& stroke, std::int32_t shiftX) {
    std::vector<InkPoint> ink;
    ink.reserve(stroke.size());
    for (const auto& p : stroke) ink.push_back({p.x - shiftX, p.y});
    return ink;
}

// The first two-byte code of a Shift-JIS text, 0 when it holds none.
std::uint16_t FirstCode(const char* sjis) {
    const std::vector<std::uint16_t> codes = SjisCodes(sjis);
    return codes.empty() ? 0 : codes.front();
}

// The recognised text of the last recognition as two-byte codes, nothing when there is none.
std::vector<std::uint16_t> RecognisedCodes() {
    const TextResult* result = VelmoraGetRecognitionResult();
    return result ? SjisCodes(result->text) : std::vector<std::uint16_t>{};
}

}  // namespace

LineEngine::LineEngine(const std::string& modelDir) {
    // The two calls report success differently: 0 here, 1 from VelmoraInitialize.
    if (VelmoraInitializeDirectory(modelDir.c_str()) != 0)
        throw std::runtime_error("cannot use the model folder " + modelDir);
    if (VelmoraInitialize() != 1)
        throw std::runtime_error("the models in " + modelDir + " do not load, error " +
                                 std::to_string(VelmoraGetErrorCode()));
    engine_ = VelmoraCreateRecognizer();
    context_ = engine_ ? VelmoraCreateRecognitionContext(engine_) : nullptr;
    // The destructor does not run when a constructor throws, so whatever was opened is closed
    // here. A missing engine leaves the context null too, which lets one test cover both failures.
    if (!context_) {
        if (engine_) VelmoraCloseRecognizer(engine_);
        VelmoraClose();
        throw std::runtime_error("no recognition context, error " + std::to_string(VelmoraGetErrorCode()));
    }
}

LineEngine::~LineEngine() {
    // Released in reverse order of creation: the context was made from the engine, and the engine
    // after the library was initialised.
    VelmoraCloseRecognitionContext(context_);
    VelmoraCloseRecognizer(engine_);
    VelmoraClose();
}

Reading LineEngine::ReadLine(const LineInk& ink) {
    // The time also covers clearing, handing over the boxes and converting the points, not
    // recognition alone.
    const auto start = std::chrono::steady_clock::now();
    VelmoraClearBoundingBox();
    // A free line has no boxes, so this adds none and the line is read without them.
    for (const InkBox& b : ink.boxes) VelmoraAddBoundingBox(b.left, b.top, b.right, b.bottom);
    VelmoraClearAll();
    for (const auto& stroke : ink.strokes) {
        const std::vector<InkPoint> points = ToInk(stroke, 0);
        VelmoraAddStroke(points.data(), static_cast<int>(points.size()));
    }
    VelmoraRecognize();
    Reading reading;
    reading.codes = RecognisedCodes();
    reading.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return reading;
}

void LineEngine::SwitchCategoriesAsThePad() {
    // The binding's own switching over a table of the linked setters, so the report follows the
    // pad if its profile changes.
    modules::RecognizerApi api;
    // The binding calls through this table, so each setter it uses for the pad's profile has to be
    // filled in here.
    api.VelmoraSetKatakana = VelmoraSetKatakana;
    api.VelmoraSetAlphabet = VelmoraSetAlphabet;
    api.VelmoraSetJis2Kanji = VelmoraSetJis2Kanji;
    api.VelmoraSetNumeric = VelmoraSetNumeric;
    api.VelmoraSetSymbol = VelmoraSetSymbol;
    api.VelmoraSetGreek = VelmoraSetGreek;
    api.VelmoraSetPunctuation = VelmoraSetPunctuation;
    modules::SwitchCategoriesOff(api, modules::CategoryProfile::InputPad);
}

// Does not set the pad's categories itself: SwitchCategoriesAsThePad has to be called before.
// Boxes in the ink are ignored.
Reading LineEngine::ReadLineAsThePad(const LineInk& ink) {
    const auto start = std::chrono::steady_clock::now();
    VelmoraClearBoundingBox();
    VelmoraClearAll();
    for (const std::vector<InkPoint>& sent : PadSentStrokes(ink))
        VelmoraAddStroke(sent.data(), static_cast<int>(sent.size()));
    VelmoraRecognize();
    Reading reading;
    reading.codes = RecognisedCodes();
    reading.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return reading;
}

std::uint16_t LineEngine::ReadBoxedCharacter(const LineInk& ink, int i) {
    // An index outside the line throws std::out_of_range, as does any index for a free line, which
    // has no boxes.
    const InkBox& box = ink.boxes.at(static_cast<std::size_t>(i));
    const auto [first, count] = ink.characters.at(static_cast<std::size_t>(i));
    VelmoraClearBoundingBox();
    // Box and strokes move left by the same amount. With a box from 200 to 299, the engine gets 0
    // to 99, and a point at x = 250 arrives at 50.
    VelmoraAddBoundingBox(0, box.top, box.right - box.left, box.bottom);
    VelmoraClearAll();
    for (int s = first; s < first + count; ++s) {
        const std::vector<InkPoint> points = ToInk(ink.strokes[static_cast<std::size_t>(s)], box.left);
        VelmoraAddStroke(points.data(), static_cast<int>(points.size()));
    }
    VelmoraRecognize();
    const std::vector<std::uint16_t> codes = RecognisedCodes();
    return codes.empty() ? 0 : codes.front();
}

std::uint16_t LineEngine::OneCharacterCall(const LineInk& ink, int i) {
    const InkBox& box = ink.boxes.at(static_cast<std::size_t>(i));
    const auto [first, count] = ink.characters.at(static_cast<std::size_t>(i));
    // Clears the owned context, not the global ink, and then gives it the same shifted box and
    // strokes as ReadBoxedCharacter, so the two answers can be compared.
    VelmoraClear(context_);
    VelmoraClearBounding(context_);
    VelmoraAddBounding(context_, 0, box.top, box.right - box.left, box.bottom);
    for (int s = first; s < first + count; ++s) {
        const std::vector<InkPoint> points = ToInk(ink.strokes[static_cast<std::size_t>(s)], box.left);
        VelmoraAddPoints(context_, points.data(), static_cast<int>(points.size()));
    }
    char storage[kCandidates][8] = {};  // a candidate text is at most four bytes and a NUL
    char* texts[kCandidates];
    double scores[kCandidates] = {};
    // The call takes an array of text pointers, so each one is aimed at its own row of storage.
    for (int k = 0; k < kCandidates; ++k) texts[k] = storage[k];
    // With no candidate the answer is 0, the same value ReadBoxedCharacter gives for an empty
    // result.
    if (VelmoraOneCharacterRecognize(context_, texts, scores, kCandidates) < 1) return 0;
    return FirstCode(platform::Utf8ToCp932(texts[0]).c_str());
}

}  // namespace velmora::report
