/*
 * Turns the selected text into the list of items to present and attaches block numbers to them.
 * BuildTaskList first collects the characters that have a trace, then reads the grouping file once
 * and looks up each item in it through BlockFields and BlocksOf. The helpers report trouble by
 * throwing UnreadableBlocks or MissingFile, which BuildTaskList turns into the returned message.
 */
#include "TaskList.h"

#include <filesystem>
#include <optional>

#include "CharacterText.h"
#include "StrokeTrace.h"

#include "platform/core/Conversion.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/QuotedPrefix.h"
#include "platform/core/StringList.h"

namespace velmora::tracing {
using modules::CanNameTrace;
using modules::FirstCharacter;
namespace {

// One trace in either folder is enough to make the character an item.
bool HasTrace(const std::string& folder, const std::string& character) {
    return platform::FileExists(platform::JoinPath(folder, "traces/" + character + ".txt")) ||
           platform::FileExists(platform::JoinPath(folder, "traces/Kana/" + character + ".txt"));
}

// Returns Count() when no line matches, an index that the caller must not read.
int FindLineStartingWith(const platform::StringList& lines, std::string_view character) {
    for (int k = 0; k < lines.Count(); ++k) {
        if (FirstCharacter(lines[k]) == character) return k;
    }
    return lines.Count();
}

// Why an item's blocks could not be read, for the message.
struct UnreadableBlocks {
    std::string reason;
};

// A file that is not there, or not a regular file.
struct MissingFile {
    std::string path;
};

// Larger than any grouping file or kana trace could be; a larger one is not read.
constexpr std::size_t kMaxBlockFileBytes = 16u << 20;

// The lines of a text file, or the reason they could not be read.
platform::StringList ReadLines(const std::string& path) {
    // A missing file is thrown as its own type because the callers treat it differently:
    // BuildTaskList may add a hint about the folder, while BlockFields takes it to mean that the
    // character has no line.
    const platform::FileContents contents = platform::ReadRegularFile(path, kMaxBlockFileBytes);
    switch (contents.fault) {
        case platform::FileReadFault::None:
            break;
        case platform::FileReadFault::NotAFile:
            throw MissingFile{path};
        case platform::FileReadFault::TooLarge:
            throw UnreadableBlocks{path + " が大きすぎます"};
        case platform::FileReadFault::ReadFailed:
            throw UnreadableBlocks{path + " を読み込めません（読み取りエラー）"};
    }
    platform::StringList lines;
    lines.SetText(platform::DecodeTextFile(contents.bytes));
    return lines;
}

// The fields of the block line, or of "," + the kana trace's stroke count when there is none.
std::vector<std::string> BlockFields(const platform::StringList& blockLines, const std::string& blockPath,
                                     const std::string& character, const std::string& folder) {
    const int k = FindLineStartingWith(blockLines, character);
    // One test covers two cases: no matching line, and a match on the last line with nothing after
    // it. Both fall back to the kana trace.
    if (k + 1 < blockLines.Count()) return platform::SplitDelimited(blockLines[k + 1]);
    const std::string tracePath = platform::JoinPath(folder, "traces/Kana/" + character + ".txt");
    platform::StringList trace;
    try {
        trace = ReadLines(tracePath);
    } catch (const MissingFile&) {
        // Only kana have a trace there: for any other character the grouping file lacks its line.
        throw UnreadableBlocks{blockPath + " にこの字の行がありません"};
    }
    if (trace.Count() < 2) throw UnreadableBlocks{tracePath + " に画数の行がありません"};
    // The comma puts an empty field in front, because BlocksOf skips the first one: a count of "3"
    // becomes ",3" and gives the single block 3.
    return platform::SplitDelimited("," + trace[1]);
}

// The first field is passed over, so ",1,2" gives 1 and 2. One field that is not an integer
// rejects the whole line rather than leaving a partial list.
std::vector<std::int32_t> BlocksOf(const std::vector<std::string>& fields) {
    std::vector<std::int32_t> blocks;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::optional<std::int32_t> block = platform::TryStrToInt(fields[i]);
        if (!block) throw UnreadableBlocks{"数値ではありません" + platform::QuotedPrefix(fields[i])};
        blocks.push_back(*block);
    }
    return blocks;
}

}  // namespace

namespace {

// Compares the folders themselves, not their spelling, so "." equals the absolute path of the
// current directory. An error gives false, and the hint is then shown.
bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

}  // namespace

std::string BuildTaskList(std::string_view selectedText, std::vector<TASK>& tasks, const std::string& workingFolder,
                          const std::string& programFolder) {
    tasks.clear();
    // Repeats are kept: "山川山" gives three items if both characters have traces. The loop relies on
    // FirstCharacter returning at least one byte of a non-empty text, or it would not advance.
    for (std::string_view rest = selectedText; !rest.empty();) {
        const std::string character(FirstCharacter(rest));
        rest.remove_prefix(character.size());
        // CanNameTrace is asked first, so a character it rejects is not put into a path.
        if (CanNameTrace(character) && HasTrace(workingFolder, character)) tasks.push_back({character, {}});
    }

    const std::string blockPath = platform::JoinPath(workingFolder, "traces/KJBlock.txt");
    platform::StringList blockLines;
    try {
        blockLines = ReadLines(blockPath);
    } catch (const MissingFile& missing) {
        // The items collected above stay in the list, so the caller can still present them without
        // blocks.
        std::string message = "見本の字のまとまりのファイル " + missing.path + " がありません。";
        if (!programFolder.empty() && !SameFolder(workingFolder, programFolder))
            message += "\nこの課題は、プログラムのフォルダから始めてください。\nプログラムのフォルダ: " + programFolder;
        return message;
    } catch (const UnreadableBlocks& unreadable) {
        return "見本の字のまとまりを読めません: " + unreadable.reason;
    }

    std::string firstProblem;
    for (TASK& task : tasks) {
        std::string reason;
        try {
            // The assignment happens only when both calls succeed; a failure goes to the handlers
            // below and the loop continues with the next item.
            task.blocks = BlocksOf(BlockFields(blockLines, blockPath, task.character, workingFolder));
            continue;
        } catch (const UnreadableBlocks& unreadable) {
            reason = unreadable.reason;
        } catch (const MissingFile& missing) {
            reason = missing.path + " がファイルではありません";
        }
        task.blocks.clear();
        if (firstProblem.empty()) firstProblem = "「" + task.character + "」のまとまりを読めません: " + reason;
    }
    return firstProblem;
}

}  // namespace velmora::tracing
