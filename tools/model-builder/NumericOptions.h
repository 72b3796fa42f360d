#pragma once
// The values of command-line options that take numbers, for the tools and reports. Only the
// plain written form is taken: decimal digits (a leading minus where negatives make sense), no
// blanks, signs or trailing characters; a value outside the option's range is refused too. The
// message of the std::invalid_argument names the option and the value.
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace velmora::modelbuilder {

inline int ParseCount(const std::string& text, const std::string& option, int minimum = 0,
                      int maximum = std::numeric_limits<int>::max()) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < minimum || value > maximum) {
        throw std::invalid_argument(option + " wants a whole number from " + std::to_string(minimum) + " to " +
                                    std::to_string(maximum) + ", not \"" + text + "\"");
    }
    return value;
}

inline std::uint64_t ParseSeed(const std::string& text, const std::string& option) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw std::invalid_argument(option + " wants a whole number from 0 to " +
                                    std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not \"" + text +
                                    "\"");
    }
    return value;
}

// A decimal number from low to high.
inline double ParseDecimal(const std::string& text, const std::string& option, double low, double high) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc{} || end != text.data() + text.size() || !(value >= low && value <= high)) {
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", low, high);
        throw std::invalid_argument(option + " wants a number from " + range + ", not \"" + text + "\"");
    }
    return value;
}

// A share: a decimal number from 0 to 1.
inline double ParseShare(const std::string& text, const std::string& option) {
    return ParseDecimal(text, option, 0, 1);
}

}  // namespace velmora::modelbuilder
