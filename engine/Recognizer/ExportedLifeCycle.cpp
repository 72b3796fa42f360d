// Exported life cycle: resource directory, default engine/context/dictionary, handle objects,
// and the library's load and unload hooks.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "Common/ModelFileNames.h"
#include "Common/ResourceDirectory.h"
#include "Recognizer/ExportBoundary.h"

using namespace velmora;

namespace {

// The load failure of an engine whose readers named nothing: the first model file that the
// resource directory lacks.
std::string MissingModelFile() {
    for (const ModelFile& file : kModelFiles) {
        const std::string name = StoredFileName(file);
        const std::string path = MakeResourcePath(name);
        if (path.empty()) return std::string("model folder path too long for ") + name + ": " + GetResourceDirectory();
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) return "model file is missing: " + path;
    }
    return std::string("a model does not load from ") + GetResourceDirectory();
}

// An engine on the resource directory's models; null, with the failure kept, when one does not
// load.
std::unique_ptr<RecognitionEngine> LoadEngine() {
    std::unique_ptr<RecognitionEngine> engine;
    if (FailsToLoad([&] { engine = std::make_unique<RecognitionEngine>(); })) return nullptr;
    if (!engine->Failed()) return engine;
    const std::string failure = engine->LoadFailure();
    KeepLoadFailure(failure.empty() ? MissingModelFile() : failure);
    return nullptr;
}

// Loads the dictionary image "<path>.mmf"; null, with the failure kept, when it cannot be loaded.
// An empty path (a resource path too long for its buffer) counts as not loaded.
std::unique_ptr<ContextDictionary> LoadDictionary(const std::string& path) {
    if (path.empty()) {
        KeepLoadFailure(std::string("model folder path too long for ") + kContextDictionaryFileName +
                        kModelImageSuffix + ": " + GetResourceDirectory());
        return nullptr;
    }
    std::unique_ptr<ContextDictionary> dictionary;
    if (FailsToLoad([&] { dictionary = std::make_unique<ContextDictionary>(path); })) return nullptr;
    return dictionary;
}

// Exported functions call these helpers, never each other: an exported name may be bound to
// another copy of the library loaded into the same process.
int AttachDictionary(RecognitionContext* context, ContextDictionary* dictionary) {
    if (!context || !dictionary) return Finish(VELMORA_BAD_ARGUMENT);
    context->AttachDictionary(dictionary);
    return Finish(VELMORA_SUCCESS);
}

int DetachDictionary(RecognitionContext* context, ContextDictionary* dictionary) {
    if (!context || !dictionary) return Finish(VELMORA_BAD_ARGUMENT);
    context->DetachDictionary(dictionary);
    return Finish(VELMORA_SUCCESS);
}

void ReleaseDefaults() {
    ProcessState& state = State();
    // The context goes first: a threaded one waits for its worker, which may still be searching
    // with the engine and the dictionary; it takes its ink back from the engine, which must still
    // be there.
    delete state.defaultContext;
    state.defaultContext = nullptr;
    delete state.defaultDictionary;
    state.defaultDictionary = nullptr;
    delete state.defaultEngine;
    state.defaultEngine = nullptr;
}

__attribute__((constructor)) void OnLibraryLoad() {
    try {
        InitResourceDirectoryFromLibrary();
    } catch (...) {
    }
}

void CloseDefaults() {
    ProcessState& state = State();
    DetachDictionary(state.defaultContext, state.defaultDictionary);
    ReleaseDefaults();
}

__attribute__((destructor)) void OnLibraryUnload() {
    try {
        CloseDefaults();
    } catch (...) {
    }
}

}  // namespace

VELMORA_API int VelmoraInitializeDirectory(const char* directory) {
    return Guarded(VELMORA_BAD_ARGUMENT,
                   [&] { return Finish(SetResourceDirectory(directory) ? VELMORA_SUCCESS : VELMORA_BAD_ARGUMENT); });
}

VELMORA_API int VelmoraInitialize(void) {
    ProcessState& state = State();
    if (state.defaultContext) return 1;
    return Guarded(0, [&] {
        try {
            std::unique_ptr<RecognitionEngine> engine = LoadEngine();
            if (!engine) return Finish(VELMORA_LOAD_FAILURE, 0);
            state.defaultEngine = engine.release();
            state.defaultContext = CreateContext(*state.defaultEngine).release();
            delete state.defaultDictionary;
            state.defaultDictionary = nullptr;
            std::unique_ptr<ContextDictionary> dictionary =
                LoadDictionary(MakeResourcePath(kContextDictionaryFileName));
            if (!dictionary) {
                CloseDefaults();
                return Finish(VELMORA_LOAD_FAILURE, 0);
            }
            state.defaultDictionary = dictionary.release();
            AttachDictionary(state.defaultContext, state.defaultDictionary);
            return 1;
        } catch (...) {
            ReleaseDefaults();
            throw;
        }
    });
}

