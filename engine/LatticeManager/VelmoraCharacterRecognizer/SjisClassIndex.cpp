/*
 * Converts between two-byte Shift-JIS codes and class indexes through one table of lead-byte
 * ranges, which both directions read, so a change to a row alters both mappings together.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"

namespace velmora {

namespace {
constexpr int kIndexesPerLead = 189;
constexpr int kFirstTrail = 0x40;
constexpr int kLastTrail = 0xFC;

struct LeadRange {
    int firstLead;
    int lastLead;
    int base;
};
constexpr LeadRange kLeadRanges[] = {
    {0x81, 0x9F, 300},
    {0xE0, 0xEE, 6159},
    {0xF0, 0xF9, kFirstPrivateClassIndex},
};
}  // namespace

int SjisToClassIndex(std::uint16_t code) {
    const int lead = code >> 8;
    const int trail = code & 0xFF;
    if (trail < kFirstTrail || trail > kLastTrail) return kNoClassIndex;
    for (const LeadRange& range : kLeadRanges) {
        // Code 0x889F, for example, lies seven leads and 95 trails into the first range: 300 + 7 *
        // 189 + 95 = 1718.
        if (lead >= range.firstLead && lead <= range.lastLead)
            return range.base + (lead - range.firstLead) * kIndexesPerLead + (trail - kFirstTrail);
    }
    return kNoClassIndex;
}

std::uint16_t ClassIndexToSjis(int index) {
    const LeadRange* range = &kLeadRanges[0];
    // Bases ascend, so the last one not above the index wins; index 8978 therefore gives 0xF040,
    // not 0xEEED.
    for (const LeadRange& candidate : kLeadRanges)
        if (index >= candidate.base) range = &candidate;
    const int lead = range->firstLead + (index - range->base) / kIndexesPerLead;
    const int trail = kFirstTrail + (index - range->base) % kIndexesPerLead;
    return static_cast<std::uint16_t>(lead << 8 | trail);
}

}  // namespace velmora
