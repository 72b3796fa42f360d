// Exported global family: ink, recognition, dictionary, categories, custom filter and private
// characters on the default context.
#include "Recognizer/ExportBoundary.h"

using namespace velmora;

namespace {

// Runs operation on the default context; without one the call fails with error 4.
template <typename Operation>
int OnDefaultContext(Operation&& operation) {
    // The lambda's error paths all meet in Guarded: an exception from operation skips the success
    // line below and comes back as VELMORA_BAD_ARGUMENT, so callers can't tell a missing context
    // from an operation that threw.
    return Guarded(VELMORA_BAD_ARGUMENT, [&] {
        RecognitionContext* context = State().defaultContext;
        if (!context) return Finish(VELMORA_BAD_ARGUMENT);
        operation(*context);
        // Written after operation has returned, so success replaces whatever code an earlier call
        // left behind.
        return Finish(VELMORA_SUCCESS);
    });
}

// The same, also refusing an engine whose failed flag is set.
template <typename Result, typename Operation>
Result OnDefaultEngine(Result failure, Operation&& operation) {
    // Result is deduced from failure and must also fit what operation returns; callers whose
    // failure value is nullptr therefore name the type themselves.
    return Guarded(failure, [&] {
        RecognitionContext* context = State().defaultContext;
        // The order matters: the engine pointer is tested before Failed() is called through it.
        if (!context || !State().defaultEngine || State().defaultEngine->Failed())
            return Finish(VELMORA_BAD_ARGUMENT, failure);
        // Success is recorded only once operation has produced its result. A null or zero result
        // from an operation that ran still ends with VELMORA_SUCCESS, so the last error code is
        // what separates it from a refused call.
        Result result = operation(*context);
        return Finish(VELMORA_SUCCESS, result);
    });
}

// Settings on the default context that set no error code; without a context they do nothing.
template <typename Result, typename Operation>
Result Quietly(Result absent, Operation&& operation) {
    // On the normal path and without a context the last error code keeps its earlier value. An
    // operation that throws still goes through Guarded, which sets error 4 and returns absent.
    return Guarded(absent, [&] {
        RecognitionContext* context = State().defaultContext;
        // The same absent value stands for "no context" and "threw", and it may also equal a
        // genuine result, such as a count of 0.
        return context ? operation(*context) : absent;
    });
}

// Shared by the nine exported setters, which differ only in the category constant they pass.
void SetCategory(int category, int on) {
    Quietly(0, [&](RecognitionContext& c) {
        // Any nonzero value switches the category on, so 2 and -1 act like 1. The 0 returned next
        // is a dummy, because Quietly stores no void result.
        c.SetCategory(category, on != 0);
        return 0;
    });
}

int GetCategory(int category) {
    // A 0 here can also mean that there is no default context.
    return Quietly(0, [&](RecognitionContext& c) { return c.GetCategory(category); });
}

}  // namespace

VELMORA_API int VelmoraAddBoundingBox(int left, int top, int right, int bottom) {
    return OnDefaultContext([&](RecognitionContext& c) { c.AddBoundingBox(left, top, right, bottom); });
}

VELMORA_API int VelmoraClearBoundingBox(void) {
    return OnDefaultContext([](RecognitionContext& c) { c.ClearBoundingBoxes(); });
}

VELMORA_API int VelmoraAddStroke(const InkPoint* points, int count) {
    // Null points are refused only together with a positive count; null with count 0 goes on to
    // AddStroke. Without a context this test is skipped, and OnDefaultContext then gives the same
    // error 4.
    if (!points && count > 0 && State().defaultContext) return Finish(VELMORA_BAD_ARGUMENT);
    return OnDefaultContext([&](RecognitionContext& c) { c.AddStroke(points, count); });
}

VELMORA_API int VelmoraClearAll(void) {
    return OnDefaultContext([](RecognitionContext& c) { c.Clear(); });
}

VELMORA_API void VelmoraRecognize(void) {
    // What Recognize returns is dropped; the 0 only fixes the result type. A caller learns of a
    // refused or failed run from the last error code alone.
    OnDefaultEngine(0, [](RecognitionContext& c) { return c.Recognize(); });
}

VELMORA_API TextResult* VelmoraGetRecognitionResult(void) {
    return OnDefaultEngine<TextResult*>(nullptr, [](RecognitionContext& c) { return c.GetRecognitionResult(); });
}

VELMORA_API int VelmoraSetOnlyOneLineRecognition(int on) {
    return OnDefaultContext([&](RecognitionContext& c) { c.SetOneLineRecognition(on != 0); });
}

VELMORA_API int VelmoraSetHeavySegment(int value) {
    // Only the value 1 turns this on. Unlike the "on" flags, which accept any nonzero value, 2
    // counts as off here.
    return OnDefaultContext([&](RecognitionContext& c) { c.SetHeavySegmentation(value == 1); });
}

