#pragma once
// Shift-JIS texts handed to the engine are read two bytes at a time as 16-bit codes
// (first byte x 256 + second byte).
#include <cstdint>
#include <vector>

namespace velmora {

// Reading stops at a NUL first byte, or after a pair whose second byte is NUL (that pair's code
// still counts); a null text gives no codes. Never reads past the terminating NUL.
std::vector<std::uint16_t> ReadShiftJisCodes(const char* text);

}  // namespace velmora
