#pragma once
// The cache key of a line-model build: the tool version, the settings and the listings (file
// names and sizes) of the KanjiVG and word-list folders. The stamp holds the key and the size and
// content hash of every model file the build wrote; a build whose key matches the stamp in the
// output folder, with every model file as it wrote it, is skipped. A file replaced since (the model
// builder writes neutral stand-ins into a folder without line models) is built again.
#include <string>

#include "ClassList.h"
#include "LineModelBuild.h"

namespace velmora::linemodels {

// Raised by every change that makes earlier models differ (synthesis, estimation, file layout).
inline constexpr const char* kLineModelsVersion = "line-models 23";
inline constexpr const char* kLineModelsStampFile = "line-models.stamp";

std::string LineModelKey(const LineModelSettings& settings, modelbuilder::ClassSet set, const std::string& kanjivgDir,
                         const std::string& ipadicDir);
bool LineModelsUpToDate(const std::string& folder, const std::string& key);
// After the model files are written: raises std::runtime_error when one of them is missing or the
// stamp cannot be written.
void WriteLineModelStamp(const std::string& folder, const std::string& key);

}  // namespace velmora::linemodels