VELMORA_API void VelmoraClose(void) { GuardedVoid(CloseDefaults); }

VELMORA_API int VelmoraGetErrorCode(void) { return State().lastErrorCode; }

VELMORA_API int VelmoraGetLoadFailure(char* text, int size) {
    try {
        const std::string failure = LastLoadFailure();
        if (text && size > 0) {
            std::size_t length = std::min(failure.size(), static_cast<std::size_t>(size - 1));
            // Cut before a character, never inside one.
            while (length < failure.size() && length > 0 &&
                   (static_cast<unsigned char>(failure[length]) & 0xC0) == 0x80)
                --length;
            std::memcpy(text, failure.data(), length);
            text[length] = '\0';
        }
        return static_cast<int>(failure.size());
    } catch (...) {
        return 0;
    }
}

VELMORA_API int VelmoraSetThreadingMode(int mode) {
    State().threadingMode = mode;
    return Finish(VELMORA_SUCCESS);
}

VELMORA_API VelmoraRecognizerHandle VelmoraCreateRecognizer(void) {
    return Guarded<VelmoraRecognizerHandle>(nullptr, []() -> VelmoraRecognizerHandle {
        std::unique_ptr<RecognitionEngine> engine = LoadEngine();
        if (!engine) return Finish(VELMORA_LOAD_FAILURE, nullptr);
        return Finish(VELMORA_SUCCESS, ToHandle(engine.release()));
    });
}

VELMORA_API int VelmoraCloseRecognizer(VelmoraRecognizerHandle engine) {
    return Guarded(VELMORA_BAD_ARGUMENT, [&] {
        if (!engine) return Finish(VELMORA_BAD_ARGUMENT);
        delete ToEngine(engine);
        return Finish(VELMORA_SUCCESS);
    });
}

VELMORA_API VelmoraContextHandle VelmoraCreateRecognitionContext(VelmoraRecognizerHandle engine) {
    return Guarded<VelmoraContextHandle>(nullptr, [&]() -> VelmoraContextHandle {
        if (!engine) return Finish(VELMORA_BAD_ARGUMENT, nullptr);
        VelmoraContextHandle context = ToHandle(CreateContext(*ToEngine(engine)).release());
        return Finish(VELMORA_SUCCESS, context);
    });
}

VELMORA_API int VelmoraCloseRecognitionContext(VelmoraContextHandle context) {
    return Guarded(VELMORA_BAD_ARGUMENT, [&] {
        if (!context) return Finish(VELMORA_BAD_ARGUMENT);
        delete ToContext(context);
        return Finish(VELMORA_SUCCESS);
    });
}

VELMORA_API VelmoraDictionaryHandle VelmoraCreateDictionary(VelmoraRecognizerHandle engine, const char* path) {
    return Guarded<VelmoraDictionaryHandle>(nullptr, [&]() -> VelmoraDictionaryHandle {
        if (!engine || !path) return Finish(VELMORA_BAD_ARGUMENT, nullptr);
        std::unique_ptr<ContextDictionary> dictionary = LoadDictionary(path);
        if (!dictionary) return Finish(VELMORA_LOAD_FAILURE, nullptr);
        return Finish(VELMORA_SUCCESS, ToHandle(dictionary.release()));
    });
}

VELMORA_API int VelmoraCloseDictionary(VelmoraDictionaryHandle dictionary) {
    return Guarded(VELMORA_BAD_ARGUMENT, [&] {
        if (!dictionary) return Finish(VELMORA_BAD_ARGUMENT);
        delete ToDictionary(dictionary);
        return Finish(VELMORA_SUCCESS);
    });
}

VELMORA_API int VelmoraAttachDictionary(VelmoraContextHandle context, VelmoraDictionaryHandle dictionary) {
    return Guarded(VELMORA_BAD_ARGUMENT,
                   [&] { return AttachDictionary(ToContext(context), ToDictionary(dictionary)); });
}

VELMORA_API int VelmoraDetachDictionary(VelmoraContextHandle context, VelmoraDictionaryHandle dictionary) {
    return Guarded(VELMORA_BAD_ARGUMENT,
                   [&] { return DetachDictionary(ToContext(context), ToDictionary(dictionary)); });
}
