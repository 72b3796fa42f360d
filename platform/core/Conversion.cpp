/*
 * Parses integers in one place, TryStrToInt, which walks the text once: spaces, sign, base prefix,
 * digits. StrToInt turns its empty result into an exception and StrToIntDef into the fallback, so
 * all three accept the same texts.
 */
#include "platform/core/Conversion.h"

#include "platform/core/PlatformErrors.h"

#include <string>

namespace velmora::platform {
namespace {

// 99 lies above both bases, so a character that is no digit gives -1, as does "a" (10) in base 10.
int DigitValue(char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    int base = 10;
    if (text.substr(at).starts_with("$") || text.substr(at).starts_with("x") || text.substr(at).starts_with("X")) {
        base = 16;
        at += 1;
    } else if (text.substr(at).starts_with("0x") || text.substr(at).starts_with("0X")) {
        base = 16;
        at += 2;
    }
    // Rejects texts without digits, such as "", "-" or "$".
    if (at == text.size()) return std::nullopt;
    // Accumulated in 64 bits; both limits below lie far inside that range.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(text[at], base);
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Tested after each digit, so the next multiplication starts from at most 0xFFFFFFFF and
        // cannot wrap.
        if (magnitude > limit) return std::nullopt;
    }
    // Negated as unsigned, where -2147483648 needs no special case: 0 - 0x80000000 is 0x80000000
    // again.
    const auto pattern = static_cast<std::uint32_t>(negative ? 0u - static_cast<std::uint32_t>(magnitude)
                                                             : static_cast<std::uint32_t>(magnitude));
    return static_cast<std::int32_t>(pattern);
}

std::int32_t StrToInt(std::string_view text) {
    const auto value = TryStrToInt(text);
    if (!value) throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
    return *value;
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) { return TryStrToInt(text).value_or(fallback); }

}  // namespace velmora::platform
