#pragma once
// The table of engine functions that the tracing task and the input pad bind at run time.
// The modules never link the engine: every entry is looked up by name in the loaded library,
// so the types below restate the engine's C interface and must match it exactly.
#include <cstdint>

#include "platform/core/DynamicLibrary.h"

namespace velmora::modules {

// One ink point as the engine takes it: writing-area pixels.
struct InkPoint {
    std::int32_t x;
    std::int32_t y;
};

// Records that stay opaque to the modules (only pointers to them pass through the table).
struct CharacterResult;
struct PrivateCharacterEntry;
struct PrivateCharacterList;

// What VelmoraGetRecognitionResult hands back. Owned by the engine and valid until the next
// call that clears or rebuilds the result; the caller never frees or keeps it.
struct TextResult {
    const char* text;  // NUL-terminated Shift-JIS, CR LF at line ends
    const CharacterResult* first;
    std::int32_t count;
};

using InitializeFn = int (*)();
using CloseFn = void (*)();
using AddBoundingBoxFn = int (*)(int left, int top, int right, int bottom);
using ClearBoundingBoxFn = int (*)();
using InitializeDirectoryFn = int (*)(const char* directory);
using AddStrokeFn = int (*)(const InkPoint* points, int count);
using ClearAllFn = int (*)();
using RecognizeFn = void (*)();
using SetRecognitionCodeFn = int (*)(const char* sjisText);
using WriteDictionariesFn = int (*)(const char* directory);
using SetOnlyOneLineRecognitionFn = int (*)(bool on);
using SetCustomFilterCodeFn = void (*)(const char* sjisText);
using ClearCustomFilterFn = void (*)();
using GetCustomFilterFn = const char* (*)();
using GetRecognitionResultFn = TextResult* (*)();
using SetCategoryFn = void (*)(bool on);
using GetCategoryFn = int (*)();
// The engine exports no function of this name; the slot stays null and is never called.
using SetContextDictionaryFn = void (*)();
using PrivateCharacterRegisterFn = int (*)(int code, int value);
using PrivateCharacterUnregisterFn = int (*)(int code);
using GetPrivateCharacterRegisterFn = PrivateCharacterList* (*)();
using GetOnePrivateCharacterRegisterFn = PrivateCharacterEntry* (*)(int index);
using GetPrivateCharacterRegisterCountFn = int (*)();

// Each module holds its own table. Every entry starts null; LoadRecognizer fills it and
// UnloadRecognizer (or a failed initialisation) empties it again together with `library`.
struct RecognizerApi {
    InitializeFn VelmoraInitialize = nullptr;
    CloseFn VelmoraClose = nullptr;
    AddBoundingBoxFn VelmoraAddBoundingBox = nullptr;
    ClearBoundingBoxFn VelmoraClearBoundingBox = nullptr;
    InitializeDirectoryFn VelmoraInitializeDirectory = nullptr;
    AddStrokeFn VelmoraAddStroke = nullptr;
    ClearAllFn VelmoraClearAll = nullptr;
    RecognizeFn VelmoraRecognize = nullptr;
    SetRecognitionCodeFn VelmoraSetRecognitionCode = nullptr;
    WriteDictionariesFn VelmoraWriteDictionaries = nullptr;
    SetOnlyOneLineRecognitionFn VelmoraSetOnlyOneLineRecognition = nullptr;
    SetCustomFilterCodeFn VelmoraSetCustomFilterCode = nullptr;
    ClearCustomFilterFn VelmoraClearCustomFilter = nullptr;
    GetCustomFilterFn VelmoraGetCustomFilter = nullptr;
    GetRecognitionResultFn VelmoraGetRecognitionResult = nullptr;
    SetCategoryFn VelmoraSetHiragana = nullptr;
    SetCategoryFn VelmoraSetKatakana = nullptr;
    SetCategoryFn VelmoraSetAlphabet = nullptr;
    SetCategoryFn VelmoraSetJis1Kanji = nullptr;
    SetCategoryFn VelmoraSetJis2Kanji = nullptr;
    SetCategoryFn VelmoraSetNumeric = nullptr;
    SetCategoryFn VelmoraSetSymbol = nullptr;
    SetCategoryFn VelmoraSetGreek = nullptr;
    SetCategoryFn VelmoraSetPunctuation = nullptr;
    GetCategoryFn VelmoraGetHiragana = nullptr;
    GetCategoryFn VelmoraGetKatakana = nullptr;
    GetCategoryFn VelmoraGetAlphabet = nullptr;
    GetCategoryFn VelmoraGetJis1Kanji = nullptr;
    GetCategoryFn VelmoraGetJis2Kanji = nullptr;
    GetCategoryFn VelmoraGetNumeric = nullptr;
    GetCategoryFn VelmoraGetSymbol = nullptr;
    GetCategoryFn VelmoraGetGreek = nullptr;
    GetCategoryFn VelmoraGetPunctuation = nullptr;
    SetContextDictionaryFn VelmoraSetContextDictionary = nullptr;
    PrivateCharacterRegisterFn VelmoraPrivateCharacterRegister = nullptr;
    PrivateCharacterUnregisterFn VelmoraPrivateCharacterUnregister = nullptr;
    GetPrivateCharacterRegisterFn VelmoraGetPrivateCharacterRegister = nullptr;
    GetOnePrivateCharacterRegisterFn VelmoraGetOnePrivateCharacterRegister = nullptr;
    GetPrivateCharacterRegisterCountFn VelmoraGetPrivateCharacterRegisterCount = nullptr;

    // The loaded engine library; not loaded while unbound.
    platform::DynamicLibrary library;
};

}  // namespace velmora::modules
