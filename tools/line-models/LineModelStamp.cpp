/*
 * Decides whether a finished build can be reused by comparing text that describes its inputs and
 * outputs. LineModelKey turns settings and source listings into the key, LineModelsUpToDate
 * compares that key plus fresh file digests with the stored stamp, and WriteLineModelStamp stores
 * the same text after a build. Writing and checking share ModelFileDigests, so a change to its
 * format makes older stamps stop matching and leads to a rebuild.
 */
#include "LineModelStamp.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "BuildStamp.h"
#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"
#include "IpadicWords.h"
#include "LatticeManager/CharacterStructureModelFiles.h"
#include "Recognizer/BinaryFeatureModelFile.h"

namespace velmora::linemodels {

using modelbuilder::Fnv1a;
using modelbuilder::KanjiVgListing;

std::string LineModelKey(const LineModelSettings& s, modelbuilder::ClassSet set, const std::string& kanjivgDir,
                         const std::string& ipadicDir) {
    std::ostringstream settings;
    const auto& l = s.layout;
    // A setting that is not streamed here can change without causing a rebuild, so a new one that
    // affects the models belongs in this list. The separators keep neighbouring values apart: 1
    // and 12 would otherwise read like 11 and 2.
    settings << kLineModelsVersion << ";set=" << static_cast<int>(set) << ";seed=" << s.seed
             << ";lines=" << s.linesPerCharacter << ";boxed=" << s.boxedPerCharacter << ";glyphs=" << s.glyphsPerLine
             << ";gap=" << s.gapTrainingLines << "," << s.gapHeldOutLines << "," << s.gap.cost << ","
             << s.gap.gammaPerFeature << "," << s.gap.maxTrainingSamples << ";layout=" << l.minCell << "," << l.maxCell
             << "," << l.sizeJitter << "," << l.baselineJitter << "," << l.minGap << "," << l.maxGap << ","
             << l.touchingChance << "," << l.maxStrength << "," << l.penSpacing;
    char key[80];
    std::snprintf(key, sizeof key, "%016llx-%016llx-%016llx", static_cast<unsigned long long>(Fnv1a(settings.str())),
                  static_cast<unsigned long long>(Fnv1a(KanjiVgListing(kanjivgDir))),
                  static_cast<unsigned long long>(Fnv1a(IpadicListing(ipadicDir))));
    return settings.str() + "\n" + key + "\n";
}

namespace {

// One line per model file of the folder: its name, size and content hash. Nothing when a file is
// missing or cannot be read.
std::optional<std::string> ModelFileDigests(const std::string& folder) {
    std::string digests;
    for (const std::string& name : StoredFileNames(ModelGroup::Line)) {
        const auto bytes = ReadWholeFile((std::filesystem::path(folder) / name).string());
        if (!bytes) return std::nullopt;
        // Exactly large enough: a space, up to 20 digits of a 64-bit size, a space, 16 hash digits
        // and the newline make 39 characters, plus the terminating zero.
        char line[40];
        std::snprintf(line, sizeof line, " %zu %016llx\n", bytes->size(),
                      static_cast<unsigned long long>(Fnv1a(std::string(bytes->begin(), bytes->end()))));
        digests += name + line;
    }
    return digests;
}

}  // namespace

bool LineModelsUpToDate(const std::string& folder, const std::string& key) {
    const auto stamp = ReadWholeFile((std::filesystem::path(folder) / kLineModelsStampFile).string());
    if (!stamp) return false;
    const auto digests = ModelFileDigests(folder);
    // Compared as whole text without parsing, so a missing model file or one differing byte means
    // not up to date.
    return digests && std::string(stamp->begin(), stamp->end()) == key + *digests;
}

void WriteLineModelStamp(const std::string& folder, const std::string& key) {
    const auto path = (std::filesystem::path(folder) / kLineModelsStampFile).string();
    // Hashed from the files on disk, so this must run after the last model file is written.
    const auto digests = ModelFileDigests(folder);
    if (!digests) throw std::runtime_error(folder + ": a line model file is missing, so no stamp is written");
    const std::string text = key + *digests;
    if (!WriteFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end())))
        throw std::runtime_error(path + ": cannot be written");
}

}  // namespace velmora::linemodels
