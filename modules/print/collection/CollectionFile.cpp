#include "CollectionFile.h"

#include <cstdio>

#include "CollectionText.h"
#include "Cryptio.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PlatformErrors.h"
#include "platform/core/StringList.h"
#include "platform/core/TextEncoding.h"

namespace velmora::print {

QString PlainCopyName(const QString& fileName) { return fileName + QStringLiteral(".txt"); }

void SaveCollectionFile(const QString& fileName, const std::vector<PRINT_DATA>& pages, const std::string& passPhrase) {
    const QStringList lines = BuildCollectionLines(pages);
    platform::StringList plain;
    for (const QString& line : lines) plain.Add(line.toStdString());
    const std::string target = fileName.toStdString();
    // The encrypted file first: when the plain copy cannot follow it, the file is put back as it
    // was, so a failed save leaves both files or neither.
    const platform::FileContents before = platform::ReadRegularFile(target);
    const std::string text = platform::Utf8ToCp932(JoinCollectionText(lines).toStdString());
    CIO.EncryptToFile(target, passPhrase, text);
    try {
        plain.SaveToFile(PlainCopyName(fileName).toStdString());
    } catch (const platform::FileCreateError& error) {
        if (before.fault == platform::FileReadFault::None) {
            platform::WriteFileReplacing(target, before.bytes);
        } else {
            std::remove(target.c_str());
        }
        // The teacher chose the collection's name, not its copy's: that is the file to name first.
        throw platform::FileCreateError("Cannot create file \"" + target + "\".\n" + error.what());
    }
}

std::vector<PRINT_DATA> LoadCollectionFile(const QString& fileName, const std::string& passPhrase) {
    const std::string text = CIO.DecryptFromFile(fileName.toStdString(), passPhrase);
    auto pages = ParseCollectionText(QString::fromStdString(platform::Cp932ToUtf8(text)));
    if (!pages) throw CollectionFormatError(kInvalidCollectionMessage.toStdString());
    return std::move(*pages);
}

}  // namespace velmora::print
