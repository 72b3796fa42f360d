#include "TestModelSet.h"

#include "Common/FileIO.h"
#include "HandDrawnClassifierModel.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterRegister/PrivateCharacterFile.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFOfflineRecognizer.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineClassMap.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlineTemplateFile.h"
#include "LatticeManager/CharacterModelIndex.h"
#include "LatticeManager/CharacterSegmenterAdapter.h"
#include "LatticeManager/CharacterStructureModelFiles.h"
#include "LatticeManager/Segmentation/GapClassifierModel.h"
#include "Recognizer/BinaryFeatureModelFile.h"
#include "Recognizer/ContextDictionaryImage.h"

namespace velmora::testing {
namespace {

// An empty trigram tree: every character scores as unknown.
std::vector<std::uint8_t> ContextDictionaryImage() { return EncodeContextDictionaryImage({}); }

// No gap profile, no size model: every structure score is neutral.
std::vector<std::uint8_t> CharacterStructure() {
    CharacterStructureTables tables;
    tables.gapProfiles.resize(kStructureIndexCount);
    tables.sizeModels.resize(kStructureIndexCount);
    return EncodeCharacterStructureFile(tables);
}

// No character has a position class, and there is no Gaussian.
std::vector<std::uint8_t> CharacterPosition() {
    CharacterPositionTables tables;
    tables.positionClasses.assign(kModelIndexCount, -1);
    return EncodeCharacterPositionFile(tables);
}

// No character has a pair class; kanji fall into group 3, whose pairs share one unit Gaussian.
std::vector<std::uint8_t> BinaryFeature() {
    BinaryFeatureTables tables;
    tables.classes.assign(kModelIndexCount, -1);
    tables.groupCount = 4;
    tables.pairTable.assign(16, 0);
    tables.gaussians.resize(1);
    return EncodeBinaryFeatureFile(tables);
}

// No support vector: every proposed cut stays a candidate with the same probability.
std::vector<std::uint8_t> SegmentModel() {
    segmentation::GapClassifierModel model;
    model.mean.assign(segmentation::kGapFeatureCount, 0.0);
    model.scale.assign(segmentation::kGapFeatureCount, 1.0);
    const float reserved[segmentation::kGapFeatureCount] = {};
    segmentation::AddSupportVector(model, reserved, 0.0);
    return segmentation::SerializeGapClassifierModel(model);
}

}  // namespace

const std::vector<TestModelFile>& TestModelFiles() {
    static const std::vector<TestModelFile> files = {
        {"ja_JP_w_context.res.mmf", ContextDictionaryImage, false},
        {kCharacterStructureFileName, CharacterStructure, true},
        {kCharacterPositionFileName, CharacterPosition, true},
        {kBinaryFeatureFileName, BinaryFeature, true},
        {std::string(kSegmentModelFileName) + ".mmf", SegmentModel, true},
        {std::string(kOnlineTemplateFileName) + kModelImageSuffix, OnlineTemplateImageFile, true},
        {kOnlineClassMapFileName, OnlineClassMapFile, true},
        {std::string(kOfflineFineFile) + kModelImageSuffix, OfflineFineImageFile, true},
        {std::string(kOfflineCoarseFile) + kModelImageSuffix, OfflineCoarseImageFile, true},
        {std::string(kOfflineCoarseCFile) + kModelImageSuffix, OfflineCoarseCImageFile, true},
        {std::string(kOfflineCoarseDCFile) + kModelImageSuffix, OfflineCoarseDCImageFile, true},
        {kOfflineCompressionFile, OfflineCompressionFile, true},
        {kOfflineCompressionCFile, OfflineCompressionCFile, true},
        {kOfflineIndexFile, OfflineIndexFile, true},
        {kPrivateCharacterFileName, PrivateCharacterFile, true},
    };
    return files;
}

bool WriteTestModelSet(const std::string& directory) {
    const std::string folder = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    for (const TestModelFile& file : TestModelFiles())
        if (!WriteFileAtomically(folder + file.fileName, file.contents())) return false;
    return true;
}

}  // namespace velmora::testing
