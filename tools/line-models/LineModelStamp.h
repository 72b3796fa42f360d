#pragma once
// The cache key of a line-model build: the tool version, the settings and the listings (file
// names and sizes) of the KanjiVG and word-list folders. A build whose key matches the stamp in
// the output folder, with every model file present, is skipped.
#include <string>

#include "ClassList.h"
#include "LineModelBuild.h"

namespace velmora::linemodels {

// Raised by every change that makes earlier models differ (synthesis, estimation, file layout).
inline constexpr const char* kLineModelsVersion = "line-models 21";
inline constexpr const char* kLineModelsStampFile = "line-models.stamp";

std::string LineModelKey(const LineModelSettings& settings, modelbuilder::ClassSet set, const std::string& kanjivgDir,
                         const std::string& ipadicDir);
bool LineModelsUpToDate(const std::string& folder, const std::string& key);
// Raises std::runtime_error when the stamp cannot be written.
void WriteLineModelStamp(const std::string& folder, const std::string& key);

}  // namespace velmora::linemodels
