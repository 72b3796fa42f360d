#include "Recognizer/CharacterCodeConverter.h"

#include <iconv.h>

#include <cstring>
#include <string>

namespace velmora {
namespace {

// Converts input with a fresh descriptor (iconv descriptors keep state and are not shared
// between threads); the output, or an empty string when the input does not convert whole.
std::string Convert(const char* to, const char* from, const std::string& input) {
    iconv_t descriptor = iconv_open(to, from);
    if (descriptor == reinterpret_cast<iconv_t>(-1)) return {};
    std::string output(16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const std::size_t result = iconv(descriptor, &in, &inLeft, &out, &outLeft);
    iconv_close(descriptor);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) return {};
    output.resize(output.size() - outLeft);
    return output;
}

}  // namespace

std::uint16_t ShiftJisCodeConverter::Utf8ToCode(const char* utf8) const {
    if (!utf8 || !*utf8 || std::strlen(utf8) > 4) return 0;
    const std::string sjis = Convert("CP932", "UTF-8", utf8);
    if (sjis.size() != 2) return 0;  // the engine's codes are two-byte codes
    return static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]));
}

void ShiftJisCodeConverter::CodeToUtf8(std::uint16_t code, char out[5]) const {
    out[0] = '\0';
    if (code == 0) return;
    const std::string sjis{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const std::string utf8 = Convert("UTF-8", "CP932", sjis);
    if (utf8.empty() || utf8.size() > 4) return;
    std::memcpy(out, utf8.data(), utf8.size());
    out[utf8.size()] = '\0';
}

}  // namespace velmora
