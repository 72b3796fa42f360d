#pragma once
// Dense numbers of the characters of at most three UTF-8 bytes, the index of the offline
// recognizer's UTF-8 map: one byte → its value, two bytes → code point + 128, three bytes →
// code point + 2240. Anything else is kInvalidUtf8Index.
#include <cstdint>

namespace velmora {

constexpr int kUtf8IndexCount = 71936;
constexpr int kInvalidUtf8Index = kUtf8IndexCount;

// A NUL-terminated string that holds exactly one character (by its byte length: 1 to 3 bytes).
int Utf8ToIndex(const char* text);
// A character's bytes packed into one value, first byte most significant (three bytes as
// lead·65,536 + trail·256 + trail). 0 stands for "no character" and is invalid.
int PackedUtf8ToIndex(std::int32_t packed);
// The bytes of a packed character from the most significant down, zero bytes left out; returns
// how many were written (at most 4) and adds a NUL.
int UnpackUtf8(std::int32_t packed, char* text);

}  // namespace velmora
