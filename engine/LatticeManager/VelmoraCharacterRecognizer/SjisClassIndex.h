#pragma once
// Class indexes of the classifiers' tables, computed from a two-byte Shift-JIS code (lead byte in
// the high byte). Three ranges of lead bytes, 189 indexes per lead byte (trail 0x40..0xFC, 0x7F
// included). The user-defined area starts at 8978, so the last 16 codes of lead 0xEE and the
// first 16 of lead 0xF0 share the indexes 8978..8993; the model files were built that way.
#include <cstdint>

namespace velmora {

constexpr int kClassIndexCount = 10868;  // entries of every class-index table
constexpr int kNoClassIndex = 20000;     // a code outside the three ranges
constexpr int kFirstPrivateClassIndex = 8978;

int SjisToClassIndex(std::uint16_t code);
// The inverse for an index of the three ranges; an index that two codes share gives the code of
// the user-defined area, where registered characters live.
std::uint16_t ClassIndexToSjis(int index);

}  // namespace velmora
