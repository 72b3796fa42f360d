/*
 * Runs a model build into a temporary folder, measures it and keeps folder, time and result
 * together for tests. The constructor passes its own folder and time field to BuildInto, so both
 * must exist before the result is made. CopyInto then works from the finished folder, and
 * SharedSmallModelSet holds one such set for all its callers.
 */
#include "TestModelSet.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace velmora::modelbuilder::testing {

namespace fs = std::filesystem;

namespace {

BuildResult BuildInto(BuildSettings settings, const std::string& folder, double& seconds) {
    if (folder.empty()) throw std::runtime_error("no temporary folder for the model set");
    settings.outputDir = folder;
    if (settings.kanjivgDir.empty()) settings.kanjivgDir = VELMORA_KANJIVG_DIR;
    const auto start = std::chrono::steady_clock::now();
    BuildResult result = BuildModels(settings);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

}  // namespace

TestModelSet::TestModelSet(BuildSettings settings)
    : result_(BuildInto(std::move(settings), folder_.Path(), buildSeconds_)) {}

void TestModelSet::CopyInto(const std::string& folder) const {
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(Folder())) {
        if (!entry.is_regular_file()) continue;
        // Files already in the target under other names stay, so an older set there is overlaid,
        // not cleared.
        fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
}

BuildSettings SmallSetSettings() {
    BuildSettings settings;
    settings.classSet = ClassSet::Small;
    settings.trainingSamples = 24;
    settings.heldOutSamples = 2;
    settings.online.trainingSamples = 12;
    settings.threads = 2;
    settings.showProgress = false;
    return settings;
}

// If the build throws, the static stays unset and the next call builds again.
const TestModelSet& SharedSmallModelSet() {
    // Removed at exit, after every suite's tear-down has run.
    static const TestModelSet set(SmallSetSettings());
    return set;
}

}  // namespace velmora::modelbuilder::testing
