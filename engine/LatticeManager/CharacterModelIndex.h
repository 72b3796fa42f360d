#pragma once
// Class indexes of the geometry models, computed from a two-byte Shift-JIS code.
#include <cstdint>

#include "Common/ModelFormat.h"

namespace velmora {

// 300 + (lead - 0x81) x 189 + (trail - 0x40) for lead 0x81 ... 0x9F, 6159 + (lead - 0xE0) x 189 +
// (trail - 0x40) for lead 0xE0 ... 0xEA; 10000 otherwise or for a trail byte outside 0x40 ... 0xFC.
// Callers clamp results of 8238 and above in their own way.
std::int32_t SjisToModelIndex(std::uint8_t lead, std::uint8_t trail);
std::int32_t SjisToModelIndex(std::uint16_t code);

// The index of the structure model's tables; a code outside them falls back to index 8882 when it
// is above 0x8153, else to 20.
std::int32_t SjisToStructureIndex(std::uint16_t code);

}  // namespace velmora
