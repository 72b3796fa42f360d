// The private-character file: round trip, validation of every count, slots and user values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Common/EngineException.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/PrivateCharacterFile.h"

namespace velmora {
namespace {

// The samples reach the awkward shapes: an empty stroke between two filled ones, a negative
// coordinate, 70000, which does not fit in 16 bits, and an entry without strokes.
std::vector<PrivateCharacterSample> TwoSamples() {
    return {
        {{{{1, 2}, {3, -4}}, {}, {{70000, 5}}}, 0xF040, 9},
        {{}, 0xF9FC, 3},
    };
}

TEST(PrivateCharacterFile, RoundTripsEveryField) {
    const auto samples = TwoSamples();
    const std::vector<std::uint8_t> bytes = SerializePrivateCharacterFile(samples);
    // count; entry 1: header, 3 strokes (2, 0 and 1 points); entry 2: header only.
    EXPECT_EQ(bytes.size(), 4u + (10 + 4 + 16 + 4 + 4 + 8) + 10);
    const auto read = ParsePrivateCharacterFile(bytes, "private");
    // Asserted, not just expected, because the loop indexes both lists with the same i.
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].code, samples[i].code);
        EXPECT_EQ(read[i].userValue, samples[i].userValue);
        ASSERT_EQ(read[i].strokes.size(), samples[i].strokes.size());
        for (std::size_t s = 0; s < read[i].strokes.size(); ++s) {
            ASSERT_EQ(read[i].strokes[s].size(), samples[i].strokes[s].size());
            for (std::size_t p = 0; p < read[i].strokes[s].size(); ++p) {
                EXPECT_EQ(read[i].strokes[s][p].x, samples[i].strokes[s][p].x);
                EXPECT_EQ(read[i].strokes[s][p].y, samples[i].strokes[s][p].y);
            }
        }
    }
    // An empty list still yields a file that parses, unlike the input of no bytes that the next
    // test rejects.
    EXPECT_TRUE(ParsePrivateCharacterFile(SerializePrivateCharacterFile({}), "empty").empty());
}

std::vector<std::uint8_t> Int32(std::int32_t v) {
    std::vector<std::uint8_t> b(4);
    // Low byte first. The value is made unsigned before the shift, so -1 gives FF FF FF FF without
    // shifting a negative number.
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    return b;
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(PrivateCharacterFile, RejectsBrokenFiles) {
    const std::vector<std::uint8_t> code{0x40, 0xF0};
    const std::vector<std::uint8_t> good = SerializePrivateCharacterFile(TwoSamples());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Each case is sound up to the one value it breaks. The huge counts must be refused against
    // the bytes left, before anything is read or reserved: 300000000 points at 8 bytes are
    // 2400000000 bytes, more than a signed 32-bit product can hold.
    const Case cases[] = {
        {"no bytes", {}},
        {"negative entry count", Int32(-1)},
        {"entry count beyond the data", Int32(1000000)},
        {"negative stroke count", Concat({Int32(1), Int32(-2), code, Int32(1)})},
        {"stroke count beyond the data", Concat({Int32(1), Int32(500000000), code, Int32(1)})},
        {"negative point count", Concat({Int32(1), Int32(1), code, Int32(1), Int32(-1)})},
        {"point count beyond the data", Concat({Int32(1), Int32(1), code, Int32(1), Int32(300000000)})},
        {"truncated point", Concat({Int32(1), Int32(1), code, Int32(1), Int32(1), Int32(5)})},
        {"truncated entry", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"bytes left over", Concat({good, {0}})},
    };
    for (const Case& c : cases) EXPECT_THROW(ParsePrivateCharacterFile(c.bytes, "private"), ModelFileError) << c.what;
}

TEST(PrivateCharacterFile, SlotsCoverTheUserDefinedAreaOnly) {
    struct Case {
        std::uint16_t code;
        int slot;
    };
    // A lead byte spans 189 slots and the trail byte counts from 0x40, so 0xF9FC gives 9 * 189 +
    // 188 = 1889. Trail byte 0x7F is no character, yet its place stays reserved: 0xF07E is slot 62
    // and 0xF080 is slot 64.
    const Case cases[] = {
        {0xF040, 0},    {0xF07E, 0x3E}, {0xF07F, -1}, {0xF080, 0x40}, {0xF0FC, 188}, {0xF140, 189},
        {0xF9FC, 1889}, {0xF03F, -1},   {0xF0FD, -1}, {0xFA40, -1},   {0xEFFC, -1},  {0x82A0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(PrivateCharacterSlot(c.code), c.slot) << std::hex << c.code;
}

TEST(PrivateCharacterFile, UserValuesFollowTheSlots) {
    std::vector<PrivateCharacterSample> samples = TwoSamples();
    samples.push_back({{}, 0x82A0, 4});  // not a private character: no slot
    const PrivateUserValues values = UserValuesOf(samples);
    EXPECT_EQ(values[0], 9);
    EXPECT_EQ(values[1889], 3);
    // Counting the non-zero values shows that the sample without a slot left its 4 nowhere in the
    // table.
    int used = 0;
    for (std::int32_t v : values) used += v != 0;
    EXPECT_EQ(used, 2);
}

}  // namespace
}  // namespace velmora
