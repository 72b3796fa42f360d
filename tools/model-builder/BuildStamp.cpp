/*
 * Decides whether a model build can be skipped, by comparing a text key of its settings and inputs
 * with the one stored beside the models. BuildKey writes the settings as one readable line and
 * adds a line with two hashes, one of that line and one of the KanjiVG listing. IsUpToDate
 * compares the whole text, and WriteStamp stores it. The stamp has to be written after the model
 * files are complete, because the check looks only at whether they exist, not at what they
 * contain.
 */
#include "BuildStamp.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "Common/FileIO.h"
#include "Common/ModelFileNames.h"

namespace velmora::modelbuilder {

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    // Unsigned, so that bytes from 0x80 up are not sign-extended into the upper bits of the hash.
    // The multiplication wraps modulo 2^64, and an empty text gives the starting value.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::string KanjiVgListing(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> entries;
    std::error_code error;
    // The error code overloads do not throw for file system errors: a missing folder gives an
    // empty listing, and an error on the way ends the loop with the entries read so far.
    for (fs::directory_iterator it(fs::path(folder) / "kanji", error), end; !error && it != end; it.increment(error)) {
        std::error_code sizeError;
        const auto size = it->file_size(sizeError);
        entries.push_back(it->path().filename().string() + ":" + std::to_string(sizeError ? 0 : size));
    }
    // Directory order is unspecified, so without sorting the same folder could give different
    // hashes.
    std::sort(entries.begin(), entries.end());
    std::string listing;
    for (const auto& e : entries) listing += e + "\n";
    return listing;
}

namespace {

std::string EncodeUtf8Text(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) out += EncodeUtf8(c);
    return out;
}

}  // namespace

// The text is compared byte for byte, so changing a label, a separator or the order here makes
// existing stamps invalid. The thread count is not part of it, so changing only that does not
// retrain.
std::string BuildKey(const BuildSettings& s) {
    std::ostringstream settings;
    const auto& o = s.offline;
    // The class set goes in as its enum number, so reordering the enum would change what stored
    // keys mean.
    settings << kModelBuilderVersion << ";set=" << static_cast<int>(s.classSet) << ";train=" << s.trainingSamples << "x"
             << s.kanaSampleFactor << ";held=" << s.heldOutSamples << ";seed=" << s.seed << ";dims=" << o.fineDimension
             << "," << o.coarseDimension << "," << o.secondaryDimension << "," << o.secondaryCoarseDimension
             << ";k=" << o.eigenvectors << ";deltaCandidates=" << o.deltaCandidates << ";offlineScale=" << o.distanceScale
             << ";online=" << s.online.trainingSamples << "," << s.online.templatesPerClass << ","
             << s.online.scoreScale << ";segmented=" << s.segmentedShare << "," << s.online.segmentedShare
             << ";kana=" << s.kanaVariety.weakest << "," << s.kanaVariety.strongest << "," << s.kanaVariety.variedShare
             << "," << s.online.kanaVariedShare << "," << s.online.kanaTemplatesPerClass << ","
             << s.online.kanaVariantShare;
    // Only when taken, so that the stamps of builds without it stay valid.
    if (s.mouseShare > 0) settings << ";mouse=" << s.mouseShare;
    // Tests whether the share is set, not its size: an explicit 0 is written and gives a different
    // key from no value at all.
    if (s.kanaMouseShare) settings << ";kanaMouse=" << *s.kanaMouseShare;
    if (s.online.mouseShare) settings << ";onlineMouse=" << *s.online.mouseShare;
    // Compared with the default itself, so a new default does not show in the key and needs a new
    // kModelBuilderVersion.
    if (s.minFill != PenSettings{}.minFill) settings << ";minFill=" << s.minFill;
    if (s.flickShare > 0) settings << ";flick=" << s.flickShare;
    if (s.online.flickShare) settings << ";onlineFlick=" << *s.online.flickShare;
    if (s.flickLeavesSmallKana) settings << ";flickLeavesSmallKana";
    if (!s.onlyCharacters.empty()) settings << ";only=" << Fnv1a(EncodeUtf8Text(s.onlyCharacters));
    // The fonts by their content: a font package's update retrains.
    if (const auto fonts = FontsOfBuild(s); !fonts.empty()) {
        // The font options count only when the build has fonts to train on; without fonts they
        // leave the key as it is. The scope that takes all characters adds no text.
        settings << ";fonts=" << s.fonts.samplesPerGlyph << "," << s.fonts.onlineSamplesPerGlyph << ","
                 << Fnv1a(FontListing(fonts))
                 << (s.fonts.scope == FontScope::HiraganaAndKanji ? ",hiragana-kanji"
                     : s.fonts.scope == FontScope::Kanji          ? ",kanji"
                                                                  : "")
                 << (s.fonts.leaveLookAlikes ? ",leave-look-alikes" : "")
                 << (s.offline.projectionWithoutFonts ? ",projection-without-fonts" : "")
                 << (s.offline.leaveFontSamplesNearUntrained ? ",leave-near-untrained" : "")
                 << (s.offline.residualWithoutFonts ? ",residual-without-fonts" : "")
                 << (s.offline.gridWithoutFonts ? ",grid-without-fonts" : "");
        if (s.offline.leaveFontSamplesNearUntrained && s.offline.nearUntrainedMargin != 1.0)
            settings << ",near-untrained-margin=" << s.offline.nearUntrainedMargin;
    }
    char key[80];
    // Each hash is padded to 16 hex digits, so the line is 33 characters long and fits the buffer
    // with room to spare.
    std::snprintf(key, sizeof key, "%016llx-%016llx", static_cast<unsigned long long>(Fnv1a(settings.str())),
                  static_cast<unsigned long long>(Fnv1a(KanjiVgListing(s.kanjivgDir))));
    return settings.str() + "\n" + key + "\n";
}

bool IsUpToDate(const std::string& outputDir, const std::string& key) {
    namespace fs = std::filesystem;
    const auto stamp = ReadWholeFile((fs::path(outputDir) / kStampFile).string());
    // Without a readable stamp, or with any difference in the text, the build has to run.
    if (!stamp || std::string(stamp->begin(), stamp->end()) != key) return false;
    return std::ranges::all_of(kModelFiles, [&](const ModelFile& file) {
        return FileExists((fs::path(outputDir) / StoredFileName(file)).string());
    });
}

void WriteStamp(const std::string& outputDir, const std::string& key) {
    const std::string path = (std::filesystem::path(outputDir) / kStampFile).string();
    // Written atomically, so an interrupted write does not leave half a key under the stamp's
    // name.
    if (!WriteFileAtomically(path, std::vector<std::uint8_t>(key.begin(), key.end()))) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace velmora::modelbuilder
