#pragma once
// Binding of the recognition engine library at run time: load, look up the table, initialise,
// switch categories off, release. Shared by the tracing task and the input pad; each holds its
// own RecognizerApi and its own RecognizerReady flag.
#include <optional>
#include <string>

#include "RecognizerApi.h"

namespace velmora::modules {

// The engine library beside the program: executable folder + "Recog/libVelmoraRecognizer.so".
// An absolute path, so the system's library search never picks another copy.
std::string DefaultRecognizerPath();

// Loads the library at `libraryPath` (absolute; a relative path is refused), fills every entry
// of `api` by name and returns the result of VelmoraInitialize: non-zero when the engine is
// usable. On 0 nothing stays bound: the library is released and every entry is null again.
// A table that is still bound is unloaded first. When VelmoraInitialize itself returned 0,
// `initializeFailure` (if given) receives the engine's text of why, naming the model file
// (UTF-8; empty when the engine does not tell); otherwise it is left empty.
int LoadRecognizer(RecognizerApi& api, const std::string& libraryPath = DefaultRecognizerPath(),
                   std::optional<std::string>* initializeFailure = nullptr);

// VelmoraClose, then releases the library and empties the table. Does nothing when unbound.
void UnloadRecognizer(RecognizerApi& api);

// Which recognition categories a module switches off right after a successful binding.
enum class CategoryProfile {
    TracingTask,  // keeps hiragana, katakana and JIS level-1 kanji
    InputPad,     // keeps hiragana and JIS level-1 kanji
};

// Calls the profile's category setters with 0, in their fixed order. Only for a ready binding.
void SwitchCategoriesOff(const RecognizerApi& api, CategoryProfile profile);

}  // namespace velmora::modules
