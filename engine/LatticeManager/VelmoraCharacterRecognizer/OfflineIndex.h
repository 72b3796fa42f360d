#pragma once
// The offline index tables ("ja_JP_w_offlineIndex.res"): which class each Shift-JIS class index
// and each UTF-8 character has, and each class's Shift-JIS code and packed UTF-8 character.
// Layout: 10,868 int16 class-index map; int32 n; n int16 codes; n int32 packed characters;
// 71,936 int16 UTF-8 map.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora {

struct OfflineIndex {
    std::vector<std::int16_t> classIndexMap;  // kClassIndexCount entries, class or -1
    std::vector<std::uint16_t> codes;         // per class
    std::vector<std::int32_t> characters;     // per class, packed UTF-8 (0: none)
    std::vector<std::int16_t> utf8Map;        // kUtf8IndexCount entries, class or -1

    std::int32_t ClassCount() const { return static_cast<std::int32_t>(codes.size()); }
    // Empty maps and no classes.
    static OfflineIndex Empty();
};

// Raises ModelFileError for a truncated file, a negative or too large class count, or a map entry
// that names a class outside 0..n-1.
OfflineIndex ReadOfflineIndex(std::span<const std::uint8_t> file, const std::string& name);
std::vector<std::uint8_t> WriteOfflineIndex(const OfflineIndex& index);

}  // namespace velmora
