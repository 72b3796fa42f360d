#pragma once
// An axis-aligned box whose four edges belong to it. The empty box is chosen so that the first box
// or point united with it replaces it.
#include <algorithm>
#include <cstdint>

namespace velmora {

struct Box {
    std::int32_t left = 999999;
    std::int32_t top = 999999;
    std::int32_t right = -999999;
    std::int32_t bottom = -999999;

    static constexpr Box Empty() { return Box{}; }

    void Unite(const Box& other) {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
    void Unite(std::int32_t x, std::int32_t y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    bool Contains(std::int32_t x, std::int32_t y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    friend bool operator==(const Box&, const Box&) = default;
};

}  // namespace velmora
