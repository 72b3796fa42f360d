/*
 * Turns kModelFiles entries into the names found on disk: ja_JP_w_segment.res, read as an image,
 * becomes ja_JP_w_segment.res.mmf, while ja_JP_w_binaryFeature.res stays as it is.
 */
#include "Common/ModelFileNames.h"

namespace velmora {

std::string ModelImagePath(const std::string& path) { return path + kModelImageSuffix; }

std::string StoredFileName(const ModelFile& file) {
    return file.readAsImage ? ModelImagePath(file.name) : std::string(file.name);
}

std::vector<std::string> StoredFileNames(ModelGroup group) {
    std::vector<std::string> names;
    for (const ModelFile& file : kModelFiles)
        if (file.group == group) names.push_back(StoredFileName(file));
    return names;
}

}  // namespace velmora
