// A stand-in for the recognition engine library: it exports the engine's C functions that the
// modules bind, records every call with its arguments and answers from a script. It does no
// recognition. Every function is defined against the engine's own declaration, so a parameter
// or result type that differs from the engine's does not compile. Built a second time with
// FAKE_ENGINE_WITHOUT_LOAD_FAILURE, as an older engine library without VelmoraGetLoadFailure.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FakeEngineControl.h"
#include "VelmoraRecognizer.h"

// C linkage keeps the names unmangled, so dlsym finds them by their plain text; default visibility
// exports them even in a build that hides symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The points lie flat as x, y, x, y, so their number is half the vector's length; a call that
// takes no points leaves it empty.
struct RecordedCall {
    std::string name;
    std::vector<std::int64_t> arguments;
    std::string text;
    std::vector<std::int32_t> points;
};

// These defaults are what FakeEngine_Reset restores. nullText is separate from resultText because
// a null text pointer and an empty text are different answers.
struct Script {
    int initializeResult = 1;
    bool nullResult = false;
    bool nullText = false;
    std::string resultText;
    std::string loadFailure;
};

// This state belongs to the loaded library, so it lasts from one test to the next until a reset or
// an unload. The control functions hand out pointers into these entries; a later recorded call may
// move them, so readers must copy.
std::vector<RecordedCall> calls;
Script script;
TextResult resultRecord{};

// A null text is logged as "", because a std::string cannot be built from null; the log does not
// tell the two apart.
void Record(const char* name, std::vector<std::int64_t> arguments = {}, const char* text = nullptr) {
    calls.push_back({name, std::move(arguments), text != nullptr ? text : "", {}});
}

// A negative index is refused before the cast, which would turn it into a huge unsigned number.
// Null lets the readers below answer with a neutral value.
const RecordedCall* CallAt(int call) {
    if (call < 0 || static_cast<std::size_t>(call) >= calls.size()) return nullptr;
    return &calls[static_cast<std::size_t>(call)];
}

}  // namespace

// ---- control interface ----

FAKE_EXPORT void FakeEngine_Reset() {
    calls.clear();
    script = Script{};
}
FAKE_EXPORT void FakeEngine_ScriptInitialize(int result) { script.initializeResult = result; }
FAKE_EXPORT void FakeEngine_ScriptResultText(const char* sjisText) {
    script.nullText = sjisText == nullptr;
    script.resultText = sjisText != nullptr ? sjisText : "";
}
FAKE_EXPORT void FakeEngine_ScriptNullResult(int on) { script.nullResult = on != 0; }
FAKE_EXPORT void FakeEngine_ScriptLoadFailure(const char* text) { script.loadFailure = text != nullptr ? text : ""; }
FAKE_EXPORT int FakeEngine_CallCount() { return static_cast<int>(calls.size()); }
FAKE_EXPORT const char* FakeEngine_CallName(int call) {
    const RecordedCall* recorded = CallAt(call);
    return recorded != nullptr ? recorded->name.c_str() : "";
}
FAKE_EXPORT int FakeEngine_ArgumentCount(int call) {
    const RecordedCall* recorded = CallAt(call);
    return recorded != nullptr ? static_cast<int>(recorded->arguments.size()) : 0;
}
FAKE_EXPORT std::int64_t FakeEngine_Argument(int call, int index) {
    const RecordedCall* recorded = CallAt(call);
    // A logged argument of -1 looks the same as a missing one; FakeEngine_ArgumentCount tells them
    // apart.
    if (recorded == nullptr || index < 0 || static_cast<std::size_t>(index) >= recorded->arguments.size()) return -1;
    return recorded->arguments[static_cast<std::size_t>(index)];
}
FAKE_EXPORT const char* FakeEngine_CallText(int call) {
    const RecordedCall* recorded = CallAt(call);
    return recorded != nullptr ? recorded->text.c_str() : "";
}
FAKE_EXPORT int FakeEngine_PointCount(int call) {
    const RecordedCall* recorded = CallAt(call);
    return recorded != nullptr ? static_cast<int>(recorded->points.size() / 2) : 0;
}
FAKE_EXPORT const std::int32_t* FakeEngine_Points(int call) {
    const RecordedCall* recorded = CallAt(call);
    return recorded != nullptr ? recorded->points.data() : nullptr;
}

// ---- engine interface ----

