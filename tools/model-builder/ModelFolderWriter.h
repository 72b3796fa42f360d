#pragma once
// Writes a trained offline model into a resource folder through the engine's writers (the two
// compression matrices, the four dictionary images, the offline index) with an empty
// private-character file. Every file is written to a temporary name and renamed.
#include <string>
#include <vector>

#include "ClassList.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineModelFiles.h"

namespace velmora::modelbuilder {

// The offline index of the classes (class c = classes[c]).
OfflineIndex MakeOfflineIndex(const std::vector<CharacterClass>& classes);

// Raises std::runtime_error naming the file that could not be written.
void WriteModelFolder(const std::string& folder, OfflineModel model, const std::vector<CharacterClass>& classes);

}  // namespace velmora::modelbuilder
