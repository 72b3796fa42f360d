#pragma once
// The file names of the recognizer's models in the resource folder.
namespace velmora::modelbuilder {

inline constexpr const char* kOfflineIndexFile = "ja_JP_w_offlineIndex.res";
inline constexpr const char* kOnlineIndexFile = "ja_JP_w_onlineIndex.res";
inline constexpr const char* kPrivateCharacterFile = "ja_JP_w_privateCharacter.res";
inline constexpr const char* kPrimaryCompressionFile = "ja_JP_w_offlineDimCompression.res";
inline constexpr const char* kSecondaryCompressionFile = "ja_JP_w_offlineDimCompressionC.res";
// Read as model images: the name with ".mmf" appended.
inline constexpr const char* kFineDictionaryImage = "ja_JP_w_offlineFine.res.mmf";
inline constexpr const char* kCoarseDictionaryImage = "ja_JP_w_offlineCoarse.res.mmf";
inline constexpr const char* kCoarseCDictionaryImage = "ja_JP_w_offlineCoarseC.res.mmf";
inline constexpr const char* kCoarseDCDictionaryImage = "ja_JP_w_offlineCoarseDC.res.mmf";
inline constexpr const char* kOnlineTemplateImage = "ja_JP_w_onlineFine.res.mmf";
// The line models: context dictionary, character structure and position, binary features, cuts.
inline constexpr const char* kLineModelFiles[] = {
    "ja_JP_w_context.res.mmf",   "ja_JP_w_characterStructure.res", "ja_JP_w_characterPosition.res",
    "ja_JP_w_binaryFeature.res", "ja_JP_w_segment.res.mmf",
};

}  // namespace velmora::modelbuilder
