#pragma once
// Text to integer as the class library converts it: leading spaces, an optional sign, decimal
// digits or a hexadecimal number written "$1F", "0x1F" or "x1F"; nothing may follow the digits.
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora::platform {

// Nothing when text is not such a number or it does not fit in 32 bits. A hexadecimal number is
// a 32-bit pattern ("$FFFFFFFF" is -1); a decimal one must lie in the int32 range.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// Raises ConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);

}  // namespace velmora::platform
