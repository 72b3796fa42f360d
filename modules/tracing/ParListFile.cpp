#include "ParListFile.h"

#include "platform/core/FileSystem.h"
#include "platform/core/PlatformErrors.h"
#include "platform/core/QuotedPrefix.h"

namespace velmora::tracing {
namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

const char* ReadFaultText(platform::FileReadFault fault) {
    switch (fault) {
        case platform::FileReadFault::TooLarge:
            return "ファイルが大きすぎます";
        case platform::FileReadFault::ReadFailed:
            return "読み取りエラーが起きました";
        default:
            return "ファイルではありません";
    }
}

bool HasByteOrderMark(const std::string& bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

bool WriteLines(const std::string& path, const platform::StringList& lines) {
    platform::ForceDirectories(FolderOf(path));
    try {
        lines.SaveToFile(path);
        return true;
    } catch (const platform::FileCreateError&) {
        return false;
    }
}

}  // namespace

std::string ParListFile::Seed() {
    if (WriteLines(path_, SeedParList())) return {};
    return "課題リストのファイル " + path_ + " を作れませんでした。\n課題リストの変更は保存されません。";
}

ParListFileLoad ParListFile::Load() {
    ParListFileLoad load;
    platform::FileContents contents = platform::ReadRegularFile(path_, kMaxParListBytes);
    if (contents.fault == platform::FileReadFault::NotAFile) return load;
    if (contents.fault != platform::FileReadFault::None) {
        // Bytes that could not be read cannot be kept: the file stays as it is.
        mayRewrite_ = false;
        load.message = "課題リストのファイル " + path_ + " を読み込めませんでした（" +
                       ReadFaultText(contents.fault) + "）。\nこのファイルは書き換えないので、課題リストの変更は保存されません。";
        return load;
    }
    platform::StringList lines;
    lines.SetText(platform::DecodeTextFile(contents.bytes));
    load.read = ParseParList(lines);
    const bool marked = HasByteOrderMark(contents.bytes);
    if (load.read.recognised && load.read.problem.empty() && !marked) return load;

    std::string what;
    if (load.read.recognised && load.read.problem.empty()) {
        // Read whole, but written back in Shift-JIS without the mark: not the bytes it had.
        what = "課題リストのファイル " + path_ + " は Shift-JIS 以外の形で保存されていました。\n次に保存するときは Shift-JIS で書きます。";
    } else if (!load.read.recognised) {
        what = path_ + " は課題リストのファイルではありません（1行目" + platform::QuotedPrefix(lines.Empty() ? "" : lines[0]) +
               "）。\n初めの設定を使います。";
    } else {
        what = "課題リストのファイル " + path_ + " の一部が読めませんでした。\n" + load.read.problem +
               "\n読めた課題リストを使います。";
    }
    if (platform::WriteFileReplacing(BackupPath(), contents.bytes)) {
        load.message = what + "\n元のファイルは " + BackupPath() + " に残しました。";
        return load;
    }
    oldBytes_ = std::move(contents.bytes);
    copyPending_ = true;
    load.message = what + "\n元のファイルを " + BackupPath() + " に残せません。残せるまで、このファイルは書き換えません。";
    return load;
}

std::string ParListFile::Save(const ParList& list) {
    if (!mayRewrite_)
        return "課題リストの変更は保存されませんでした。\n" + path_ + " は読み込めなかったので、書き換えません。";
    if (copyPending_) {
        if (!platform::WriteFileReplacing(BackupPath(), oldBytes_))
            return "課題リストの変更は保存されませんでした。\n元のファイルを " + BackupPath() +
                   " に残せないので、" + path_ + " を書き換えません。";
        copyPending_ = false;
        oldBytes_.clear();
    }
    if (WriteLines(path_, FormatParList(list))) return {};
    return "課題リストの変更は保存されませんでした。\n" + path_ + " に書き込めません。";
}

}  // namespace velmora::tracing
