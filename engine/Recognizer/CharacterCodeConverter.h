#pragma once
// Conversion between one character in UTF-8 and its two-byte Shift-JIS code, as the engine's
// filters, registrations and result texts need it.
#include <cstdint>

namespace velmora {

class CharacterCodeConverter {
public:
    virtual ~CharacterCodeConverter() = default;
    // The two-byte Shift-JIS code of the single character utf8, or 0 when it has none.
    virtual std::uint16_t Utf8ToCode(const char* utf8) const = 0;
    // Writes the UTF-8 text of code with a NUL into out (at most 4 bytes and the NUL); an empty
    // text for code 0 or a code without a character.
    virtual void CodeToUtf8(std::uint16_t code, char out[5]) const = 0;
};

// The conversion tables of the system's character set library (Windows code page 932).
class ShiftJisCodeConverter final : public CharacterCodeConverter {
public:
    std::uint16_t Utf8ToCode(const char* utf8) const override;
    void CodeToUtf8(std::uint16_t code, char out[5]) const override;
};

}  // namespace velmora
