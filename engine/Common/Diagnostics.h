#pragma once
// The engine's few message texts ("num error", "ContextError", load failures) go through one
// replaceable hook; by default they are written to stderr. The engine never shows a window.
#include <functional>
#include <string>

namespace velmora {

using DiagnosticsHook = std::function<void(const std::string& text, const std::string& caption)>;

void ReportMessage(const std::string& text, const std::string& caption = {});
// Installs a hook (an empty one restores the stderr default) and returns the previous one.
DiagnosticsHook SetDiagnosticsHook(DiagnosticsHook hook);

}  // namespace velmora
