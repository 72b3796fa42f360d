#include "TaskList.h"

#include "CharacterText.h"
#include "StrokeTrace.h"

#include "platform/core/Conversion.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/PlatformErrors.h"
#include "platform/core/StringList.h"

namespace velmora::tracing {
using modules::CanNameTrace;
using modules::FirstCharacter;
namespace {

bool HasTrace(const std::string& folder, const std::string& character) {
    return platform::FileExists(platform::JoinPath(folder, "traces/" + character + ".txt")) ||
           platform::FileExists(platform::JoinPath(folder, "traces/Kana/" + character + ".txt"));
}

int FindLineStartingWith(const platform::StringList& lines, std::string_view character) {
    for (int k = 0; k < lines.Count(); ++k) {
        if (FirstCharacter(lines[k]) == character) return k;
    }
    return lines.Count();
}

// The fields of the block line, or of "," + the kana trace's stroke count when there is none.
std::vector<std::string> BlockFields(const platform::StringList& blockLines, const std::string& character,
                                     const std::string& folder) {
    const int k = FindLineStartingWith(blockLines, character);
    if (k + 1 < blockLines.Count()) return platform::SplitDelimited(blockLines[k + 1]);
    platform::StringList trace;
    trace.LoadFromFile(platform::JoinPath(folder, "traces/Kana/" + character + ".txt"));
    return platform::SplitDelimited("," + trace[1]);
}

std::vector<std::int32_t> BlocksOf(const std::vector<std::string>& fields) {
    std::vector<std::int32_t> blocks;
    for (std::size_t i = 1; i < fields.size(); ++i) blocks.push_back(platform::StrToInt(fields[i]));
    return blocks;
}

}  // namespace

std::string BuildTaskList(std::string_view selectedText, std::vector<TASK>& tasks, const std::string& workingFolder) {
    tasks.clear();
    for (std::string_view rest = selectedText; !rest.empty();) {
        const std::string character(FirstCharacter(rest));
        rest.remove_prefix(character.size());
        if (CanNameTrace(character) && HasTrace(workingFolder, character)) tasks.push_back({character, {}});
    }

    const std::string blockPath = platform::JoinPath(workingFolder, "traces/KJBlock.txt");
    platform::StringList blockLines;
    try {
        blockLines.LoadFromFile(blockPath);
    } catch (const platform::FileOpenError& error) {
        return error.what();
    }

    std::string firstProblem;
    for (TASK& task : tasks) {
        try {
            task.blocks = BlocksOf(BlockFields(blockLines, task.character, workingFolder));
        } catch (const std::exception& error) {
            task.blocks.clear();
            if (firstProblem.empty()) firstProblem = "Block numbers of \"" + task.character + "\": " + error.what();
        }
    }
    return firstProblem;
}

}  // namespace velmora::tracing
