/*
 * Fills a model folder with neutral line models, leaving files already there untouched. Each
 * stored name of the line group is looked up in the test model set and written if absent.
 */
#include "LineModelStandIns.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "TestModelSet.h"

namespace velmora::modelbuilder {

void WriteLineModelStandIns(const std::string& folder) {
    const auto& neutral = testing::TestModelFiles();
    for (const std::string& name : StoredFileNames(ModelGroup::Line)) {
        const auto file = std::find_if(neutral.begin(), neutral.end(),
                                       [&](const testing::TestModelFile& f) { return f.fileName == name; });
        // This comes before the look at the folder, so a name without a neutral model raises even
        // where a trained file exists.
        if (file == neutral.end()) throw std::runtime_error("no neutral model for " + name);
        const std::string path = (std::filesystem::path(folder) / name).string();
        // Trained line models (from build-line-models) are never replaced by the neutral ones.
        if (FileExists(path)) continue;
        if (!WriteFileAtomically(path, file->contents())) throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace velmora::modelbuilder
