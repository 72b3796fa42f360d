/*
 * Joins a relative path to a program folder and hands the existing file to the shell, with a
 * message box as the answer to a failed opening.
 */
#include "OpenDocument.h"

#include <QFileInfo>

#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/ui/Services.h"

namespace velmora::modules {

void OpenDocument(const std::string& relativePath) { OpenDocument(platform::ExecutableDir(), relativePath); }

void OpenDocument(const std::string& programFolder, const std::string& relativePath) {
    const std::string path = platform::JoinPath(programFolder, relativePath);
    if (!platform::FileExists(path)) return;
    const QString document = QString::fromStdString(path);
    // The path is captured by value, so the message still has it should the callback run after
    // this function has returned.
    ui::ShellOpenDocument(document, [document] { ui::ShowMessage(DocumentNotOpenedMessage(document)); });
}

// Both values go into one arg call, so a "%2" inside a file name is not replaced.
QString DocumentNotOpenedMessage(const QString& path) {
    return QStringLiteral(
               "「%1」を開けませんでした。\n"
               "PDF を表示するプログラムが見つからないか、表示に失敗しました。\n"
               "PDF を表示するプログラム（たとえば mupdf）を入れてから、もう一度開いてください。\n\n"
               "ファイル: %2")
        .arg(QFileInfo(path).fileName(), path);
}

}  // namespace velmora::modules
