/*
 * Decides whether a recognised text counts as the model character: AnswerMatches tries exact
 * equality first and then compares shapes through IsSameTracedShape.
 */
#include "TracingVerdict.h"

#include <string>

#include "CharacterText.h"
#include "LookAlikes.h"
#include "platform/core/TextEncoding.h"

namespace velmora::tracing {
namespace {

// The one code point of a one-character text; 0 for anything else.
char32_t SoleCodePoint(std::string_view character) {
    const std::u32string decoded = platform::DecodeUtf8(character);
    return decoded.size() == 1 ? decoded.front() : 0;
}

}  // namespace

bool IsSameTracedShape(char32_t read, char32_t model) {
    // Small kana are enlarged before the look-alike test, so ヵ becomes カ and can then pair with 力.
    const auto shape = [](char32_t c) { return modules::IsSmallKana(c) ? modules::LargeFormOf(c) : c; };
    const char32_t a = shape(read), b = shape(model);
    return a == b || modules::IsLookAlikePair(a, b);
}

bool AnswerMatches(std::string_view recognizedText, std::string_view modelCharacter) {
    const std::string_view first = modules::FirstCharacter(recognizedText);
    if (first.empty()) return false;
    if (first == modelCharacter) return true;
    const char32_t read = SoleCodePoint(first), model = SoleCodePoint(modelCharacter);
    // 0 marks a text that is not one code point; without these tests two such texts would compare
    // equal.
    return read != 0 && model != 0 && IsSameTracedShape(read, model);
}

}  // namespace velmora::tracing
