#pragma once
// The online model's full class map "ja_JP_w_onlineIndex.res": one little-endian int16 per class
// index (10,868 entries, 21,736 bytes, nothing else), the online class of that index or -1. Every
// character filter starts from this map.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"

namespace velmora {

using OnlineClassMap = std::array<std::int16_t, kClassIndexCount>;
constexpr std::int16_t kNoClass = -1;
constexpr std::size_t kOnlineClassMapFileSize = kClassIndexCount * sizeof(std::int16_t);

// Raises ModelFileError when the bytes are not exactly one map or an entry is below -1. Entries
// beyond the template image's classes are valid: they belong to characters registered later.
OnlineClassMap ParseOnlineClassMap(std::span<const std::uint8_t> bytes, const std::string& name);
// Nothing when the file cannot be opened; otherwise as ParseOnlineClassMap.
std::optional<OnlineClassMap> ReadOnlineClassMap(const std::string& path);

std::vector<std::uint8_t> SerializeOnlineClassMap(const OnlineClassMap& map);
// Through a temporary file and rename; false when the file cannot be written.
bool WriteOnlineClassMap(const std::string& path, const OnlineClassMap& map);

}  // namespace velmora
