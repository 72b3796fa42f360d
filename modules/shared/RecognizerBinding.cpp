#include "RecognizerBinding.h"

#include <string>
#include <utility>

#include "platform/core/Paths.h"

namespace velmora::modules {
namespace {

// A name the library does not export leaves its entry null.
template <typename Entry>
void Bind(const platform::DynamicLibrary& library, Entry& entry, const char* name) {
    entry = library.Function<Entry>(name);
}

// Each entry is looked up under its own name: the name string is made from the entry itself.
#define BIND_ENTRY(Name) Bind(api.library, api.Name, #Name)

void BindAll(RecognizerApi& api) {
    BIND_ENTRY(VelmoraInitialize);
    BIND_ENTRY(VelmoraClose);
    BIND_ENTRY(VelmoraAddBoundingBox);
    BIND_ENTRY(VelmoraClearBoundingBox);
    BIND_ENTRY(VelmoraAddStroke);
    BIND_ENTRY(VelmoraClearAll);
    BIND_ENTRY(VelmoraRecognize);
    BIND_ENTRY(VelmoraGetRecognitionResult);
    BIND_ENTRY(VelmoraSetRecognitionCode);
    BIND_ENTRY(VelmoraWriteDictionaries);
    BIND_ENTRY(VelmoraSetOnlyOneLineRecognition);
    BIND_ENTRY(VelmoraSetCustomFilterCode);
    BIND_ENTRY(VelmoraClearCustomFilter);
    BIND_ENTRY(VelmoraGetCustomFilter);
    BIND_ENTRY(VelmoraSetHiragana);
    BIND_ENTRY(VelmoraSetKatakana);
    BIND_ENTRY(VelmoraSetAlphabet);
    BIND_ENTRY(VelmoraSetJis1Kanji);
    BIND_ENTRY(VelmoraSetJis2Kanji);
    BIND_ENTRY(VelmoraSetNumeric);
    BIND_ENTRY(VelmoraSetSymbol);
    BIND_ENTRY(VelmoraSetGreek);
    BIND_ENTRY(VelmoraSetPunctuation);
    BIND_ENTRY(VelmoraGetHiragana);
    BIND_ENTRY(VelmoraGetKatakana);
    BIND_ENTRY(VelmoraGetAlphabet);
    BIND_ENTRY(VelmoraGetJis1Kanji);
    BIND_ENTRY(VelmoraGetJis2Kanji);
    BIND_ENTRY(VelmoraGetNumeric);
    BIND_ENTRY(VelmoraGetSymbol);
    BIND_ENTRY(VelmoraGetGreek);
    BIND_ENTRY(VelmoraGetPunctuation);
    BIND_ENTRY(VelmoraPrivateCharacterRegister);
    BIND_ENTRY(VelmoraPrivateCharacterUnregister);
    BIND_ENTRY(VelmoraGetPrivateCharacterRegister);
    BIND_ENTRY(VelmoraGetOnePrivateCharacterRegister);
    BIND_ENTRY(VelmoraGetPrivateCharacterRegisterCount);
    BIND_ENTRY(VelmoraInitializeDirectory);
    BIND_ENTRY(VelmoraGetLoadFailure);
}

#undef BIND_ENTRY

// The engine's text of its last load failure (UTF-8); empty when it has none or cannot tell.
std::string LoadFailureText(const RecognizerApi& api) {
    if (api.VelmoraGetLoadFailure == nullptr) return {};
    const int length = api.VelmoraGetLoadFailure(nullptr, 0);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    api.VelmoraGetLoadFailure(text.data(), static_cast<int>(text.size()));
    // The engine may cut the text before a character: keep what it wrote.
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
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

int LoadRecognizer(RecognizerApi& api, const std::string& libraryPath, std::optional<std::string>* initializeFailure) {
    if (initializeFailure != nullptr) initializeFailure->reset();
    UnloadRecognizer(api);
    if (!api.library.Load(libraryPath)) return 0;
    BindAll(api);
    if (api.VelmoraInitialize == nullptr) {
        ReleaseLibrary(api);
        return 0;
    }
    const int initialized = api.VelmoraInitialize();
    if (initialized != 0) return initialized;
    // The text lives in the library, so it is read before the library goes.
    if (initializeFailure != nullptr) *initializeFailure = LoadFailureText(api);
    // A failed initialisation has already released what the engine made, so the library is
    // released without VelmoraClose; keeping it loaded would only leak one load per opening.
    ReleaseLibrary(api);
    return initialized;
}

void UnloadRecognizer(RecognizerApi& api) {
    if (!api.library.IsLoaded()) return;
    if (api.VelmoraClose != nullptr) api.VelmoraClose();
    ReleaseLibrary(api);
}

void SwitchCategoriesOff(const RecognizerApi& api, CategoryProfile profile) {
    // Both profiles switch these off; the pad switches katakana off before them.
    const CategorySetter bothProfiles[] = {api.VelmoraSetAlphabet, api.VelmoraSetJis2Kanji, api.VelmoraSetNumeric,
                                           api.VelmoraSetSymbol,   api.VelmoraSetGreek,     api.VelmoraSetPunctuation};
    if (profile == CategoryProfile::InputPad && api.VelmoraSetKatakana != nullptr) api.VelmoraSetKatakana(0);
    for (const CategorySetter setter : bothProfiles) {
        if (setter != nullptr) setter(0);
    }
}

}  // namespace velmora::modules
