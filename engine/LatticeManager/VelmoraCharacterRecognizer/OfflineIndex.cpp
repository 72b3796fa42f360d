/*
 * Reads and writes the offline index as a plain run of arrays, of which only the two per-class
 * ones vary in length. Nothing in the data marks where a table begins, so the reader and the
 * writer must keep the same order of fields.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineIndex.h"

#include "Common/ByteCursor.h"
#include "Common/FileIO.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/Utf8Index.h"

namespace velmora {

namespace {
constexpr std::int32_t kMaxClasses = 32767;  // classes are int16 in every table

void CheckMap(const std::vector<std::int16_t>& map, std::int32_t classes, ByteCursor& in, const char* what) {
    for (std::int16_t cls : map)
        if (cls < -1 || cls >= classes) in.Fail(std::string(what) + " names a class out of range");
}
}  // namespace

OfflineIndex OfflineIndex::Empty() {
    OfflineIndex index;
    index.classIndexMap.assign(kClassIndexCount, -1);
    index.utf8Map.assign(kUtf8IndexCount, -1);
    return index;
}

OfflineIndex ReadOfflineIndex(std::span<const std::uint8_t> file, const std::string& name) {
    ByteCursor in(file, name);
    OfflineIndex index;
    index.classIndexMap = in.ReadArray<std::int16_t>(kClassIndexCount, "class-index map");
    const std::int32_t classes = in.Read<std::int32_t>("class count");
    // Checked before the count sizes the next two reads, because a negative value would turn into
    // a huge size_t.
    if (classes < 0 || classes > kMaxClasses) in.Fail("class count out of range");
    index.codes = in.ReadArray<std::uint16_t>(static_cast<std::size_t>(classes), "class codes");
    index.characters = in.ReadArray<std::int32_t>(static_cast<std::size_t>(classes), "class characters");
    index.utf8Map = in.ReadArray<std::int16_t>(kUtf8IndexCount, "UTF-8 map");
    // With n classes an entry may be -1 to n - 1, so with 0 classes only -1 passes.
    CheckMap(index.classIndexMap, classes, in, "class-index map");
    CheckMap(index.utf8Map, classes, in, "UTF-8 map");
    return index;
}

std::vector<std::uint8_t> WriteOfflineIndex(const OfflineIndex& index) {
    ByteWriter out;
    out.WriteArray<std::int16_t>(index.classIndexMap);
    // The count comes from codes; characters must be equally long, or a reader would start the
    // UTF-8 map at the wrong offset.
    out.Write<std::int32_t>(index.ClassCount());
    out.WriteArray<std::uint16_t>(index.codes);
    out.WriteArray<std::int32_t>(index.characters);
    out.WriteArray<std::int16_t>(index.utf8Map);
    return out.Bytes();
}

}  // namespace velmora
