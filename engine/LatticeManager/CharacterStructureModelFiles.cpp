/*
 * Converts the structure and position tables between their packed byte form and memory. Reading
 * loads the whole file, then walks it front to back with a cursor; writing builds the full byte
 * vector first and hands it to an atomic file write. The decoders and encoders mirror each other
 * field by field, so a change to the order or width on one side needs the same change on the
 * other.
 */
#include "LatticeManager/CharacterStructureModelFiles.h"

#include <string>

#include "Common/ByteCursor.h"
#include "Common/EngineException.h"
#include "Common/FileIO.h"
#include "LatticeManager/CharacterModelIndex.h"

namespace velmora {
namespace {

std::vector<std::uint8_t> ReadOrFail(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) throw ModelFileError(path, "cannot be opened");
    return std::move(*bytes);
}

// The stream holds no offsets: an absent record takes one byte, a present GapProfile 1 + 66 = 67.
// Where a record starts therefore depends on every presence byte before it, and the records can
// only be read in order.
template <typename Entry>
std::vector<std::optional<Entry>> ReadOptionalRecords(ByteCursor& cursor, const char* what) {
    std::vector<std::optional<Entry>> records(kStructureIndexCount);
    for (auto& record : records) {
        if (cursor.Read<std::uint8_t>(what) == 0) continue;
        record = cursor.Read<Entry>(what);
    }
    return records;
}

template <typename Entry>
void WriteOptionalRecords(ByteWriter& out, const std::vector<std::optional<Entry>>& records, const char* what) {
    // The file stores no record count, so a table of another length would shift everything after
    // it for the reader.
    if (records.size() != static_cast<std::size_t>(kStructureIndexCount))
        throw ModelFileError("character structure",
                             std::string(what) + " must have " + std::to_string(kStructureIndexCount) + " records");
    for (const auto& record : records) {
        out.Write<std::uint8_t>(record ? 1 : 0);
        if (record) out.Write(*record);
    }
}

}  // namespace

CharacterStructureTables DecodeCharacterStructureFile(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    ByteCursor cursor(bytes, name);
    CharacterStructureTables tables;
    // Gap profiles must be read first; the size models start wherever they end.
    tables.gapProfiles = ReadOptionalRecords<GapProfile>(cursor, "gap-profile records");
    tables.sizeModels = ReadOptionalRecords<SizeModel>(cursor, "size-model records");
    return tables;
}

CharacterStructureTables ReadCharacterStructureFile(const std::string& path) {
    return DecodeCharacterStructureFile(ReadOrFail(path), path);
}

CharacterPositionTables DecodeCharacterPositionFile(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    ByteCursor cursor(bytes, name);
    CharacterPositionTables tables;
    tables.positionClasses = cursor.ReadArray<std::int16_t>(kModelIndexCount, "position classes");
    const auto count = cursor.Read<std::int32_t>("class count");
    // Rejected before the cast below, which would turn -1 into a huge size.
    if (count < 0) cursor.Fail("negative class count");
    // Checked before the resize, so the count is compared with the bytes present before memory is
    // reserved for it.
    cursor.Require(static_cast<std::size_t>(count) * kPlaneGaussianRecordSize, "position Gaussians");
    tables.gaussians.resize(static_cast<std::size_t>(count));
    for (PlaneGaussian& g : tables.gaussians) g = ReadPlaneGaussian(cursor);
    // With a count of 3, classes 0 to 2 pass and 3 fails; -1 passes because it lies below every
    // count.
    for (std::int16_t positionClass : tables.positionClasses) {
        if (positionClass >= count) cursor.Fail("a position class names no Gaussian");
    }
    return tables;
}

CharacterPositionTables ReadCharacterPositionFile(const std::string& path) {
    return DecodeCharacterPositionFile(ReadOrFail(path), path);
}

std::vector<std::uint8_t> EncodeCharacterStructureFile(const CharacterStructureTables& tables) {
    ByteWriter out;
    WriteOptionalRecords(out, tables.gapProfiles, "gap profiles");
    WriteOptionalRecords(out, tables.sizeModels, "size models");
    return out.Bytes();
}

std::vector<std::uint8_t> EncodeCharacterPositionFile(const CharacterPositionTables& tables) {
    if (tables.positionClasses.size() != static_cast<std::size_t>(kModelIndexCount))
        throw ModelFileError("character position", "needs " + std::to_string(kModelIndexCount) + " position classes");
    ByteWriter out;
    out.WriteArray(std::span(tables.positionClasses));
    out.Write(static_cast<std::int32_t>(tables.gaussians.size()));
    for (const PlaneGaussian& g : tables.gaussians) WritePlaneGaussian(out, g);
    return out.Bytes();
}

bool WriteCharacterStructureFile(const std::string& path, const CharacterStructureTables& tables) {
    // Encoding runs first, so a table of the wrong length throws before the write to the path
    // begins.
    return WriteFileAtomically(path, EncodeCharacterStructureFile(tables));
}

bool WriteCharacterPositionFile(const std::string& path, const CharacterPositionTables& tables) {
    return WriteFileAtomically(path, EncodeCharacterPositionFile(tables));
}

}  // namespace velmora
