#pragma once
// The table of engine functions that the tracing task and the input pad bind at run time.
// The modules never link the engine: every entry is looked up by name in the loaded library.
// Each entry takes its type from the engine's own declaration, so the compiler checks that the
// table and the engine agree on every parameter and result.
#include "VelmoraRecognizer.h"
#include "platform/core/DynamicLibrary.h"

namespace velmora::modules {

// The engine's records as the modules see them: an ink point in writing-area pixels, and what
// VelmoraGetRecognitionResult hands back (owned by the engine and valid until the next call that
// clears or rebuilds the result; the caller never frees or keeps it).
using ::InkPoint;
using ::TextResult;

// The engine functions of the global family that the modules bind. Each module holds its own
// table. Every entry starts null; LoadRecognizer fills it and UnloadRecognizer (or a failed
// initialisation) empties it again together with `library`.
struct RecognizerApi {
    decltype(&::VelmoraInitialize) VelmoraInitialize = nullptr;
    decltype(&::VelmoraClose) VelmoraClose = nullptr;
    decltype(&::VelmoraAddBoundingBox) VelmoraAddBoundingBox = nullptr;
    decltype(&::VelmoraClearBoundingBox) VelmoraClearBoundingBox = nullptr;
    decltype(&::VelmoraInitializeDirectory) VelmoraInitializeDirectory = nullptr;
    decltype(&::VelmoraAddStroke) VelmoraAddStroke = nullptr;
    decltype(&::VelmoraClearAll) VelmoraClearAll = nullptr;
    decltype(&::VelmoraRecognize) VelmoraRecognize = nullptr;
    decltype(&::VelmoraSetRecognitionCode) VelmoraSetRecognitionCode = nullptr;
    decltype(&::VelmoraWriteDictionaries) VelmoraWriteDictionaries = nullptr;
    decltype(&::VelmoraSetOnlyOneLineRecognition) VelmoraSetOnlyOneLineRecognition = nullptr;
    decltype(&::VelmoraSetCustomFilterCode) VelmoraSetCustomFilterCode = nullptr;
    decltype(&::VelmoraClearCustomFilter) VelmoraClearCustomFilter = nullptr;
    decltype(&::VelmoraGetCustomFilter) VelmoraGetCustomFilter = nullptr;
    decltype(&::VelmoraGetRecognitionResult) VelmoraGetRecognitionResult = nullptr;
    decltype(&::VelmoraSetHiragana) VelmoraSetHiragana = nullptr;
    decltype(&::VelmoraSetKatakana) VelmoraSetKatakana = nullptr;
    decltype(&::VelmoraSetAlphabet) VelmoraSetAlphabet = nullptr;
    decltype(&::VelmoraSetJis1Kanji) VelmoraSetJis1Kanji = nullptr;
    decltype(&::VelmoraSetJis2Kanji) VelmoraSetJis2Kanji = nullptr;
    decltype(&::VelmoraSetNumeric) VelmoraSetNumeric = nullptr;
    decltype(&::VelmoraSetSymbol) VelmoraSetSymbol = nullptr;
    decltype(&::VelmoraSetGreek) VelmoraSetGreek = nullptr;
    decltype(&::VelmoraSetPunctuation) VelmoraSetPunctuation = nullptr;
    decltype(&::VelmoraGetHiragana) VelmoraGetHiragana = nullptr;
    decltype(&::VelmoraGetKatakana) VelmoraGetKatakana = nullptr;
    decltype(&::VelmoraGetAlphabet) VelmoraGetAlphabet = nullptr;
    decltype(&::VelmoraGetJis1Kanji) VelmoraGetJis1Kanji = nullptr;
    decltype(&::VelmoraGetJis2Kanji) VelmoraGetJis2Kanji = nullptr;
    decltype(&::VelmoraGetNumeric) VelmoraGetNumeric = nullptr;
    decltype(&::VelmoraGetSymbol) VelmoraGetSymbol = nullptr;
    decltype(&::VelmoraGetGreek) VelmoraGetGreek = nullptr;
    decltype(&::VelmoraGetPunctuation) VelmoraGetPunctuation = nullptr;
    decltype(&::VelmoraPrivateCharacterRegister) VelmoraPrivateCharacterRegister = nullptr;
    decltype(&::VelmoraPrivateCharacterUnregister) VelmoraPrivateCharacterUnregister = nullptr;
    decltype(&::VelmoraGetPrivateCharacterRegister) VelmoraGetPrivateCharacterRegister = nullptr;
    decltype(&::VelmoraGetOnePrivateCharacterRegister) VelmoraGetOnePrivateCharacterRegister = nullptr;
    decltype(&::VelmoraGetPrivateCharacterRegisterCount) VelmoraGetPrivateCharacterRegisterCount = nullptr;

    // Optional: an older engine library lacks it and still binds; only read after a failed
    // VelmoraInitialize, for the text of why.
    decltype(&::VelmoraGetLoadFailure) VelmoraGetLoadFailure = nullptr;

    // The loaded engine library; not loaded while unbound.
    platform::DynamicLibrary library;
};

// One category switch of the engine (VelmoraSetHiragana and its siblings).
using CategorySetter = decltype(&::VelmoraSetHiragana);

}  // namespace velmora::modules
