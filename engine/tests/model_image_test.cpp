/*
 * Checks that model images and byte cursors refuse to read outside their data. Images are built in
 * memory with a header that may disagree with the body behind it, and each bad request must end in
 * ModelFileError.
 */
#include <gtest/gtest.h>

#include "Common/ByteCursor.h"
#include "Common/FileIO.h"
#include "Common/ModelImage.h"

namespace velmora {
namespace {

// An image with an 8-byte header: word 0 = body size, word 1 = offset of a table of int16.
std::vector<std::uint8_t> MakeImage(std::int32_t bodySize, std::int32_t tableOffset, std::size_t actualBody) {
    ByteWriter writer;
    writer.Write<std::int32_t>(bodySize);
    writer.Write<std::int32_t>(tableOffset);
    // The body size is in bytes, two to a value. Value i equals its index, so a table at byte
    // offset 2 starts with 1.
    for (std::size_t i = 0; i < actualBody / 2; ++i) writer.Write<std::int16_t>(static_cast<std::int16_t>(i));
    return writer.Bytes();
}

TEST(ModelImage, ReadsTablesInsideTheBody) {
    auto image = ModelImage::FromBytes(MakeImage(8, 2, 8), "t.mmf", 8, 0);
    EXPECT_EQ(image.BodySize(), 8u);
    // HeaderWord takes a byte offset: 4 is word 1, which holds the table offset 2.
    auto table = image.Table<std::int16_t>(image.HeaderWord(4), 3, "table");
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[2], 3);
    EXPECT_FALSE(image.OptionalTable<std::int16_t>(-1, 3, "absent").has_value());
}

TEST(ModelImage, RejectsFilesShorterThanTheirHeaderSays) {
    EXPECT_THROW(ModelImage::FromBytes(MakeImage(10, 0, 8), "t.mmf", 8, 0), ModelFileError);
    EXPECT_THROW(ModelImage::FromBytes({1, 2, 3}, "t.mmf", 8, 0), ModelFileError);
    EXPECT_THROW(ModelImage::FromBytes(MakeImage(-4, 0, 8), "t.mmf", 8, 0), ModelFileError);
}

TEST(ModelImage, RejectsTablesOutsideTheBody) {
    auto image = ModelImage::FromBytes(MakeImage(8, 0, 8), "t.mmf", 8, 0);
    // Four values from offset 2 end at byte 10, past the body's 8.
    EXPECT_THROW(image.Table<std::int16_t>(2, 4, "table"), ModelFileError);
    EXPECT_THROW(image.Table<std::int16_t>(-2, 1, "table"), ModelFileError);
    EXPECT_THROW(image.Table<std::int16_t>(100, 0, "table"), ModelFileError);
    // The byte size of this table does not fit in size_t.
    EXPECT_THROW(image.Table<std::int64_t>(0, SIZE_MAX / 4, "huge"), ModelFileError);
    // An empty table may start exactly at the end, but not beyond it as at 100.
    EXPECT_NO_THROW(image.Table<std::int16_t>(8, 0, "empty table at the end"));
}

TEST(ByteCursor, StopsAtTheEndOfTheData) {
    const std::uint8_t bytes[] = {1, 0, 2, 0, 0, 0};
    ByteCursor cursor(bytes, "c");
    EXPECT_EQ(cursor.Read<std::int16_t>(), 1);
    EXPECT_EQ(cursor.Read<std::int32_t>(), 2);
    EXPECT_THROW(cursor.Read<std::int8_t>(), ModelFileError);
    cursor.Seek(0);
    // Six bytes remain after the seek; two int32 values need eight.
    EXPECT_THROW(cursor.ReadArray<std::int32_t>(2), ModelFileError);
    EXPECT_THROW(cursor.ReadArray<std::int32_t>(SIZE_MAX / 2), ModelFileError);
}

}  // namespace
}  // namespace velmora
