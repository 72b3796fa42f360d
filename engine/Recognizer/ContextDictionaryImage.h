#pragma once
// The context dictionary image ("<path>.mmf"): a 68-byte header of seventeen little-endian words
// (table offsets counted from the first byte of the body, the level-1 entry count in the low 16
// bits of word 15, the body size in word 16), then the body.
#include <cstdint>
#include <string>
#include <vector>

#include "Recognizer/ContextDictionaryTables.h"

namespace velmora {

constexpr std::size_t kContextImageHeaderSize = 68;

// Reads and validates an image: every table must lie inside the body, the child runs must be
// contiguous and inside their tables. Raises ModelFileError for a missing, truncated or
// inconsistent file.
ContextDictionaryTables ReadContextDictionaryImage(const std::string& imagePath);
ContextDictionaryTables DecodeContextDictionaryImage(std::vector<std::uint8_t> bytes, const std::string& name);

// The image bytes of the tables (bodySize is recomputed); raises ModelFileError when the tables
// are not consistent or do not fit the format.
std::vector<std::uint8_t> EncodeContextDictionaryImage(const ContextDictionaryTables& tables);
bool WriteContextDictionaryImage(const std::string& imagePath, const ContextDictionaryTables& tables);

}  // namespace velmora
