#pragma once
// The registered private characters and their file "ja_JP_w_privateCharacter.res" (little-endian,
// no padding): int32 entry count; per entry int32 stroke count, int16 code, int32 user value, and
// per stroke an int32 point count followed by that many (int32 x, int32 y) points.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CharacterClassFilter.h"
#include "VelmoraRecognizer.h"

namespace velmora {

struct PrivateCharacterSample {
    std::vector<std::vector<InkPoint>> strokes;
    std::uint16_t code = 0;
    std::int32_t userValue = 0;  // the category that admits the character
};

// Codes 0xF040..0xF9FC of the user-defined area, trail byte 0x40..0xFC without 0x7F: the slot
// (lead - 0xF0) x 189 + (trail - 0x40); -1 for any other code.
int PrivateCharacterSlot(std::uint16_t code);

// Raises ModelFileError when a count is negative or runs past the end, or bytes are left over.
std::vector<PrivateCharacterSample> ParsePrivateCharacterFile(std::span<const std::uint8_t> bytes,
                                                              const std::string& name);
// Nothing when the file cannot be opened; otherwise as ParsePrivateCharacterFile.
std::optional<std::vector<PrivateCharacterSample>> ReadPrivateCharacterFile(const std::string& path);

std::vector<std::uint8_t> SerializePrivateCharacterFile(std::span<const PrivateCharacterSample> samples);
// Through a temporary file and rename; false when the file cannot be written.
bool WritePrivateCharacterFile(const std::string& path, std::span<const PrivateCharacterSample> samples);

// The user value of each slot; entries whose code has no slot are left out.
PrivateUserValues UserValuesOf(std::span<const PrivateCharacterSample> samples);

}  // namespace velmora
