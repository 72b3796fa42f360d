#pragma once
// One-character recognition of a context compares the ink's size and vertical position, relative
// to the input line (or to the ink itself), with what each candidate character expects, and moves
// well-fitting candidates ahead of close-scoring ones that do not fit.
#include <cstdint>

#include "Recognizer/Ink/Box.h"
#include "Recognizer/ResultRecords.h"

namespace velmora {

struct InkPlacement {
    std::int32_t reference = 0;  // the length sizes are measured against
    int sizeClass = 0;           // 0 small (<= 0.3), 1 middle (<= 0.5), 2 full
    int positionClass = 0;       // 0 (>= 0.15), 1 (between), 2 (<= -0.15); y grows downwards
};

// The relative size and position are single-precision values compared with double constants, so
// ink exactly 0.3 of the line high counts as middle size (0.3f > 0.3).
InkPlacement ClassifyInkPlacement(const Box& ink, std::int16_t lineTop, std::int16_t lineBottom);

// The distance of a candidate's expected classes from the ink's.
inline int PlacementDistance(int expectedSize, int expectedPosition, const InkPlacement& placement) {
    const int ds = expectedSize - placement.sizeClass;
    const int dp = expectedPosition - placement.positionClass;
    return ds * ds + 2 * dp * dp;
}

// Scores stay in their positions; codes move with their distances. A candidate that fits
// (distance <= 1) moves ahead of the unfitting candidates before it that score less than 80
// better. Candidates without a code never move.
void ReorderByPlacement(const double scores[kCandidateCount], std::uint16_t codes[kCandidateCount],
                        int distances[kCandidateCount]);

}  // namespace velmora
