#pragma once
// Characters of the program's UTF-8 texts, as the task compares and names them.
#include <string_view>

namespace velmora::modules {

// The first character of `text` (one UTF-8 sequence; empty for an empty text).
std::string_view FirstCharacter(std::string_view text);

}  // namespace velmora::modules
