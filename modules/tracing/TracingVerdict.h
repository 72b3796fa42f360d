#pragma once
// The tracing check's verdict. The child writes over a model whose size and place the task gives,
// so the check judges the shape traced, not the size it came out: a character drawn the same in
// isolation (LookAlikes.h: 一 and ー, 力 and カ …) and a kana and its small form (つ and っ, ャ and
// ヤ …, which in one writing box only the ink's size tells apart) count as the model character.
// The recognition report calls this rather than restating it.
#include <string_view>

namespace velmora::tracing {

// True when a reading of `read` counts as the traced model `model`: the same character, a
// look-alike, a kana and its small form, or both (ヵ read as 力).
bool IsSameTracedShape(char32_t read, char32_t model);

// A check's verdict: the first recognised character is the model character or has the shape the
// child traced: a perfect 一 read as ー is still a 一, a つ traced along its model and read as っ
// still a つ. Only the first character counts; an empty recognition never matches.
bool AnswerMatches(std::string_view recognizedText, std::string_view modelCharacter);

}  // namespace velmora::tracing
