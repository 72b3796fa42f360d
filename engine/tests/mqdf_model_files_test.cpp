/*
 * Checks that the binary forms of the compression matrix and the offline index survive a write and
 * a read, and that damaged bytes raise ModelFileError. Valid bytes come from the writers; the
 * failing inputs are cut short, patched at a known offset or written from an inconsistent index.
 * The patches rely on the layouts that the size checks pin, so a change of layout must move both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Common/EngineException.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CompressionMatrix.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/Utf8Index.h"

namespace velmora {
namespace {

CompressionMatrix Matrix(int rows) {
    CompressionMatrix m;
    m.rows = rows;
    for (int i = 0; i < rows * kOfflineFeatureCount; ++i) m.weights.push_back(0.001 * i);
    return m;
}

TEST(CompressionMatrixFile, ReadsTheRowsItNeeds) {
    const auto bytes = WriteCompressionMatrix(Matrix(3));
    // A 4-byte head, then 4240 bytes a row, which is 530 weights of 8 bytes.
    ASSERT_EQ(bytes.size(), 4u + 3 * 4240);
    const CompressionMatrix two = ReadCompressionMatrix(bytes, "m", 2);
    EXPECT_EQ(two.rows, 2);
    ASSERT_EQ(two.weights.size(), 2u * kOfflineFeatureCount);
    EXPECT_EQ(two.Row(1)[5], 0.001 * (kOfflineFeatureCount + 5));
    EXPECT_EQ(ReadCompressionMatrix(bytes, "m", 3).weights, Matrix(3).weights);
}

TEST(CompressionMatrixFile, RejectsShortAndInvalidFiles) {
    const auto bytes = WriteCompressionMatrix(Matrix(3));
    EXPECT_THROW(ReadCompressionMatrix(bytes, "m", 4), ModelFileError);  // fewer rows than needed
    EXPECT_THROW(ReadCompressionMatrix(std::span(bytes).first(bytes.size() - 8), "m", 3), ModelFileError);
    // Two bytes cannot hold the 4-byte head, so this fails even though no rows are asked for.
    EXPECT_THROW(ReadCompressionMatrix(std::span(bytes).first(2), "m", 0), ModelFileError);
    auto notANumber = bytes;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Overwrites weight 7 of row 0. Reading one row meets the NaN and throws; reading none does
    // not.
    std::memcpy(notANumber.data() + 4 + 8 * 7, &nan, 8);
    EXPECT_THROW(ReadCompressionMatrix(notANumber, "m", 1), ModelFileError);
    EXPECT_NO_THROW(ReadCompressionMatrix(notANumber, "m", 0));
}

OfflineIndex SmallIndex() {
    OfflineIndex index = OfflineIndex::Empty();
    index.codes = {0x82A0, 0x889F};
    index.characters = {0xE38182, 0xE4B880};
    // The two maps are the inverse of the class-ordered arrays: an entry must lead back to the
    // position of its code or character.
    index.classIndexMap[SjisToClassIndex(0x82A0)] = 0;
    index.classIndexMap[SjisToClassIndex(0x889F)] = 1;
    index.utf8Map[PackedUtf8ToIndex(0xE38182)] = 0;
    index.utf8Map[PackedUtf8ToIndex(0xE4B880)] = 1;
    return index;
}

TEST(OfflineIndexFile, RoundTripsWithTheDocumentedSize) {
    const auto bytes = WriteOfflineIndex(SmallIndex());
    EXPECT_EQ(bytes.size(), 21736u + 4 + 2 * 2 + 2 * 4 + 143872);
    const OfflineIndex read = ReadOfflineIndex(bytes, "index");
    EXPECT_EQ(read.codes, SmallIndex().codes);
    EXPECT_EQ(read.characters, SmallIndex().characters);
    EXPECT_EQ(read.classIndexMap, SmallIndex().classIndexMap);
    EXPECT_EQ(read.utf8Map, SmallIndex().utf8Map);
}

TEST(OfflineIndexFile, RejectsInconsistentFiles) {
    struct Case {
        const char* name;
        void (*breakIndex)(OfflineIndex&);
    };
    // With two classes, map entries may be 0, 1 or -1 for none, so 2 is the first value too large
    // and -2 the first too small.
    const Case cases[] = {
        {"class-index map beyond the classes", [](OfflineIndex& i) { i.classIndexMap[400] = 2; }},
        {"UTF-8 map beyond the classes", [](OfflineIndex& i) { i.utf8Map[65] = 7; }},
        {"map entry below -1", [](OfflineIndex& i) { i.utf8Map[66] = -2; }},
    };
    for (const Case& c : cases) {
        OfflineIndex index = SmallIndex();
        c.breakIndex(index);
        EXPECT_THROW(ReadOfflineIndex(WriteOfflineIndex(index), "index"), ModelFileError) << c.name;
    }
    const auto bytes = WriteOfflineIndex(SmallIndex());
    EXPECT_THROW(ReadOfflineIndex(std::span(bytes).first(bytes.size() - 1), "index"), ModelFileError);
    auto negative = bytes;
    const std::int32_t count = -1;
    // The class count sits right behind the 21736 bytes of the class-index map.
    std::memcpy(negative.data() + 21736, &count, 4);
    EXPECT_THROW(ReadOfflineIndex(negative, "index"), ModelFileError);
}

}  // namespace
}  // namespace velmora
