#include "ListName.h"

#include "platform/core/QuotedPrefix.h"
#include "platform/core/TextEncoding.h"

namespace velmora::lessons {
namespace {

constexpr qsizetype kMaxFileNameBytes = 255;

// The file name name + ".txt" within what a file system holds in one name.
bool TooLong(const QString& name) { return name.toUtf8().size() + 4 > kMaxFileNameBytes; }

}  // namespace

bool IsUsableListName(const QString& name) {
    if (name.trimmed().isEmpty()) return false;
    if (name.contains(QStringLiteral(".."))) return false;
    if (TooLong(name)) return false;
    // Separators of both systems, the characters Windows file names cannot hold, and control
    // characters, so a list saved here can be copied to any machine of the suite.
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || kForbidden.contains(c)) return false;
    }
    // The index is written in Shift-JIS: a name it cannot hold would come back as another name,
    // and the list file would be lost to it.
    const std::string utf8 = name.toStdString();
    return platform::Cp932ToUtf8(platform::Utf8ToCp932(utf8)) == utf8;
}

QString UnusableListNameMessage(const QString& name) {
    // A line of a damaged index may be megabytes long: the message quotes its beginning.
    const QString quoted = QString::fromStdString(platform::QuotedPrefix(name.toStdString()));
    if (TooLong(name)) return QStringLiteral("課題名が長すぎます: ") + quoted;
    return QStringLiteral("課題名に使えない文字があります: ") + quoted;
}

}  // namespace velmora::lessons
