#include "CharacterText.h"

#include <string>

#include "LookAlikes.h"
#include "platform/core/TextEncoding.h"

namespace velmora::modules {

namespace {

// The one code point of a one-character text; 0 for anything else.
char32_t SoleCodePoint(std::string_view character) {
    const std::u32string decoded = platform::DecodeUtf8(character);
    return decoded.size() == 1 ? decoded.front() : 0;
}

}  // namespace

std::string_view FirstCharacter(std::string_view text) {
    if (text.empty()) return {};
    return text.substr(0, platform::Utf8SequenceLength(static_cast<unsigned char>(text.front())));
}

bool AnswerMatches(std::string_view recognizedText, std::string_view modelCharacter) {
    const std::string_view first = FirstCharacter(recognizedText);
    if (first.empty()) return false;
    if (first == modelCharacter) return true;
    const char32_t read = SoleCodePoint(first), model = SoleCodePoint(modelCharacter);
    return read != 0 && model != 0 && IsSameTracedShape(read, model);
}

}  // namespace velmora::modules
