#pragma once
// The part of a bad line that a message shows: a line may be megabytes long, and a message box
// lays out whatever it is given, so messages quote only its beginning.
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::platform {

// Characters (code points) a quoted prefix shows at most.
inline constexpr std::size_t kQuotedPrefixCharacters = 40;

// 「the first maxCharacters characters of line」, with "…" before the closing bracket when the
// line holds more. Control characters become blanks and malformed UTF-8 the replacement
// character, so the quote stays on one line whatever the file held. Reads only the beginning of
// line, however long it is.
std::string QuotedPrefix(std::string_view line, std::size_t maxCharacters = kQuotedPrefixCharacters);

}  // namespace velmora::platform
