#pragma once
// The classifier models of the test model set: a few characters, each drawn once by hand, whose
// online templates and offline prototypes are made from that one drawing. A character written
// like its drawing therefore comes back as itself, first, from both classifiers. Class c of the
// online and of the offline model is character c of HandDrawnCharacters().
#include <cstdint>
#include <vector>

#include "VelmoraRecognizer.h"

namespace velmora::testing {

struct HandDrawnCharacter {
    std::uint16_t code;  // Shift-JIS
    const char* utf8;
    std::vector<std::vector<InkPoint>> strokes;  // in a 100 x 100 box, y downwards
};

// In class order, which is class-index order.
const std::vector<HandDrawnCharacter>& HandDrawnCharacters();

// The model files, each as the engine's writer lays it out.
std::vector<std::uint8_t> OnlineTemplateImageFile();
std::vector<std::uint8_t> OnlineClassMapFile();
std::vector<std::uint8_t> OfflineFineImageFile();
std::vector<std::uint8_t> OfflineCoarseImageFile();
std::vector<std::uint8_t> OfflineCoarseCImageFile();
std::vector<std::uint8_t> OfflineCoarseDCImageFile();
std::vector<std::uint8_t> OfflineCompressionFile();
std::vector<std::uint8_t> OfflineCompressionCFile();
std::vector<std::uint8_t> OfflineIndexFile();
// No registered private character.
std::vector<std::uint8_t> PrivateCharacterFile();

}  // namespace velmora::testing
