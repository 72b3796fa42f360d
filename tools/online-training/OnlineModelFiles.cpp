/*
 * Stores a trained model as two files in one directory, the template image first and then the
 * class map, and stops with an exception at the first that fails.
 */
#include "OnlineModelFiles.h"

#include <filesystem>
#include <stdexcept>

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"

namespace velmora::onlinetraining {

void WriteOnlineModel(const TrainedOnlineModel& model, const std::string& directory) {
    const std::filesystem::path folder(directory);
    const std::string image = (folder / (ModelImagePath(kOnlineTemplateFileName))).string();
    if (!WriteFileAtomically(image, BuildOnlineTemplateImage(model.classes, model.parameters)))
        throw std::runtime_error(image + " cannot be written");
    const std::string index = (folder / kOnlineClassMapFileName).string();
    // The map's values are positions in the image's class list, so both files must come from the
    // same model.
    if (!WriteOnlineClassMap(index, model.classMap)) throw std::runtime_error(index + " cannot be written");
}

}  // namespace velmora::onlinetraining
