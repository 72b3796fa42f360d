#pragma once
// Characters of the program's UTF-8 texts, as the task compares and names them.
#include <string_view>

namespace velmora::modules {

// The first character of `text` (one UTF-8 sequence; empty for an empty text).
std::string_view FirstCharacter(std::string_view text);

// A check's verdict: the first recognised character is the model character or has the shape the
// child traced (LookAlikes.h): a perfect 一 read as ー is still a 一, a つ traced along its model
// and read as っ still a つ. Only the first character counts; an empty recognition never matches.
bool AnswerMatches(std::string_view recognizedText, std::string_view modelCharacter);

}  // namespace velmora::modules
