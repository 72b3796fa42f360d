/*
 * Decodes, encodes and checks template points, whose nine indexes are stored as bytes for kanji
 * classes and as 16-bit values for the others. The caller passes the kanji flag each time, and it
 * must match the class that owns the template, since it selects both the width and the table
 * limits.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplate.h"

#include <algorithm>
#include <cstring>

#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineParameters.h"

namespace velmora {

// An index equal to the table size already fails: for kanji the largest valid index is 254, which
// also keeps it within one byte.
bool FitsParameterTables(const TemplatePoint& point, bool kanji) {
    const std::size_t positions = kanji ? kSetBEntries : kSetAPositionEntries;
    const std::size_t pairs = kanji ? kSetBEntries : kSetAPairEntries;
    if (point.positionMean >= positions || point.positionForm >= positions) return false;
    for (int step = 0; step < kStepKinds; ++step)
        if (point.pairMean[step] >= pairs || point.pairForm[step] >= pairs) return false;
    return point.transition < kTransitionRows;
}

TemplatePoint ReadTemplatePoint(const OnlineTemplate& strokeTemplate, bool kanji, int index) {
    std::array<std::uint16_t, kTemplatePointValues> values{};
    // Point 3 starts at byte 27 for kanji and at byte 54 otherwise. The index is not checked, so
    // it must be below the template's pointCount.
    const std::uint8_t* at = strokeTemplate.points + static_cast<std::size_t>(index) * TemplatePointBytes(kanji);
    for (int i = 0; i < kTemplatePointValues; ++i) {
        if (kanji) {
            values[i] = at[i];
        } else {
            std::memcpy(&values[i], at + 2 * i, 2);  // little-endian, maybe unaligned
        }
    }
    TemplatePoint point;
    point.positionMean = values[0];
    point.positionForm = values[1];
    // Values 2 to 4 are the pair means and 5 to 7 the pair forms, each for steps 0, 1 and 2;
    // WriteTemplatePoint lists them in the same order.
    std::copy(values.begin() + 2, values.begin() + 5, point.pairMean.begin());
    std::copy(values.begin() + 5, values.begin() + 8, point.pairForm.begin());
    point.transition = values[8];
    return point;
}

void WriteTemplatePoint(ByteWriter& writer, const TemplatePoint& point, bool kanji) {
    const std::array<std::uint16_t, kTemplatePointValues> values = {
        point.positionMean, point.positionForm, point.pairMean[0], point.pairMean[1], point.pairMean[2],
        point.pairForm[0],  point.pairForm[1],  point.pairForm[2], point.transition};
    for (std::uint16_t value : values) {
        if (kanji) {
            // The narrowing loses nothing for a point that passed FitsParameterTables as kanji; a
            // larger index would be cut to its low byte.
            writer.Write(static_cast<std::uint8_t>(value));
        } else {
            writer.Write(value);
        }
    }
}

int LongestTemplate(std::span<const OnlineClass> classes) {
    // Starting at 0 keeps a template without points, which would count as -1, from lowering the
    // result. A longest template of 12 points gives 11.
    int longest = 0;
    for (const auto& record : classes)
        for (const auto& strokeTemplate : record.templates) longest = std::max(longest, strokeTemplate.pointCount - 1);
    return longest;
}

}  // namespace velmora
