/*
 * Splits a NUL-terminated text into 16-bit codes: bytes 0x82 0xA0 give 0x82A0, and a lone final
 * 0x41 gives 0x4100.
 */
#include "Recognizer/ShiftJisText.h"

namespace velmora {

std::vector<std::uint16_t> ReadShiftJisCodes(const char* text) {
    std::vector<std::uint16_t> codes;
    if (!text) return codes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; bytes[i] != 0; i += 2) {
        codes.push_back(static_cast<std::uint16_t>(bytes[i] << 8 | bytes[i + 1]));
        // Another step of two would jump over the terminator.
        if (bytes[i + 1] == 0) break;
    }
    return codes;
}

}  // namespace velmora
