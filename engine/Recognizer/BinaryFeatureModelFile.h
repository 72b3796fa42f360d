#pragma once
// "ja_JP_w_binaryFeature.res" (little-endian, no header): 8238 int16 pair classes indexed by model
// index (negative: none); int32 n and n int8 groups, one per class; int32 m and an m x m int8
// table of Gaussian indexes (row = previous group); int32 K and K PlaneGaussian records.
#include <cstdint>
#include <string>
#include <vector>

#include "Common/PlaneGaussian.h"

namespace velmora {

struct BinaryFeatureTables {
    std::vector<std::int16_t> classes;     // 8238 entries
    std::vector<std::int8_t> groups;       // n entries
    std::int32_t groupCount = 0;           // m
    std::vector<std::int8_t> pairTable;    // m x m entries
    std::vector<PlaneGaussian> gaussians;  // K entries
};

// Raises ModelFileError for a missing, truncated or inconsistent file: negative counts, a class
// that names no group, a group outside the pair table.
BinaryFeatureTables ReadBinaryFeatureFile(const std::string& path);
BinaryFeatureTables DecodeBinaryFeatureFile(const std::vector<std::uint8_t>& bytes, const std::string& name);
std::vector<std::uint8_t> EncodeBinaryFeatureFile(const BinaryFeatureTables& tables);
bool WriteBinaryFeatureFile(const std::string& path, const BinaryFeatureTables& tables);

}  // namespace velmora
