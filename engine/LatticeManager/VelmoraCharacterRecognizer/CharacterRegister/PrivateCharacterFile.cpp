/*
 * Converts registered private characters between memory and a binary file, and maps their codes to
 * slots. The file holds an entry count, then for each entry its stroke count, code and user value,
 * followed by the strokes, each a point count and its x, y pairs. Parser and serializer must keep
 * this same field order. UserValuesOf turns the samples into the slot table from which
 * CharacterClassFilter admits private characters by category.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/PrivateCharacterFile.h"

#include "Common/ByteCursor.h"
#include "Common/FileIO.h"

namespace velmora {
namespace {

// The smallest entry: stroke count, code and user value; the smallest stroke: its point count.
constexpr std::size_t kEntryHeaderBytes = 4 + 2 + 4;
constexpr std::size_t kStrokeHeaderBytes = 4;
constexpr std::size_t kPointBytes = 8;

std::size_t ReadCount(ByteCursor& cursor, std::size_t minimumItemBytes, const char* what) {
    const std::int32_t count = cursor.Read<std::int32_t>(what);
    if (count < 0) throw ModelFileError(cursor.Name(), std::string("negative ") + what);
    // Checked against what is left before anything is allocated for it.
    cursor.Require(static_cast<std::size_t>(count) * minimumItemBytes, what);
    return static_cast<std::size_t>(count);
}

}  // namespace

// Each lead byte takes 189 slots: 0xF040 is slot 0 and 0xF9FC is 9 * 189 + 188 = 1889, the last
// one. The trail byte 0x7F is refused but its place is not closed up, so 0xF080 is slot 64 and
// slot 63 stays unused.
int PrivateCharacterSlot(std::uint16_t code) {
    const int lead = code >> 8;
    const int trail = code & 0xFF;
    if (code < 0xF040 || code > 0xF9FC || trail == 0x7F || trail < 0x40 || trail > 0xFC) return -1;
    return (lead - 0xF0) * 189 + (trail - 0x40);
}

std::vector<PrivateCharacterSample> ParsePrivateCharacterFile(std::span<const std::uint8_t> bytes,
                                                              const std::string& name) {
    ByteCursor cursor(bytes, name);
    const std::size_t entryCount = ReadCount(cursor, kEntryHeaderBytes, "entry count");
    std::vector<PrivateCharacterSample> samples(entryCount);
    for (PrivateCharacterSample& sample : samples) {
        const std::int32_t strokeCount = cursor.Read<std::int32_t>("stroke count");
        sample.code = cursor.Read<std::uint16_t>("code");
        sample.userValue = cursor.Read<std::int32_t>("user value");
        if (strokeCount < 0) throw ModelFileError(name, "negative stroke count");
        // This count cannot go through ReadCount, because the code and user value lie between it
        // and the strokes; the check against the remaining bytes has to wait until both are read.
        cursor.Require(static_cast<std::size_t>(strokeCount) * kStrokeHeaderBytes, "strokes");
        sample.strokes.resize(static_cast<std::size_t>(strokeCount));
        for (std::vector<InkPoint>& stroke : sample.strokes) {
            const std::size_t pointCount = ReadCount(cursor, kPointBytes, "point count");
            stroke.resize(pointCount);
            for (InkPoint& point : stroke) {
                point.x = cursor.Read<std::int32_t>("point");
                point.y = cursor.Read<std::int32_t>("point");
            }
        }
    }
    // Leftover bytes mean that the counts do not describe the file, so it is refused as a whole.
    if (!cursor.AtEnd()) throw ModelFileError(name, "bytes after the last entry");
    return samples;
}

// An empty optional means that no bytes could be obtained, while malformed contents raise
// ModelFileError from the parser.
std::optional<std::vector<PrivateCharacterSample>> ReadPrivateCharacterFile(const std::string& path) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return ParsePrivateCharacterFile(*bytes, path);
}

std::vector<std::uint8_t> SerializePrivateCharacterFile(std::span<const PrivateCharacterSample> samples) {
    ByteWriter out;
    out.Write(static_cast<std::int32_t>(samples.size()));
    for (const PrivateCharacterSample& sample : samples) {
        out.Write(static_cast<std::int32_t>(sample.strokes.size()));
        out.Write(sample.code);
        out.Write(sample.userValue);
        for (const std::vector<InkPoint>& stroke : sample.strokes) {
            out.Write(static_cast<std::int32_t>(stroke.size()));
            for (const InkPoint& point : stroke) {
                out.Write(point.x);
                out.Write(point.y);
            }
        }
    }
    return out.Bytes();
}

bool WritePrivateCharacterFile(const std::string& path, std::span<const PrivateCharacterSample> samples) {
    return WriteFileAtomically(path, SerializePrivateCharacterFile(samples));
}

PrivateUserValues UserValuesOf(std::span<const PrivateCharacterSample> samples) {
    PrivateUserValues values{};
    for (const PrivateCharacterSample& sample : samples) {
        const int slot = PrivateCharacterSlot(sample.code);
        // Codes outside the private area are skipped, and when two samples share a code the later
        // one's user value wins. Slots without a sample keep 0, which marks them free.
        if (slot >= 0) values[slot] = sample.userValue;
    }
    return values;
}

}  // namespace velmora
