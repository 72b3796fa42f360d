#pragma once
// Opens a document that lies under the program folder with the shell's "open" verb, in a normal
// window; a missing file does nothing. When the shell answers that it could not open the document
// (no PDF viewer on the machine, say), a message names the file.
#include <QString>
#include <string>

namespace velmora::modules {

// `relativePath` may use backslashes; the program folder is the running program's folder.
void OpenDocument(const std::string& relativePath);
// The same under another program folder (ending in '/').
void OpenDocument(const std::string& programFolder, const std::string& relativePath);

// The message shown when the document at `path` could not be opened.
QString DocumentNotOpenedMessage(const QString& path);

}  // namespace velmora::modules
