#include "LatticeManager/VelmoraCharacterRecognizer/OfflineModelFiles.h"

#include "Common/FileIO.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"

namespace velmora {

bool WriteOfflineModel(const std::string& directory, const OfflineModel& model) {
    const std::string image = ".mmf";
    return WriteFileAtomically(directory + kOfflineFineFile + image, WriteMqdfImage(model.fine)) &&
           WriteFileAtomically(directory + kOfflineCoarseFile + image, WriteMeanImage(model.coarse)) &&
           WriteFileAtomically(directory + kOfflineCoarseCFile + image, WriteMeanImage(model.coarseC)) &&
           WriteFileAtomically(directory + kOfflineCoarseDCFile + image, WriteMeanImage(model.coarseDC)) &&
           WriteFileAtomically(directory + kOfflineCompressionFile, WriteCompressionMatrix(model.first)) &&
           WriteFileAtomically(directory + kOfflineCompressionCFile, WriteCompressionMatrix(model.second)) &&
           WriteFileAtomically(directory + kOfflineIndexFile, WriteOfflineIndex(model.index));
}

}  // namespace velmora
