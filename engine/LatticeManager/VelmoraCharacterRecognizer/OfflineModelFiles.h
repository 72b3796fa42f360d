#pragma once
// The complete set of offline model files in the form the recognizer reads them at start: the
// fine dictionary and the three coarse dictionaries as ".mmf" images, the two compression
// matrices and the index file. Used by the model builders and by tests that need a model.
#include <string>

#include "LatticeManager/VelmoraCharacterRecognizer/CompressionMatrix.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFTables.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OfflineIndex.h"

namespace velmora {

struct OfflineModel {
    MqdfTables fine;                       // MQDF layout
    MqdfTables coarse, coarseC, coarseDC;  // mean layout
    CompressionMatrix first;               // rows: the fine dimension (at least)
    CompressionMatrix second;              // rows: the CoarseDC dimension (at least)
    OfflineIndex index;
};

// Writes every file into directory (ending in '/'); false when one cannot be written. Raises
// std::invalid_argument for tables an image cannot hold.
bool WriteOfflineModel(const std::string& directory, const OfflineModel& model);

}  // namespace velmora
