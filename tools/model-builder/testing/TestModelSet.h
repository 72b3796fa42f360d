#pragma once
// Model sets that tests build from KanjiVG into a temporary folder of their own, so a test reads
// characters with models made by the builder of this tree instead of a set left on disk.
#include <memory>
#include <string>

#include "ModelBuild.h"
#include "TempFolder.h"

namespace velmora::modelbuilder::testing {

class TestModelSet {
public:
    // Builds with `settings` into a fresh temporary folder (outputDir is replaced by it; an empty
    // kanjivgDir means the tree's KanjiVG folder). The folder goes when the set goes.
    explicit TestModelSet(BuildSettings settings);

    // The resource folder that holds every model file, without a trailing '/'.
    const std::string& Folder() const { return folder_.Path(); }
    const BuildResult& Result() const { return result_; }
    // Wall-clock time of the build, for the tests that report it.
    double BuildSeconds() const { return buildSeconds_; }

    // Copies every file of the set into `folder` (created when missing), as a program folder's
    // Recog/ holds them beside the engine library.
    void CopyInto(const std::string& folder) const;

private:
    velmora::testing::TempFolder folder_;
    double buildSeconds_ = 0;  // before result_: the build sets it while result_ is made
    BuildResult result_;
};

// The small set (about a hundred classes: kana, digits, look-alike pairs, a few kanji) with the
// sample counts that build it in a few seconds.
BuildSettings SmallSetSettings();

// The small set, built on first use and kept for the rest of the test process.
const TestModelSet& SharedSmallModelSet();

}  // namespace velmora::modelbuilder::testing
