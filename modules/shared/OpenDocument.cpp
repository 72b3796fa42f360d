#include "OpenDocument.h"

#include <QString>

#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/ui/Services.h"

namespace velmora::modules {

void OpenDocument(const std::string& relativePath) { OpenDocument(platform::ExecutableDir(), relativePath); }

void OpenDocument(const std::string& programFolder, const std::string& relativePath) {
    const std::string path = platform::JoinPath(programFolder, relativePath);
    if (!platform::FileExists(path)) return;
    ui::ShellOpenDocument(QString::fromStdString(path));
}

}  // namespace velmora::modules
