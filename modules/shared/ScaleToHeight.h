#pragma once
// The layout unit of the module forms: v × the form's client height / 1024, with a 32-bit
// product and the division truncated toward zero.
#include <cstdint>

namespace velmora::modules {

inline int ScaleToHeight(int v, int clientHeight) {
    return static_cast<std::int32_t>(static_cast<std::int32_t>(v * clientHeight) / 1024);
}

}  // namespace velmora::modules
