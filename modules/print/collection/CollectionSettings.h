#pragma once
// The module's own settings file "_Gresko/Settings.txt" under the program folder: one line
// "CollectionPassPhrase=<pass phrase>", the pass phrase of every collection file saved and loaded.
// A teacher changes the pass phrase by editing that line. The file is created with the default
// when it is missing, readable and writable by its owner only.
#include <string>
#include <string_view>

namespace velmora::print {

inline constexpr std::string_view kPassPhraseSetting = "CollectionPassPhrase";
inline constexpr std::string_view kDefaultPassPhrase = "vek7qomi";
inline constexpr std::string_view kSettingsFile = "_Gresko/Settings.txt";

// The pass phrase as the cipher takes it (CP932 bytes), read from the settings file below
// programDir; the default when the file or its line is missing (the file is created then).
std::string CollectionPassPhrase(const std::string& programDir);

}  // namespace velmora::print
