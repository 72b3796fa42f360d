#pragma once
// A filter that a caller attaches to a context: a category (1 to 9), or a list of characters
// (kind 0). Other kinds are kept and stand for all categories when applied.
#include <cstdint>
#include <vector>

namespace velmora {

struct RecognitionFilter {
    std::int32_t kind = 0;
    std::vector<std::uint16_t> codes;  // Shift-JIS; empty for a category filter
};

}  // namespace velmora
