/*
 * Serialises the seven parts of an offline model and writes each to its own file, the dictionaries
 * under their image paths and the rest under plain names.
 */
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineModelFiles.h"

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"

namespace velmora {

bool WriteOfflineModel(const std::string& directory, const OfflineModel& model) {
    // The chain stops at the first failure: files before it are already replaced, later ones are
    // untouched. Each file is atomic, the set is not.
    return WriteFileAtomically(ModelImagePath(directory + kOfflineFineFileName), WriteMqdfImage(model.fine)) &&
           WriteFileAtomically(ModelImagePath(directory + kOfflineCoarseFileName), WriteMeanImage(model.coarse)) &&
           WriteFileAtomically(ModelImagePath(directory + kOfflineCoarseCFileName), WriteMeanImage(model.coarseC)) &&
           WriteFileAtomically(ModelImagePath(directory + kOfflineCoarseDCFileName), WriteMeanImage(model.coarseDC)) &&
           WriteFileAtomically(directory + kOfflineCompressionFileName, WriteCompressionMatrix(model.first)) &&
           WriteFileAtomically(directory + kOfflineCompressionCFileName, WriteCompressionMatrix(model.second)) &&
           WriteFileAtomically(directory + kOfflineIndexFileName, WriteOfflineIndex(model.index));
}

}  // namespace velmora
