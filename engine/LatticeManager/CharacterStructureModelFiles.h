#pragma once
// The two files of the character structure and position model (little-endian, read whole):
//   "ja_JP_w_characterStructure.res": 8883 gap-profile records, then 8883 size-model records,
//     each a presence byte followed, when it is not 0, by the entry;
//   "ja_JP_w_characterPosition.res": 8238 int16 position classes (-1: none), int32 K, then K
//     PlaneGaussian records.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Common/PlaneGaussian.h"

namespace velmora {

// Six rows of 11 bytes: byte v of row k is the cost of quantised gap value v in profile slot k.
using GapProfile = std::array<std::uint8_t, 66>;
// mean width, mean height, sigma width, sigma height, correlation; each 1000 times the value.
using SizeModel = std::array<std::int32_t, 5>;

struct CharacterStructureTables {
    std::vector<std::optional<GapProfile>> gapProfiles;  // indexed by structure index
    std::vector<std::optional<SizeModel>> sizeModels;    // indexed by structure index
};

struct CharacterPositionTables {
    std::vector<std::int16_t> positionClasses;  // indexed by model index; -1 = none
    std::vector<PlaneGaussian> gaussians;       // indexed by position class
};

// Readers raise ModelFileError for a missing, truncated or inconsistent file (a position class
// that names no Gaussian, a negative class count).
CharacterStructureTables ReadCharacterStructureFile(const std::string& path);
CharacterStructureTables DecodeCharacterStructureFile(const std::vector<std::uint8_t>& bytes, const std::string& name);
CharacterPositionTables ReadCharacterPositionFile(const std::string& path);
CharacterPositionTables DecodeCharacterPositionFile(const std::vector<std::uint8_t>& bytes, const std::string& name);

std::vector<std::uint8_t> EncodeCharacterStructureFile(const CharacterStructureTables& tables);
std::vector<std::uint8_t> EncodeCharacterPositionFile(const CharacterPositionTables& tables);
bool WriteCharacterStructureFile(const std::string& path, const CharacterStructureTables& tables);
bool WriteCharacterPositionFile(const std::string& path, const CharacterPositionTables& tables);

}  // namespace velmora
