/*
 * Checks the table that leads from a class index to a class number, stored as bare 16-bit values
 * without a header. One sample map goes through the serializer and the parser in memory, then
 * through a real file, and is finally damaged in size and in content. A damaged file raises
 * ModelFileError, whereas a missing file or a path that cannot be written is reported through the
 * return value.
 */
#include <gtest/gtest.h>

#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineClassMap.h"
#include "online_test_model.h"

namespace velmora {
namespace {

using testing_online::ScratchDirectory;

OnlineClassMap SampleMap() {
    OnlineClassMap map;
    map.fill(kNoClass);
    // Zero is a real class number, which is why unmapped entries hold -1. The next entry has two
    // different bytes, so swapped byte order shows, and the last index holds the largest 16-bit
    // value.
    map[300] = 0;       // 0x8140
    map[585] = 0x0102;  // 0x82A0
    map[kClassIndexCount - 1] = 32767;
    return map;
}

TEST(OnlineClassMap, FileHoldsOneLittleEndianInt16PerClassIndex) {
    const auto bytes = SerializeOnlineClassMap(SampleMap());
    ASSERT_EQ(bytes.size(), 21736u);
    EXPECT_EQ(bytes[2 * 585], 0x02);
    EXPECT_EQ(bytes[2 * 585 + 1], 0x01);
    EXPECT_EQ(bytes[0], 0xFF);  // -1
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(ParseOnlineClassMap(bytes, "map"), SampleMap());
}

TEST(OnlineClassMap, WritesAndReadsTheFile) {
    ScratchDirectory directory;
    const std::string path = directory.File(kOnlineClassMapFileName);
    EXPECT_FALSE(ReadOnlineClassMap(path).has_value());
    ASSERT_TRUE(WriteOnlineClassMap(path, SampleMap()));
    EXPECT_EQ(std::filesystem::file_size(path), kOnlineClassMapFileSize);
    auto map = ReadOnlineClassMap(path);
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(*map, SampleMap());
    EXPECT_FALSE(WriteOnlineClassMap(directory.File("missing/dir/map.res"), SampleMap()));
}

TEST(OnlineClassMap, RejectsFilesOfAnyOtherSize) {
    const auto good = SerializeOnlineClassMap(SampleMap());
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{21734}, std::size_t{21735}, std::size_t{21737},
                             std::size_t{21738}, std::size_t{43472}}) {
        std::vector<std::uint8_t> bytes(size, 0);
        // The sound bytes are kept as far as they fit and the rest is zero, a valid entry, so the
        // size is the only thing wrong.
        std::copy_n(good.begin(), std::min(size, good.size()), bytes.begin());
        EXPECT_THROW(ParseOnlineClassMap(bytes, "map"), ModelFileError) << size;
    }
}

TEST(OnlineClassMap, RejectsNegativeEntriesOtherThanNoClass) {
    // The value just below the permitted -1 and the lowest one possible. The serializer writes
    // both unchanged; it is the parser that refuses them.
    for (std::int16_t entry : {std::int16_t{-2}, std::int16_t{-32768}}) {
        OnlineClassMap map = SampleMap();
        map[9000] = entry;
        EXPECT_THROW(ParseOnlineClassMap(SerializeOnlineClassMap(map), "map"), ModelFileError) << entry;
    }
}

}  // namespace
}  // namespace velmora
