/*
 * Converts between UTF-8, CP932 and UTF-16 through iconv and codes single UTF-8 characters by
 * hand. The public conversions each build a short-lived Converter and call Run with a skip rule
 * for the source encoding and a replacement for the target. SanitizeUtf8 is the same run from
 * UTF-8 to UTF-8; IsWellFormedUtf8 and DecodeUtf8 build on it.
 */
#include "platform/core/TextEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace velmora::platform {
namespace {

// Bytes of the input to drop at a sequence the converter refused (at least 1).
using SkipRule = std::size_t (*)(std::string_view rest);

std::size_t SkipOneByte(std::string_view) { return 1; }
// Also says 2 when a single byte is left; Run caps the skip at what remains.
std::size_t SkipUtf16Unit(std::string_view) { return 2; }

// A malformed or unencodable UTF-8 sequence: its lead byte and the continuation bytes that follow
// it (never more than the lead announces), so that a valid character behind it is kept.
std::size_t SkipUtf8Sequence(std::string_view rest) {
    // rest must hold at least one byte, which Run's loop ensures. For E3 81 41 the lead announces
    // three bytes, but 41 is no continuation byte, so two are dropped and the 'A' is kept.
    const std::size_t announced = Utf8SequenceLength(static_cast<unsigned char>(rest[0]));
    std::size_t length = 1;
    while (length < announced && length < rest.size() && (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

class Converter {
public:
    // iconv_open takes the target encoding first and reports failure as -1, not null. When the
    // constructor throws, the destructor does not run, so no invalid handle is closed.
    Converter(const char* from, const char* to) : handle_(::iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("no text converter from ") + from + " to " + to);
    }
    ~Converter() { ::iconv_close(handle_); }
    // A copy would close the same handle a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts through a fixed buffer. iconv advances source and sourceLeft itself, so after a
    // refused sequence the loop drops it, appends the replacement and resumes behind it.
    std::string Run(std::string_view input, SkipRule skip, std::string_view replacement) {
        std::string output;
        output.reserve(input.size() * 3 / 2 + 16);
        char* source = const_cast<char*>(input.data());  // iconv never writes through it
        std::size_t sourceLeft = input.size();
        char buffer[4096];
        while (sourceLeft > 0) {
            char* target = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t result = ::iconv(handle_, &source, &sourceLeft, &target, &room);
            // Output made before an error is valid and must be kept, so this comes before the
            // result is examined.
            output.append(buffer, static_cast<std::size_t>(target - buffer));
            // errno means something only after a result of -1. E2BIG just says the buffer is full,
            // and the next pass goes on with an empty one.
            if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            // EILSEQ (invalid or unconvertible) or EINVAL (incomplete at the end).
            const std::size_t dropped = std::min(sourceLeft, std::max<std::size_t>(1, skip({source, sourceLeft})));
            source += dropped;
            sourceLeft -= dropped;
            output.append(replacement);
        }
        // A call without input flushes what the converter still holds and returns it to its
        // initial state.
        char* target = buffer;
        std::size_t room = sizeof buffer;
        ::iconv(handle_, nullptr, nullptr, &target, &room);
        output.append(buffer, static_cast<std::size_t>(target - buffer));
        return output;
    }

private:
    iconv_t handle_;
};

}  // namespace

// C0, C1 and F5 upwards count as stray bytes because no well-formed sequence starts with them.
std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

std::string EncodeUtf8(char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return std::string(kUtf8Replacement);
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // U+3042 takes this branch: 3, 1 and 2 are its bit groups, giving E3 81 82.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

std::u32string DecodeUtf8(std::string_view utf8) {
    // Decoding the sanitized text needs no checks: every sequence in it is well formed.
    const std::string clean = SanitizeUtf8(utf8);
    std::u32string out;
    for (std::size_t at = 0; at < clean.size();) {
        const auto lead = static_cast<unsigned char>(clean[at]);
        const std::size_t length = Utf8SequenceLength(lead);
        // The shift leaves the lead's payload bits: for length 3 the mask is 0x0F, so E3 gives 3,
        // and each continuation byte adds six bits.
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            value = (value << 6) | (static_cast<unsigned char>(clean[at + k]) & 0x3F);
        out += value;
        at += length;
    }
    return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
    return Converter("CP932", "UTF-8").Run(cp932, SkipOneByte, kUtf8Replacement);
}

std::string Utf8ToCp932(std::string_view utf8) {
    return Converter("UTF-8", "CP932").Run(utf8, SkipUtf8Sequence, std::string_view(&kCp932Replacement, 1));
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    return Converter(bigEndian ? "UTF-16BE" : "UTF-16LE", "UTF-8").Run(bytes, SkipUtf16Unit, kUtf8Replacement);
}

std::string SanitizeUtf8(std::string_view text) {
    return Converter("UTF-8", "UTF-8").Run(text, SkipUtf8Sequence, kUtf8Replacement);
}

// A correctly encoded U+FFFD passes, since sanitizing leaves it unchanged.
bool IsWellFormedUtf8(std::string_view text) { return SanitizeUtf8(text) == text; }

std::u32string CharactersOutsideCp932(std::string_view utf8) {
    std::u32string outside;
    const auto questionMarks = [](std::string_view text) { return std::count(text.begin(), text.end(), kCp932Replacement); };
    // Each replaced character adds one '?', so equal counts mean nothing was lost and the slower
    // search can be skipped.
    if (questionMarks(Utf8ToCp932(utf8)) == questionMarks(utf8)) return outside;
    for (const char32_t character : DecodeUtf8(utf8)) {
        // Skipping ASCII also keeps a real '?' from being taken for a replacement in the test
        // below.
        if (character < 0x80 || outside.find(character) != std::u32string::npos) continue;
        if (Utf8ToCp932(EncodeUtf8(character)) == std::string_view(&kCp932Replacement, 1)) outside += character;
    }
    return outside;
}

}  // namespace velmora::platform
