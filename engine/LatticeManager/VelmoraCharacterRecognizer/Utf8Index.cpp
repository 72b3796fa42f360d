/*
 * Turns a character, given as a string or as packed bytes, into a dense index, and unpacks packed
 * bytes to text. Both index functions split their input into bytes and share one range check, so
 * the same bytes give the same index either way.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/Utf8Index.h"

#include <cstring>

namespace velmora {

namespace {
bool IsTrail(unsigned b) { return b >= 0x80 && b <= 0xBF; }

// The offsets keep the lengths apart: one byte gives 0 to 127, two bytes at most 2047 + 128 =
// 2175, three bytes start at 2240. E3 81 82 is code point 12354, so index 14594. An empty string
// has length 0 and ends in the default case.
int IndexOfBytes(const unsigned* b, int length) {
    switch (length) {
        case 1:
            return b[0] < 0x80 ? static_cast<int>(b[0]) : kInvalidUtf8Index;
        case 2:
            if (b[0] < 0xC0 || b[0] > 0xDF || !IsTrail(b[1])) return kInvalidUtf8Index;
            return static_cast<int>(((b[0] & 0x1F) << 6) | (b[1] & 0x3F)) + 128;
        case 3:
            if (b[0] < 0xE0 || b[0] > 0xEF || !IsTrail(b[1]) || !IsTrail(b[2])) return kInvalidUtf8Index;
            return static_cast<int>(((b[0] & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F)) + 2240;
        default:
            return kInvalidUtf8Index;
    }
}
}  // namespace

int Utf8ToIndex(const char* text) {
    if (!text) return kInvalidUtf8Index;
    unsigned bytes[3];
    int length = 0;
    for (; text[length] != '\0'; ++length) {
        // A fourth byte is refused before it is stored, as bytes holds three.
        if (length == 3) return kInvalidUtf8Index;
        bytes[length] = static_cast<unsigned char>(text[length]);
    }
    return IndexOfBytes(bytes, length);
}

int PackedUtf8ToIndex(std::int32_t packed) {
    if (packed <= 0 || packed >= 16777216) return kInvalidUtf8Index;
    const unsigned value = static_cast<unsigned>(packed);
    if (value >= 65536) {
        const unsigned bytes[3] = {value >> 16, (value >> 8) & 0xFF, value & 0xFF};
        return IndexOfBytes(bytes, 3);
    }
    if (value >= 256) {
        const unsigned bytes[2] = {value >> 8, value & 0xFF};
        return IndexOfBytes(bytes, 2);
    }
    const unsigned bytes[1] = {value};
    return IndexOfBytes(bytes, 1);
}

int UnpackUtf8(std::int32_t packed, char* text) {
    int written = 0;
    const auto value = static_cast<std::uint32_t>(packed);
    // 0xC3A9 skips its two zero high bytes, writes C3 and A9 and returns 2; text needs room for 5
    // chars.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<char>((value >> shift) & 0xFF);
        if (byte != 0) text[written++] = byte;
    }
    text[written] = '\0';
    return written;
}

}  // namespace velmora
