#pragma once
// The character size and line centre that a writing box gives the character written into it. In
// boxed ink the ink alone cannot tell a small kana from its large form (segmentation sizes a lone
// character by its own ink); the box can. A full-size character fills about kBoxCharacterShare of
// the box's shorter side, as the largest characters of a free line fill the line's character size,
// so the structure and position models serve boxed and free ink alike. The line models are also
// trained on boxed characters measured by these same functions.
#include <algorithm>
#include <cstdint>

#include "Recognizer/Ink/Box.h"

namespace velmora {

inline constexpr double kBoxCharacterShare = 0.86;

// At least 1; truncated toward zero.
inline std::int32_t BoxCharacterSize(const Box& box) {
    const std::int32_t side = std::min(box.right - box.left + 1, box.bottom - box.top + 1);
    return std::max(1, static_cast<std::int32_t>(kBoxCharacterShare * side));
}

// The box's vertical centre (integer division).
inline std::int32_t BoxLineCentre(const Box& box) { return (box.top + box.bottom) / 2; }

}  // namespace velmora
