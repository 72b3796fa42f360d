#pragma once
// Conversions between the program's UTF-8 strings and the encodings of its data files.
// None of them fails: a byte sequence that cannot be decoded, or a character the target
// cannot hold, becomes a replacement and the conversion goes on with the rest of the text.
#include <string>
#include <string_view>

namespace velmora::platform {

// What an undecodable sequence becomes in UTF-8 output (U+FFFD).
inline constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
// What a character without a CP932 code becomes in CP932 output.
inline constexpr char kCp932Replacement = '?';

// Shift-JIS as Windows writes it (code page 932, with the NEC and IBM extensions).
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

// UTF-16 without its byte-order mark; an odd last byte or a lone surrogate is replaced.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// Replaces every malformed sequence of a text that claims to be UTF-8.
std::string SanitizeUtf8(std::string_view text);
// True when text is UTF-8 without a malformed sequence (an empty or ASCII text is).
bool IsWellFormedUtf8(std::string_view text);

// The characters of a UTF-8 text that CP932 has no code for, each once, in the order they first
// appear: what a CP932 file would store as '?'.
std::u32string CharactersOutsideCp932(std::string_view utf8);

// One code point as UTF-8 (surrogates and values above U+10FFFF give the replacement).
std::string EncodeUtf8(char32_t codePoint);
// The code points of a UTF-8 text; every malformed sequence gives one U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

// Byte length of the UTF-8 sequence that starts with lead (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char lead);

}  // namespace velmora::platform
