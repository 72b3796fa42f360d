/*
 * Turns the settings file's bytes into a ParList and decides whether a later save may replace that
 * file. Load reads and decodes the bytes, lets ParseParList take the records, and tries to write a
 * backup when anything was damaged or in another encoding. It leaves its verdict in mayRewrite_,
 * copyPending_ and oldBytes_, which Save consults before it writes. Load therefore has to come
 * before Save, because a fresh object permits writing. Seed writes without looking at that state.
 */
#include "ParListFile.h"

#include <algorithm>

#include "platform/core/FileSystem.h"
#include "platform/core/PlatformErrors.h"
#include "platform/core/QuotedPrefix.h"
#include "platform/core/StringList.h"
#include "platform/core/TextEncoding.h"

namespace velmora::tracing {
namespace {

// "_Bolvent/ParList.txt" gives "_Bolvent"; a bare file name has no slash and gives ".", the
// current directory, rather than an empty path.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Load returns early for NotAFile and calls this only for a fault, so the default text is a
// fallback beside the two named faults.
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

// The marks are those of UTF-8, UTF-16 little-endian and UTF-16 big-endian, in that order.
bool HasByteOrderMark(const std::string& bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// The cast matters where char is signed: a byte such as 0xE3 would be negative there and pass as
// below 0x80.
bool IsAscii(const std::string& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// What a save in Shift-JIS turns into "?", said for the teacher; empty when nothing.
std::string LostInShiftJis(const std::string& text) {
    const std::u32string lost = platform::CharactersOutsideCp932(text);
    if (lost.empty()) return {};
    // At most ten characters are spelled out and the rest are counted: 13 lost characters give ten
    // of them followed by " ほか 3 字".
    constexpr std::size_t kNamed = 10;
    std::string named;
    for (std::size_t i = 0; i < lost.size() && i < kNamed; ++i) named += platform::EncodeUtf8(lost[i]);
    if (lost.size() > kNamed) named += " ほか " + std::to_string(lost.size() - kNamed) + " 字";
    return "\nShift-JIS にない字（" + named + "）は、保存すると「?」になります。";
}

// Only a FileCreateError becomes false; any other exception from the save passes on to the caller.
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
    // A path that is not a regular file gives an empty message and an unrecognised read, and
    // mayRewrite_ is not touched, so a later Save may still create the file.
    if (contents.fault == platform::FileReadFault::NotAFile) return load;
    if (contents.fault != platform::FileReadFault::None) {
        // Bytes that could not be read cannot be kept: the file stays as it is.
        mayRewrite_ = false;
        load.message = "課題リストのファイル " + path_ + " を読み込めませんでした（" +
                       ReadFaultText(contents.fault) + "）。\nこのファイルは書き換えないので、課題リストの変更は保存されません。";
        return load;
    }
    const platform::DecodedTextFile decoded = platform::DecodeTextFileChecked(contents.bytes);
    platform::StringList lines;
    lines.SetText(decoded.text);
    load.read = ParseParList(lines);
    // Read as UTF-8 or UTF-16, it is written back in Shift-JIS: not the bytes it had.
    const bool otherEncoding = HasByteOrderMark(contents.bytes) || (decoded.whole && !IsAscii(contents.bytes) &&
                                                                    decoded.text == contents.bytes);
    // Without a mark, a file counts as another encoding when decoding left its non-ASCII bytes
    // unchanged, since they were then UTF-8 already. Pure ASCII is left out because it has the
    // same bytes in Shift-JIS.
    const bool readClean = load.read.recognised && load.read.problem.empty();
    if (readClean && decoded.whole && !otherEncoding) return load;

    std::string what;
    // This case goes first because a file with undecodable characters can also have broken
    // records; both are then told in one message. The next branch is thus reached only for a
    // different encoding.
    if (!decoded.whole && load.read.recognised) {
        what = "課題リストのファイル " + path_ + " には読めない文字がありました（「" + std::string(platform::kUtf8Replacement) +
               "」にしてあります）。";
        if (!load.read.problem.empty()) what += "\n" + load.read.problem;
        what += "\n読めた課題リストを使います。";
    } else if (readClean) {
        what = "課題リストのファイル " + path_ + " は Shift-JIS 以外の形で保存されていました。\n次に保存するときは Shift-JIS で書きます。" +
               LostInShiftJis(decoded.text);
    } else if (!load.read.recognised) {
        what = path_ + " は課題リストのファイルではありません（1行目" + platform::QuotedPrefix(lines.Empty() ? "" : lines[0]) +
               "）。\n初めの設定を使います。";
    } else {
        what = "課題リストのファイル " + path_ + " の一部が読めませんでした。\n" + load.read.problem +
               "\n読めた課題リストを使います。";
        if (otherEncoding) what += LostInShiftJis(decoded.text);
    }
    // The copy is made from the raw bytes, not from the decoded text, so it also keeps what could
    // not be decoded.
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
        // The flag and the bytes are cleared only after the copy succeeds, so a failed try is
        // repeated at the next save. Once it has succeeded, later saves leave the backup alone.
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
