#pragma once
// Paths of the program folder. The modules name their files with backslashes (e.g.
// "traces\\Kana\\あ.txt"); on Linux these become '/', and names keep their exact case.
#include <string>

namespace velmora::platform {

// Folder of the running executable, ending in '/'; empty when it cannot be found.
std::string ExecutableDir();

// Replaces every '\\' by '/'.
std::string ToNativeSeparators(std::string path);

// folder + relative, with one '/' between them and backslashes turned into '/'.
std::string JoinPath(const std::string& folder, const std::string& relative);

}  // namespace velmora::platform
