#include "TestModelSet.h"

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "HandDrawnClassifierModel.h"
#include "LatticeManager/CharacterModelIndex.h"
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
        {ModelImagePath(kContextDictionaryFileName), ContextDictionaryImage, false},
        {kCharacterStructureFileName, CharacterStructure, true},
        {kCharacterPositionFileName, CharacterPosition, true},
        {kBinaryFeatureFileName, BinaryFeature, true},
        {ModelImagePath(kSegmentModelFileName), SegmentModel, true},
        {ModelImagePath(kOnlineTemplateFileName), OnlineTemplateImageFile, true},
        {kOnlineClassMapFileName, OnlineClassMapFile, true},
        {ModelImagePath(kOfflineFineFileName), OfflineFineImageFile, true},
        {ModelImagePath(kOfflineCoarseFileName), OfflineCoarseImageFile, true},
        {ModelImagePath(kOfflineCoarseCFileName), OfflineCoarseCImageFile, true},
        {ModelImagePath(kOfflineCoarseDCFileName), OfflineCoarseDCImageFile, true},
        {kOfflineCompressionFileName, OfflineCompressionFile, true},
        {kOfflineCompressionCFileName, OfflineCompressionCFile, true},
        {kOfflineIndexFileName, OfflineIndexFile, true},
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
