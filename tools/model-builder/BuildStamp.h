#pragma once
// The cache key of a model build: the tool version, the build settings, the listing of the
// KanjiVG folder (file names and sizes) and the fonts trained on (their sizes and content
// hashes). A build whose key matches the stamp in the output folder is skipped.
#include <cstdint>
#include <string>

#include "ModelBuild.h"

namespace velmora::modelbuilder {

// Raised by every change that makes earlier models differ (synthesis, training, file layout).
inline constexpr const char* kModelBuilderVersion = "model-builder 10";
inline constexpr const char* kStampFile = "model-builder.stamp";

// The pieces of a cache key, shared by the builders of every model set: a 64-bit FNV-1a hash of a
// text, and the listing (file names and sizes, sorted) of a KanjiVG folder's kanji/ files.
std::uint64_t Fnv1a(const std::string& text);
std::string KanjiVgListing(const std::string& folder);

// Raises std::runtime_error when a font to train on is missing or cannot be read.
std::string BuildKey(const BuildSettings& settings);
// True when the output folder holds a stamp with this key and every model file.
bool IsUpToDate(const std::string& outputDir, const std::string& key);
// Raises std::runtime_error when the stamp cannot be written.
void WriteStamp(const std::string& outputDir, const std::string& key);

}  // namespace velmora::modelbuilder
