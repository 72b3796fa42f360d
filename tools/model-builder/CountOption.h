#pragma once
// The value of a command-line option that takes a count, for the tools and reports.
#include <stdexcept>
#include <string>

namespace velmora::modelbuilder {

// A whole, non-negative decimal number; anything else raises std::invalid_argument (or
// std::out_of_range beyond int).
inline int ParseCount(const std::string& text, const std::string& option) {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used != text.size() || value < 0) throw std::invalid_argument(option + " wants a count, not " + text);
    return value;
}

}  // namespace velmora::modelbuilder
