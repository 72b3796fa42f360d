#pragma once
// The model files of the resource directory. The engine, the tools that build the models and
// the tests all take the names from here; folders of models on disk must keep loading, so a
// name never changes.
#include <string>
#include <vector>

namespace velmora {

// A model read as an image lies in the folder as its name with this suffix; the name without
// it is the plain stream that class edits and the online model writer put beside the image.
inline constexpr const char* kModelImageSuffix = ".mmf";

// The one-character recognizer's models.
inline constexpr const char* kOnlineTemplateFileName = "ja_JP_w_onlineFine.res";
inline constexpr const char* kOnlineClassMapFileName = "ja_JP_w_onlineIndex.res";
inline constexpr const char* kOfflineFineFileName = "ja_JP_w_offlineFine.res";
inline constexpr const char* kOfflineCoarseFileName = "ja_JP_w_offlineCoarse.res";
inline constexpr const char* kOfflineCoarseCFileName = "ja_JP_w_offlineCoarseC.res";
inline constexpr const char* kOfflineCoarseDCFileName = "ja_JP_w_offlineCoarseDC.res";
inline constexpr const char* kOfflineCompressionFileName = "ja_JP_w_offlineDimCompression.res";
inline constexpr const char* kOfflineCompressionCFileName = "ja_JP_w_offlineDimCompressionC.res";
inline constexpr const char* kOfflineIndexFileName = "ja_JP_w_offlineIndex.res";
inline constexpr const char* kPrivateCharacterFileName = "ja_JP_w_privateCharacter.res";

// The line models: context dictionary, character structure and position, pair geometry, cuts.
inline constexpr const char* kContextDictionaryFileName = "ja_JP_w_context.res";
inline constexpr const char* kCharacterStructureFileName = "ja_JP_w_characterStructure.res";
inline constexpr const char* kCharacterPositionFileName = "ja_JP_w_characterPosition.res";
inline constexpr const char* kBinaryFeatureFileName = "ja_JP_w_binaryFeature.res";
inline constexpr const char* kSegmentModelFileName = "ja_JP_w_segment.res";

// Character models are built from character samples (model-builder), line models from
// synthetic lines and word lists (build-line-models).
enum class ModelGroup { Character, Line };

struct ModelFile {
    const char* name;
    bool readAsImage;  // the engine reads name + kModelImageSuffix
    ModelGroup group;
};

inline constexpr ModelFile kModelFiles[] = {
    {kOnlineTemplateFileName, true, ModelGroup::Character},
    {kOnlineClassMapFileName, false, ModelGroup::Character},
    {kOfflineFineFileName, true, ModelGroup::Character},
    {kOfflineCoarseFileName, true, ModelGroup::Character},
    {kOfflineCoarseCFileName, true, ModelGroup::Character},
    {kOfflineCoarseDCFileName, true, ModelGroup::Character},
    {kOfflineCompressionFileName, false, ModelGroup::Character},
    {kOfflineCompressionCFileName, false, ModelGroup::Character},
    {kOfflineIndexFileName, false, ModelGroup::Character},
    {kPrivateCharacterFileName, false, ModelGroup::Character},
    {kContextDictionaryFileName, true, ModelGroup::Line},
    {kCharacterStructureFileName, false, ModelGroup::Line},
    {kCharacterPositionFileName, false, ModelGroup::Line},
    {kBinaryFeatureFileName, false, ModelGroup::Line},
    {kSegmentModelFileName, true, ModelGroup::Line},
};

// path + kModelImageSuffix: where the image of the model at path lies.
std::string ModelImagePath(const std::string& path);

// The file's name as it lies in the folder (with the suffix when it is read as an image).
std::string StoredFileName(const ModelFile& file);

// The stored names of the group's files, in the order of kModelFiles.
std::vector<std::string> StoredFileNames(ModelGroup group);

}  // namespace velmora
