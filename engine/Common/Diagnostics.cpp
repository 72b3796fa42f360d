/*
 * Routes each message to an installed hook or else to stderr, with one mutex guarding the shared
 * hook.
 */
#include "Common/Diagnostics.h"

#include <cstdio>
#include <mutex>

namespace velmora {
namespace {

std::mutex hookMutex;
DiagnosticsHook currentHook;

}  // namespace

void ReportMessage(const std::string& text, const std::string& caption) {
    // The hook is copied under the lock and called after its release, so it may itself report or
    // replace the hook without deadlocking.
    DiagnosticsHook hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        hook = currentHook;
    }
    if (hook) {
        hook(text, caption);
        return;
    }
    std::fprintf(stderr, "VelmoraRecognizer: %s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
}

DiagnosticsHook SetDiagnosticsHook(DiagnosticsHook hook) {
    std::lock_guard<std::mutex> lock(hookMutex);
    DiagnosticsHook previous = std::move(currentHook);
    currentHook = std::move(hook);
    return previous;
}

}  // namespace velmora
