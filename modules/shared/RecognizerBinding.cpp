#include "RecognizerBinding.h"

#include <utility>

#include "platform/core/Paths.h"

namespace velmora::modules {
namespace {

// A name the library does not export leaves its entry null.
template <typename Entry>
void Bind(const platform::DynamicLibrary& library, Entry& entry, const char* name) {
    entry = library.Function<Entry>(name);
}

void BindAll(RecognizerApi& api) {
    const platform::DynamicLibrary& library = api.library;
    Bind(library, api.VelmoraInitialize, "VelmoraInitialize");
    Bind(library, api.VelmoraClose, "VelmoraClose");
    Bind(library, api.VelmoraAddBoundingBox, "VelmoraAddBoundingBox");
    Bind(library, api.VelmoraClearBoundingBox, "VelmoraClearBoundingBox");
    Bind(library, api.VelmoraAddStroke, "VelmoraAddStroke");
    Bind(library, api.VelmoraClearAll, "VelmoraClearAll");
    Bind(library, api.VelmoraRecognize, "VelmoraRecognize");
    Bind(library, api.VelmoraGetRecognitionResult, "VelmoraGetRecognitionResult");
    Bind(library, api.VelmoraSetRecognitionCode, "VelmoraSetRecognitionCode");
    Bind(library, api.VelmoraWriteDictionaries, "VelmoraWriteDictionaries");
    Bind(library, api.VelmoraSetOnlyOneLineRecognition, "VelmoraSetOnlyOneLineRecognition");
    Bind(library, api.VelmoraSetCustomFilterCode, "VelmoraSetCustomFilterCode");
    Bind(library, api.VelmoraClearCustomFilter, "VelmoraClearCustomFilter");
    Bind(library, api.VelmoraGetCustomFilter, "VelmoraGetCustomFilter");
    Bind(library, api.VelmoraSetHiragana, "VelmoraSetHiragana");
    Bind(library, api.VelmoraSetKatakana, "VelmoraSetKatakana");
    Bind(library, api.VelmoraSetAlphabet, "VelmoraSetAlphabet");
    Bind(library, api.VelmoraSetJis1Kanji, "VelmoraSetJis1Kanji");
    Bind(library, api.VelmoraSetJis2Kanji, "VelmoraSetJis2Kanji");
    Bind(library, api.VelmoraSetNumeric, "VelmoraSetNumeric");
    Bind(library, api.VelmoraSetSymbol, "VelmoraSetSymbol");
    Bind(library, api.VelmoraSetGreek, "VelmoraSetGreek");
    Bind(library, api.VelmoraSetPunctuation, "VelmoraSetPunctuation");
    Bind(library, api.VelmoraGetHiragana, "VelmoraGetHiragana");
    Bind(library, api.VelmoraGetKatakana, "VelmoraGetKatakana");
    Bind(library, api.VelmoraGetAlphabet, "VelmoraGetAlphabet");
    Bind(library, api.VelmoraGetJis1Kanji, "VelmoraGetJis1Kanji");
    Bind(library, api.VelmoraGetJis2Kanji, "VelmoraGetJis2Kanji");
    Bind(library, api.VelmoraGetNumeric, "VelmoraGetNumeric");
    Bind(library, api.VelmoraGetSymbol, "VelmoraGetSymbol");
    Bind(library, api.VelmoraGetGreek, "VelmoraGetGreek");
    Bind(library, api.VelmoraGetPunctuation, "VelmoraGetPunctuation");
    Bind(library, api.VelmoraSetContextDictionary, "VelmoraSetContextDictionary");
    Bind(library, api.VelmoraPrivateCharacterRegister, "VelmoraPrivateCharacterRegister");
    Bind(library, api.VelmoraPrivateCharacterUnregister, "VelmoraPrivateCharacterUnregister");
    Bind(library, api.VelmoraGetPrivateCharacterRegister, "VelmoraGetPrivateCharacterRegister");
    Bind(library, api.VelmoraGetOnePrivateCharacterRegister, "VelmoraGetOnePrivateCharacterRegister");
    Bind(library, api.VelmoraGetPrivateCharacterRegisterCount, "VelmoraGetPrivateCharacterRegisterCount");
    Bind(library, api.VelmoraInitializeDirectory, "VelmoraInitializeDirectory");
}

void ReleaseLibrary(RecognizerApi& api) {
    platform::DynamicLibrary library = std::move(api.library);
    api = RecognizerApi{};
    library.Unload();
}

}  // namespace

std::string DefaultRecognizerPath() {
    const std::string folder = platform::ExecutableDir();
    if (folder.empty()) return {};
    return platform::JoinPath(folder, "Recog/libVelmoraRecognizer.so");
}

int LoadRecognizer(RecognizerApi& api, const std::string& libraryPath) {
    UnloadRecognizer(api);
    if (!api.library.Load(libraryPath)) return 0;
    BindAll(api);
    const int initialized = api.VelmoraInitialize != nullptr ? api.VelmoraInitialize() : 0;
    // A failed initialisation has already released what the engine made, so the library is
    // released without VelmoraClose; keeping it loaded would only leak one load per opening.
    if (initialized == 0) ReleaseLibrary(api);
    return initialized;
}

void UnloadRecognizer(RecognizerApi& api) {
    if (!api.library.IsLoaded()) return;
    if (api.VelmoraClose != nullptr) api.VelmoraClose();
    ReleaseLibrary(api);
}

void SwitchCategoriesOff(const RecognizerApi& api, CategoryProfile profile) {
    // Both profiles switch these off; the pad switches katakana off before them.
    const SetCategoryFn bothProfiles[] = {api.VelmoraSetAlphabet, api.VelmoraSetJis2Kanji,
                                          api.VelmoraSetNumeric,  api.VelmoraSetSymbol,
                                          api.VelmoraSetGreek,    api.VelmoraSetPunctuation};
    if (profile == CategoryProfile::InputPad && api.VelmoraSetKatakana != nullptr) api.VelmoraSetKatakana(false);
    for (const SetCategoryFn setter : bothProfiles) {
        if (setter != nullptr) setter(false);
    }
}

}  // namespace velmora::modules
