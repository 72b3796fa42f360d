#pragma once
// Opens a document that lies under the program folder with the shell's "open" verb, in a normal
// window; a missing file does nothing and the shell's answer is not checked.
#include <string>

namespace velmora::modules {

// `relativePath` may use backslashes; the program folder is the running program's folder.
void OpenDocument(const std::string& relativePath);
// The same under another program folder (ending in '/').
void OpenDocument(const std::string& programFolder, const std::string& relativePath);

}  // namespace velmora::modules
