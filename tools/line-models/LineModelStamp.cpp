#include "LineModelStamp.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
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

bool LineModelsUpToDate(const std::string& folder, const std::string& key) {
    namespace fs = std::filesystem;
    const auto stamp = ReadWholeFile((fs::path(folder) / kLineModelsStampFile).string());
    if (!stamp || std::string(stamp->begin(), stamp->end()) != key) return false;
    for (const std::string& name : StoredFileNames(ModelGroup::Line)) {
        std::error_code error;
        if (!fs::is_regular_file(fs::path(folder) / name, error)) return false;
    }
    return true;
}

void WriteLineModelStamp(const std::string& folder, const std::string& key) {
    const auto path = (std::filesystem::path(folder) / kLineModelsStampFile).string();
    const std::vector<std::uint8_t> bytes(key.begin(), key.end());
    if (!WriteFileAtomically(path, bytes)) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace velmora::linemodels