FAKE_EXPORT int VelmoraInitialize() {
    Record("VelmoraInitialize");
    return script.initializeResult;
}
FAKE_EXPORT void VelmoraClose() { Record("VelmoraClose"); }
#ifndef FAKE_ENGINE_WITHOUT_LOAD_FAILURE
// Not recorded: it sets no error code, and the call logs stay those of the binding's protocol.
// Copies as the engine does: at most size - 1 bytes, cut before a UTF-8 character, and a NUL.
FAKE_EXPORT int VelmoraGetLoadFailure(char* text, int size) {
    const std::string& failure = script.loadFailure;
    if (text != nullptr && size > 0) {
        // One byte is kept for the NUL. While the first byte left out is a UTF-8 continuation
        // byte, the cut moves back. With "あい" (6 bytes) and size 6, the length starts at 5, steps
        // back to 3, where "い" begins, and only "あ" is copied.
        std::size_t length = std::min(failure.size(), static_cast<std::size_t>(size - 1));
        while (length > 0 && length < failure.size() && (static_cast<unsigned char>(failure[length]) & 0xC0) == 0x80)
            --length;
        std::memcpy(text, failure.data(), length);
        text[length] = '\0';
    }
    // The full length, not the copied one: a result of size or more tells the caller that the text
    // was cut, and a null text asks for the length alone.
    return static_cast<int>(failure.size());
}
#endif
FAKE_EXPORT int VelmoraInitializeDirectory(const char* directory) {
    Record("VelmoraInitializeDirectory", {}, directory);
    return 0;
}
FAKE_EXPORT int VelmoraAddBoundingBox(int left, int top, int right, int bottom) {
    Record("VelmoraAddBoundingBox", {left, top, right, bottom});
    return 0;
}
FAKE_EXPORT int VelmoraClearBoundingBox() {
    Record("VelmoraClearBoundingBox");
    return 0;
}
// The count is logged as given, even when points is null and nothing is copied. The coordinates
// are copied during the call, so the caller may reuse its buffer for the next stroke.
FAKE_EXPORT int VelmoraAddStroke(const InkPoint* points, int count) {
    Record("VelmoraAddStroke", {count});
    for (int i = 0; points != nullptr && i < count; ++i) {
        calls.back().points.push_back(points[i].x);
        calls.back().points.push_back(points[i].y);
    }
    return 0;
}
FAKE_EXPORT int VelmoraClearAll() {
    Record("VelmoraClearAll");
    return 0;
}
FAKE_EXPORT void VelmoraRecognize() { Record("VelmoraRecognize"); }
FAKE_EXPORT TextResult* VelmoraGetRecognitionResult() {
    Record("VelmoraGetRecognitionResult");
    if (script.nullResult) return nullptr;
    // The pointer leads straight into script.resultText, so it holds only until the text is
    // scripted again or reset. A scripted null record has already returned above and so wins over
    // a null text.
    resultRecord = {script.nullText ? nullptr : script.resultText.data(), nullptr, 0};
    return &resultRecord;
}
FAKE_EXPORT int VelmoraSetRecognitionCode(const char* sjisText) {
    Record("VelmoraSetRecognitionCode", {}, sjisText);
    return 0;
}
FAKE_EXPORT int VelmoraWriteDictionaries(const char* directory) {
    Record("VelmoraWriteDictionaries", {}, directory);
    return 0;
}
FAKE_EXPORT int VelmoraSetOnlyOneLineRecognition(int on) {
    Record("VelmoraSetOnlyOneLineRecognition", {on});
    return 0;
}
FAKE_EXPORT void VelmoraSetCustomFilterCode(const char* sjisText) {
    Record("VelmoraSetCustomFilterCode", {}, sjisText);
}
FAKE_EXPORT void VelmoraClearCustomFilter() { Record("VelmoraClearCustomFilter"); }
FAKE_EXPORT const char* VelmoraGetCustomFilter() {
    Record("VelmoraGetCustomFilter");
    return nullptr;
}

// Hiragana, for example, gives VelmoraSetHiragana and VelmoraGetHiragana, each logged under its
// own name. The getter answers 0 even after a set with 1, so the setting can be read only from the
// call log.
#define FAKE_CATEGORY(Name)                                                         \
    FAKE_EXPORT void VelmoraSet##Name(int on) { Record("VelmoraSet" #Name, {on}); } \
    FAKE_EXPORT int VelmoraGet##Name() {                                            \
        Record("VelmoraGet" #Name);                                                 \
        return 0;                                                                   \
    }
FAKE_CATEGORY(Hiragana)
FAKE_CATEGORY(Katakana)
FAKE_CATEGORY(Alphabet)
FAKE_CATEGORY(Jis1Kanji)
FAKE_CATEGORY(Jis2Kanji)
FAKE_CATEGORY(Numeric)
FAKE_CATEGORY(Symbol)
FAKE_CATEGORY(Greek)
FAKE_CATEGORY(Punctuation)
#undef FAKE_CATEGORY

FAKE_EXPORT int VelmoraPrivateCharacterRegister(int code, int value) {
    Record("VelmoraPrivateCharacterRegister", {code, value});
    return 0;
}
FAKE_EXPORT int VelmoraPrivateCharacterUnregister(int code) {
    Record("VelmoraPrivateCharacterUnregister", {code});
    return 0;
}
// This and the two queries below answer as for an empty register, whatever was registered before:
// null list, null entry, count 0.
FAKE_EXPORT PrivateCharacterList* VelmoraGetPrivateCharacterRegister() {
    Record("VelmoraGetPrivateCharacterRegister");
    return nullptr;
}
FAKE_EXPORT PrivateCharacterEntry* VelmoraGetOnePrivateCharacterRegister(int index) {
    Record("VelmoraGetOnePrivateCharacterRegister", {index});
    return nullptr;
}
FAKE_EXPORT int VelmoraGetPrivateCharacterRegisterCount() {
    Record("VelmoraGetPrivateCharacterRegisterCount");
    return 0;
}
