/*
 * Converts the full class map between its file form, a bare run of int16 values in class-index
 * order, and the in-memory array. Reading loads the whole file, checks its size and then takes the
 * entries one by one; writing serializes the whole map before the file is touched.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineClassMap.h"

#include "Common/ByteCursor.h"
#include "Common/FileIO.h"

namespace velmora {

OnlineClassMap ParseOnlineClassMap(std::span<const std::uint8_t> bytes, const std::string& name) {
    ByteCursor cursor(bytes, name);
    if (bytes.size() != kOnlineClassMapFileSize)
        cursor.Fail("a class map holds exactly " + std::to_string(kOnlineClassMapFileSize) + " bytes, not " +
                    std::to_string(bytes.size()));
    OnlineClassMap map{};
    for (std::size_t index = 0; index < map.size(); ++index) {
        map[index] = cursor.Read<std::int16_t>("class map");
        // The value -1 passes as "no class" and -2 is rejected. No upper limit is tested, so a
        // user of the map must compare an entry with its own class list before indexing.
        if (map[index] < kNoClass) cursor.Fail("class map entry " + std::to_string(index) + " is negative");
    }
    return map;
}

std::optional<OnlineClassMap> ReadOnlineClassMap(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return ParseOnlineClassMap(*bytes, path);
}

std::vector<std::uint8_t> SerializeOnlineClassMap(const OnlineClassMap& map) {
    ByteWriter writer;
    writer.WriteArray(std::span<const std::int16_t>(map));
    return std::move(writer.Bytes());
}

bool WriteOnlineClassMap(const std::string& path, const OnlineClassMap& map) {
    return WriteFileAtomically(path, SerializeOnlineClassMap(map));
}

}  // namespace velmora
