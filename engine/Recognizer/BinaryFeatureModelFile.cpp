/*
 * Converts the pair-class, group and Gaussian tables to and from their byte image, with thin
 * wrappers for reading and writing the file. Decoding and encoding walk the fields in the same
 * order without tags, so a change to one needs the same change in the other.
 */
#include "Recognizer/BinaryFeatureModelFile.h"

#include "Common/ByteCursor.h"
#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "LatticeManager/CharacterModelIndex.h"

namespace velmora {
namespace {

// The sign is tested before the cast, which would turn -1 into an enormous size.
std::size_t ReadCount(ByteCursor& cursor, const char* what) {
    const auto count = cursor.Read<std::int32_t>(what);
    if (count < 0) cursor.Fail(std::string("negative ") + what);
    return static_cast<std::size_t>(count);
}

}  // namespace

BinaryFeatureTables DecodeBinaryFeatureFile(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    ByteCursor cursor(bytes, name);
    BinaryFeatureTables t;
    t.classes = cursor.ReadArray<std::int16_t>(kModelIndexCount, "class table");
    t.groups = cursor.ReadArray<std::int8_t>(ReadCount(cursor, "class count"), "group table");
    const std::size_t m = ReadCount(cursor, "group count");
    // Dividing tests m * m against the bytes left without forming the product: with 9,999 left, m
    // = 100 fails, since 9,999 / 100 = 99. Zero is let through first to avoid dividing by it.
    if (m != 0 && m > cursor.Remaining() / m) cursor.Fail("pair table runs past the end");
    t.groupCount = static_cast<std::int32_t>(m);
    t.pairTable = cursor.ReadArray<std::int8_t>(m * m, "pair table");
    const std::size_t k = ReadCount(cursor, "Gaussian count");
    // Checked before the resize, so a corrupt count fails here instead of allocating memory for
    // records the file does not have.
    cursor.Require(k * kPlaneGaussianRecordSize, "Gaussian records");
    t.gaussians.resize(k);
    for (PlaneGaussian& g : t.gaussians) g = ReadPlaneGaussian(cursor);
    // BinaryFeatureModel::Score indexes groups by class without a check of its own and relies on
    // this one. Negative classes pass, as they mean no class.
    for (std::int16_t c : t.classes)
        if (c >= static_cast<std::int32_t>(t.groups.size())) cursor.Fail("a class names no group");
    for (std::int8_t g : t.groups)
        if (g < 0 || g >= t.groupCount) cursor.Fail("a group lies outside the pair table");
    return t;
}

BinaryFeatureTables ReadBinaryFeatureFile(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) throw ModelFileError(path, "cannot be opened");
    return DecodeBinaryFeatureFile(*bytes, path);
}

std::vector<std::uint8_t> EncodeBinaryFeatureFile(const BinaryFeatureTables& t) {
    // Neither length is stored as such: a reader expects kModelIndexCount classes and derives the
    // pair table's size from groupCount, so a wrong size would shift everything after it.
    if (t.classes.size() != static_cast<std::size_t>(kModelIndexCount) ||
        t.pairTable.size() != static_cast<std::size_t>(t.groupCount) * static_cast<std::size_t>(t.groupCount))
        throw ModelFileError("binary feature", "tables have the wrong size");
    ByteWriter out;
    out.WriteArray(std::span(t.classes));
    out.Write(static_cast<std::int32_t>(t.groups.size()));
    out.WriteArray(std::span(t.groups));
    out.Write(t.groupCount);
    out.WriteArray(std::span(t.pairTable));
    out.Write(static_cast<std::int32_t>(t.gaussians.size()));
    for (const PlaneGaussian& g : t.gaussians) WritePlaneGaussian(out, g);
    return out.Bytes();
}

bool WriteBinaryFeatureFile(const std::string& path, const BinaryFeatureTables& tables) {
    return WriteFileAtomically(path, EncodeBinaryFeatureFile(tables));
}

}  // namespace velmora
