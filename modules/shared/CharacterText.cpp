/*
 * Takes a UTF-8 text's first character by its lead byte, as a view into the caller's buffer.
 */
#include "CharacterText.h"

#include "platform/core/TextEncoding.h"

namespace velmora::modules {

std::string_view FirstCharacter(std::string_view text) {
    if (text.empty()) return {};
    return text.substr(0, platform::Utf8SequenceLength(static_cast<unsigned char>(text.front())));
}

}  // namespace velmora::modules
