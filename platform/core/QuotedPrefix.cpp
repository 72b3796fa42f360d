#include "platform/core/QuotedPrefix.h"

#include <algorithm>

#include "platform/core/TextEncoding.h"

namespace velmora::platform {

std::string QuotedPrefix(std::string_view line, std::size_t maxCharacters) {
    // Every character, well formed or not, takes one to four bytes, so this window holds the
    // characters shown and tells whether one more follows.
    const std::size_t window = std::min(line.size(), (maxCharacters + 1) * 4);
    const std::u32string characters = DecodeUtf8(line.substr(0, window));
    const bool cut = characters.size() > maxCharacters || window < line.size();
    std::string quoted = "「";
    const std::size_t shown = std::min(characters.size(), maxCharacters);
    for (std::size_t i = 0; i < shown; ++i) {
        const char32_t c = characters[i];
        quoted += (c < 0x20 || c == 0x7F) ? std::string(" ") : EncodeUtf8(c);
    }
    if (cut) quoted += "…";
    quoted += "」";
    return quoted;
}

}  // namespace velmora::platform
