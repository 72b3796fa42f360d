#include "LatticeManager/CharacterModelIndex.h"

namespace velmora {

std::int32_t SjisToModelIndex(std::uint8_t lead, std::uint8_t trail) {
    if (trail < 0x40 || trail > 0xFC) return kModelIndexUnknown;
    if (lead >= 0x81 && lead <= 0x9F) return 300 + (lead - 0x81) * 189 + (trail - 0x40);
    if (lead >= 0xE0 && lead <= 0xEA) return 6159 + (lead - 0xE0) * 189 + (trail - 0x40);
    return kModelIndexUnknown;
}

std::int32_t SjisToModelIndex(std::uint16_t code) {
    return SjisToModelIndex(static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF));
}

std::int32_t SjisToStructureIndex(std::uint16_t code) {
    const int lead = code >> 8;
    const int trail = code & 0xFF;
    // Lead bytes 0xA0 ... 0xDF (single-byte katakana) start no two-byte code: they take the
    // fallback instead of landing on the indexes of lead bytes 0x81 ... 0x9F.
    std::int32_t index = -1;
    if (lead <= 0x9F)
        index = (lead - 0x81) * 189 + (trail - 0x40);
    else if (lead >= 0xE0)
        index = (lead - 0xE0) * 189 + 5859 + (trail - 0x40);
    if (index >= 0 && index < kStructureIndexCount) return index;
    return code > 0x8153 ? kStructureIndexCount - 1 : 20;
}

}  // namespace velmora