VELMORA_API int VelmoraRegisterWord(const char* sjisWord) {
    return OnDefaultContext([&](RecognitionContext& c) { c.RegisterWord(sjisWord); });
}

VELMORA_API int VelmoraSetRecognitionCode(const char* sjisText) {
    // This return bypasses Finish, so the last error code still belongs to an earlier call. A
    // caller has to go by the returned value in this case.
    if (!State().defaultContext) return VELMORA_BAD_ARGUMENT;  // and no code
    return OnDefaultContext([&](RecognitionContext& c) { c.SetRecognitionCodes(sjisText); });
}

VELMORA_API int VelmoraWriteDictionaries(const char* directory) {
    if (!State().defaultContext) return VELMORA_BAD_ARGUMENT;  // and no code
    return OnDefaultContext([&](RecognitionContext& c) { c.WriteDictionaries(directory); });
}

// These setters return nothing and normally leave the last error code alone, so calling them
// before a default context exists has no visible effect: the setting is not remembered for later.
VELMORA_API void VelmoraSetHiragana(int on) { SetCategory(kHiragana, on); }
VELMORA_API void VelmoraSetKatakana(int on) { SetCategory(kKatakana, on); }
VELMORA_API void VelmoraSetAlphabet(int on) { SetCategory(kAlphabet, on); }
VELMORA_API void VelmoraSetJis1Kanji(int on) { SetCategory(kJis1Kanji, on); }
VELMORA_API void VelmoraSetJis2Kanji(int on) { SetCategory(kJis2Kanji, on); }
VELMORA_API void VelmoraSetNumeric(int on) { SetCategory(kNumeric, on); }
VELMORA_API void VelmoraSetSymbol(int on) { SetCategory(kSymbol, on); }
VELMORA_API void VelmoraSetGreek(int on) { SetCategory(kGreek, on); }
VELMORA_API void VelmoraSetPunctuation(int on) { SetCategory(kPunctuation, on); }
VELMORA_API int VelmoraGetHiragana(void) { return GetCategory(kHiragana); }
VELMORA_API int VelmoraGetKatakana(void) { return GetCategory(kKatakana); }
VELMORA_API int VelmoraGetAlphabet(void) { return GetCategory(kAlphabet); }
VELMORA_API int VelmoraGetJis1Kanji(void) { return GetCategory(kJis1Kanji); }
VELMORA_API int VelmoraGetJis2Kanji(void) { return GetCategory(kJis2Kanji); }
VELMORA_API int VelmoraGetNumeric(void) { return GetCategory(kNumeric); }
VELMORA_API int VelmoraGetSymbol(void) { return GetCategory(kSymbol); }
VELMORA_API int VelmoraGetGreek(void) { return GetCategory(kGreek); }
VELMORA_API int VelmoraGetPunctuation(void) { return GetCategory(kPunctuation); }

VELMORA_API void VelmoraSetCustomFilterCode(const char* sjisText) {
    Quietly(0, [&](RecognitionContext& c) {
        c.AddCustomFilterCodes(sjisText);
        return 0;
    });
}

VELMORA_API void VelmoraClearCustomFilter(void) {
    Quietly(0, [](RecognitionContext& c) {
        c.ClearCustomFilter();
        return 0;
    });
}

VELMORA_API const char* VelmoraGetCustomFilter(void) {
    return Quietly<const char*>(nullptr, [](RecognitionContext& c) { return c.GetCustomFilter(); });
}

VELMORA_API int VelmoraPrivateCharacterRegister(int code, int value) {
    // 0 covers a refused registration, a missing context and an exception; only the exception
    // changes the last error code. The handle family reports a refusal as VELMORA_REFUSED instead.
    return Quietly(0, [&](RecognitionContext& c) { return c.RegisterPrivateCharacter(code, value) ? 1 : 0; });
}

VELMORA_API int VelmoraPrivateCharacterUnregister(int code) {
    return Quietly(0, [&](RecognitionContext& c) { return c.UnregisterPrivateCharacter(code) ? 1 : 0; });
}

VELMORA_API int VelmoraGetPrivateCharacterRegisterCount(void) {
    return Quietly(0, [](RecognitionContext& c) { return c.GetPrivateCharacterCount(); });
}

VELMORA_API PrivateCharacterEntry* VelmoraGetOnePrivateCharacterRegister(int index) {
    // The index is passed on as given, with no range check at this level. The result type is
    // spelled out because a bare nullptr would deduce std::nullptr_t.
    return Quietly<PrivateCharacterEntry*>(nullptr,
                                           [&](RecognitionContext& c) { return c.GetPrivateCharacter(index); });
}

VELMORA_API PrivateCharacterList* VelmoraGetPrivateCharacterRegister(void) {
    return Quietly<PrivateCharacterList*>(nullptr, [](RecognitionContext& c) { return c.GetPrivateCharacterList(); });
}
