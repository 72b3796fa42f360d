/*
 * Turns a trained model and its class list into the files of a resource folder. WriteModelFolder
 * builds the index from the class list, puts it into its own copy of the model, hands that to the
 * engine's writer and then adds the private-character file. The position of a class in the list is
 * its number in the index, so the list must have the order the model was trained in. The first
 * failed write throws, and files already written stay in the folder.
 */
#include "ModelFolderWriter.h"

#include <filesystem>
#include <stdexcept>

#include "Common/FileIO.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"
#include "LatticeManager/VelmoraCharacterRecognizer/Utf8Index.h"
#include "Common/ModelFileNames.h"

namespace velmora::modelbuilder {

namespace {

void WriteOrThrow(const std::string& folder, const char* name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (std::filesystem::path(folder) / name).string();
    if (!WriteFileAtomically(path, bytes)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

OfflineIndex MakeOfflineIndex(const std::vector<CharacterClass>& classes) {
    OfflineIndex index = OfflineIndex::Empty();
    for (std::size_t c = 0; c < classes.size(); ++c) {
        const auto& k = classes[c];
        // A class at position 5 with classIndex 812 sets classIndexMap[812] to 5. Two classes
        // sharing a classIndex would leave only the later position in the map.
        index.classIndexMap[static_cast<std::size_t>(k.classIndex)] = static_cast<std::int16_t>(c);
        index.codes.push_back(k.sjis);
        index.characters.push_back(static_cast<std::int32_t>(k.packedUtf8));
        const int utf8 = PackedUtf8ToIndex(static_cast<std::int32_t>(k.packedUtf8));
        // A character whose index lies beyond the map gets no entry here, though its code and
        // packed character are still listed above.
        if (utf8 < kUtf8IndexCount) index.utf8Map[static_cast<std::size_t>(utf8)] = static_cast<std::int16_t>(c);
    }
    return index;
}

void WriteModelFolder(const std::string& folder, OfflineModel model, const std::vector<CharacterClass>& classes) {
    std::filesystem::create_directories(folder);
    // The trainer leaves the index unset, so it has to be filled in before the model is written.
    model.index = MakeOfflineIndex(classes);
    // Appending an empty name ends the path with a separator, so "models" becomes "models/".
    const std::string directory = (std::filesystem::path(folder) / "").string();
    if (!WriteOfflineModel(directory, model))
        throw std::runtime_error("cannot write the offline models into " + folder);
    ByteWriter empty;
    empty.Write<std::int32_t>(0);  // no registered private characters
    WriteOrThrow(folder, kPrivateCharacterFileName, empty.Bytes());
}

}  // namespace velmora::modelbuilder
