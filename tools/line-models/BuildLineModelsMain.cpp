// build-line-models: the context dictionary, structure, position, pair and gap-classifier models
// into one folder (by default the program folder's Recog), skipped when its stamp is current.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "ClassList.h"
#include "IpadicWords.h"
#include "LineModelBuild.h"
#include "LineModelStamp.h"

namespace {

using namespace velmora;

// The defaults describe a full standard build, so the program runs without arguments. The gap and
// line counts are passed on only when positive.
struct Options {
    std::string kanjivg = VELMORA_KANJIVG_DIR;
    std::string ipadic = linemodels::kIpadicDirectory;
    std::string out = std::string(VELMORA_DIST_DIR) + "/Recog";
    modelbuilder::ClassSet set = modelbuilder::ClassSet::Standard;
    bool force = false;
    int gapLines = 0;  // 0: the settings' defaults
    int linesPerCharacter = 0;
};

// Returns the exit code for a wrong command line, 2, which keeps it apart from the 1 of a failed
// build.
int Usage() {
    std::fprintf(stderr,
                 "usage: build-line-models [--set small|standard|extended] [--kanjivg DIR] [--ipadic DIR] [--out DIR]\n"
                 "                         [--gap-lines N] [--lines-per-character N] [--force]\n");
    return 2;
}

// Stops at the first argument it can't use and returns false. Options read before it stay set, but
// main then only prints the usage. When an option is repeated, the last value wins.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the argument after the option and moves `i` past it, so the loop doesn't read the
        // value as an option. It fails when the option is the last argument.
        const auto value = [&](std::string& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        if (arg == "--force") {
            o.force = true;
        } else if (arg == "--kanjivg") {
            if (!value(o.kanjivg)) return false;
        } else if (arg == "--ipadic") {
            if (!value(o.ipadic)) return false;
        } else if (arg == "--out") {
            if (!value(o.out)) return false;
        } else if (arg == "--gap-lines" || arg == "--lines-per-character") {
            std::string number;
            if (!value(number)) return false;
            // atoi gives 0 for text that doesn't begin with a number, so the test below refuses
            // such text along with zero and negative counts. That keeps 0 free to mean "not
            // given".
            const int n = std::atoi(number.c_str());
            if (n < 1) return false;
            (arg == "--gap-lines" ? o.gapLines : o.linesPerCharacter) = n;
        } else if (arg == "--set") {
            std::string set;
            if (!value(set)) return false;
            const auto named = modelbuilder::ClassSetNamed(set);
            if (!named) return false;
            o.set = *named;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return Usage();
    try {
        linemodels::LineModelSettings settings;
        if (options.gapLines > 0) {
            settings.gapTrainingLines = options.gapLines;
            // A fifth as many lines are held out as are trained on: 400 gives 80. For 1 to 4 the
            // division gives 0, so at least one line is kept to measure accuracy on.
            settings.gapHeldOutLines = std::max(1, options.gapLines / 5);
        }
        if (options.linesPerCharacter > 0) settings.linesPerCharacter = options.linesPerCharacter;
        std::filesystem::create_directories(options.out);
        // Computed after the overrides, so that the key describes the settings this run really
        // uses, together with the class set and both source folders.
        const auto key = linemodels::LineModelKey(settings, options.set, options.kanjivg, options.ipadic);
        // A current stamp ends the run before any source is read. With --force the stamp isn't
        // looked at.
        if (!options.force && linemodels::LineModelsUpToDate(options.out, key)) {
            std::printf("line models in %s are up to date\n", options.out.c_str());
            return 0;
        }
        // The words serve twice: for the context dictionary here and for the gap classifier
        // further down.
        const auto words = linemodels::ReadIpadicWords(options.ipadic, {});
        const auto context = linemodels::BuildContextDictionary(words);
        std::printf("context dictionary: %zu words, %zu characters, %zu pairs, %zu triples\n", words.size(),
                    context.level1Codes.size(), context.level2Codes.size(), context.level3Codes.size());
        // Both the geometry models and the gap classifier are built from this one set of glyphs.
        const auto glyphs = linemodels::LoadGlyphs(options.kanjivg, options.set);
        std::printf("glyphs: %zu\n", glyphs.size());
        const auto geometry = linemodels::BuildGeometryModels(glyphs, settings);
        std::printf("position classes: %zu, pair gaussians: %zu\n", geometry.position.gaussians.size(),
                    geometry.pairs.gaussians.size());
        const auto gap = linemodels::BuildGapClassifier(glyphs, settings, words);
        // `rows` has one entry more than the number of support vectors, hence the minus one.
        std::printf(
            "gap classifier: %zu support vectors, %zu training cuts (accuracy %.4f), %zu held-out cuts (accuracy "
            "%.4f)\n",
            gap.model.rows.size() - 1, gap.trainingSamples, gap.trainingAccuracy, gap.heldOutSamples,
            gap.heldOutAccuracy);
        linemodels::WriteLineModels(options.out, context, geometry, gap.model);
        // Written last: if building or writing the models throws, this run leaves no stamp for its
        // key behind.
        linemodels::WriteLineModelStamp(options.out, key);
        std::printf("line models written to %s\n", options.out.c_str());
        return 0;
    } catch (const std::exception& e) {
        // Exceptions from reading, building or writing all end up here, and the exit code 1 tells
        // the calling build that the step failed.
        std::fprintf(stderr, "build-line-models: %s\n", e.what());
        return 1;
    }
}
