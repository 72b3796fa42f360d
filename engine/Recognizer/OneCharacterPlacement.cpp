/*
 * Judges how large and how high a single character was written, then uses that to reorder its
 * candidate list. The placement is measured first; the caller turns it into one distance per
 * candidate, and the reordering works on those distances.
 */
#include "Recognizer/OneCharacterPlacement.h"

#include <algorithm>

namespace velmora {

InkPlacement ClassifyInkPlacement(const Box& ink, std::int16_t lineTop, std::int16_t lineBottom) {
    const std::int32_t width = ink.right - ink.left + 1;
    const std::int32_t height = ink.bottom - ink.top + 1;
    const std::int32_t size = std::max(width, height);
    InkPlacement placement;
    std::int32_t centre;
    // Ink that leaves the line is measured against itself, giving full size and a middle position.
    // Inside a line from 0 to 99, ink 20 wide spanning 10 to 29 gives 0.2 and -0.295, classes 0
    // and 2.
    if (ink.top >= lineTop && ink.bottom <= lineBottom) {
        placement.reference = lineBottom - lineTop + 1;
        centre = (lineBottom + lineTop) / 2;
    } else {
        placement.reference = size;
        centre = (ink.top + ink.bottom) / 2;
    }
    if (placement.reference < 1) placement.reference = 1;
    const float reference = static_cast<float>(placement.reference);
    const float relativeSize = static_cast<float>(size) / reference;
    const float relativePosition =
        (static_cast<float>(ink.top + ink.bottom) * 0.5f - static_cast<float>(centre)) / reference;
    placement.sizeClass = relativeSize <= 0.3 ? 0 : relativeSize <= 0.5 ? 1 : 2;
    placement.positionClass = relativePosition >= 0.15 ? 0 : relativePosition > -0.15 ? 1 : 2;
    return placement;
}

void ReorderByPlacement(const double scores[kCandidateCount], std::uint16_t codes[kCandidateCount],
                        int distances[kCandidateCount]) {
    // With scores 900, 850, 800 and distances 3, 2, 0, the third code passes the second (50 apart)
    // but not the first (100 apart).
    for (int j = 1; j < kCandidateCount; ++j) {
        // An empty candidate (code 0) ends the list and stays behind every real one.
        if (distances[j] > 1 || codes[j] == 0) continue;
        int k = j - 1;
        while (k >= 0 && distances[k] > 1 && scores[k] - scores[j] < 80) --k;
        if (k + 1 >= j) continue;
        std::rotate(codes + k + 1, codes + j, codes + j + 1);
        std::rotate(distances + k + 1, distances + j, distances + j + 1);
    }
}

}  // namespace velmora
