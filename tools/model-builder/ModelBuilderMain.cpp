// velmora-model-builder: makes the recognizer's model files from KanjiVG.
//
//   velmora-model-builder [--classes small|standard|extended] [--kanjivg DIR] [--out DIR]
//                         [--samples N] [--kana-factor N] [--online-samples N] [--templates N]
//                         [--threads N] [--seed N] [--evaluate N] [--only TEXT] [--segmented-share X]
//                         [--online-segmented-share X] [--force] [--quiet]
//
// A build whose inputs and settings match the stamp in the output folder is skipped.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "BuildStamp.h"
#include "ClassList.h"
#include "ModelBuild.h"
#include "ModelEvaluation.h"
#include "platform/core/TextEncoding.h"

using namespace velmora::modelbuilder;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: velmora-model-builder [--classes small|standard|extended] [--kanjivg DIR] [--out DIR]\n"
                 "                             [--samples N] [--kana-factor N] [--online-samples N] [--templates N]\n"
                 "                             [--threads N] [--seed N] [--evaluate N] [--only TEXT] [--segmented-share X]\n"
                 "                             [--online-segmented-share X] [--force] [--quiet]\n"
                 "  --kana-factor N  kana classes take N times the samples (default 3)\n"
                 "  --only TEXT      keeps only the characters of the UTF-8 text out of the class set\n"
                 "  --segmented-share X         share (0 to 1) of the offline samples resampled as segmentation\n"
                 "                              resamples ink (default 0.5)\n"
                 "  --online-segmented-share X  the same for the online samples (default 0)\n");
    return 2;
}

bool IsShare(double value) { return value >= 0 && value <= 1; }

}  // namespace

int main(int argc, char** argv) {
    BuildSettings settings;
    settings.kanjivgDir = VELMORA_KANJIVG_DIR;
    settings.outputDir = std::string(VELMORA_DIST_DIR) + "/Recog";
    bool force = false;
    bool onlineSamplesGiven = false;
    int evaluatePerClass = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument("missing value after " + arg);
            return argv[++i];
        };
        try {
            if (arg == "--classes") {
                const auto set = ClassSetNamed(value());
                if (!set) return Usage();
                settings.classSet = *set;
            } else if (arg == "--kanjivg") {
                settings.kanjivgDir = value();
            } else if (arg == "--out") {
                settings.outputDir = value();
            } else if (arg == "--samples") {
                settings.trainingSamples = std::stoi(value());
            } else if (arg == "--kana-factor") {
                settings.kanaSampleFactor = std::stoi(value());
            } else if (arg == "--online-samples") {
                settings.online.trainingSamples = std::stoi(value());
                onlineSamplesGiven = true;
            } else if (arg == "--templates") {
                settings.online.templatesPerClass = std::stoi(value());
            } else if (arg == "--threads") {
                settings.threads = std::stoi(value());
            } else if (arg == "--seed") {
                settings.seed = std::stoull(value());
            } else if (arg == "--evaluate") {
                evaluatePerClass = std::stoi(value());
            } else if (arg == "--only") {
                settings.onlyCharacters = velmora::platform::DecodeUtf8(value());
                if (settings.onlyCharacters.empty()) return Usage();
            } else if (arg == "--segmented-share") {
                settings.segmentedShare = std::stod(value());
            } else if (arg == "--online-segmented-share") {
                settings.online.segmentedShare = std::stod(value());
            } else if (arg == "--force") {
                force = true;
            } else if (arg == "--quiet") {
                settings.showProgress = false;
            } else {
                return Usage();
            }
        } catch (const std::exception&) {
            return Usage();
        }
    }
    // Without --online-samples the online model takes as many of the samples as there are.
    if (!onlineSamplesGiven)
        settings.online.trainingSamples = std::min(settings.online.trainingSamples, settings.trainingSamples);
    if (settings.trainingSamples < 2 || settings.kanaSampleFactor < 1 || settings.threads < 1 ||
        settings.online.trainingSamples < 0 || settings.online.trainingSamples > settings.trainingSamples ||
        settings.online.templatesPerClass < 1 || !IsShare(settings.segmentedShare) ||
        !IsShare(settings.online.segmentedShare))
        return Usage();

    try {
        const std::string key = BuildKey(settings);
        if (!force && IsUpToDate(settings.outputDir, key)) {
            std::fprintf(stderr, "models in %s are up to date\n", settings.outputDir.c_str());
            return 0;
        }
        const BuildResult result = BuildModels(settings);
        WriteStamp(settings.outputDir, key);
        std::fprintf(stderr, "%zu classes written to %s; delta %.1f, held-out fine top-1 %.2f %%\n",
                     result.classes.size(), settings.outputDir.c_str(), result.delta,
                     100 * result.heldOutTop1);
        for (const auto& skipped : result.skippedDrawings) std::fprintf(stderr, "skipped: %s\n", skipped.c_str());
        if (evaluatePerClass > 0) {
            for (const SampleKind kind : {SampleKind::Training, SampleKind::Test}) {
                const auto samples = MakeEvaluationSamples(settings.kanjivgDir, result.classes, evaluatePerClass,
                                                           settings.seed, kind);
                const auto report = EvaluateOfflineModel(settings.outputDir, result.classes, samples);
                std::printf("%s generator: ", kind == SampleKind::Test ? "test" : "training");
                std::fputs(FormatEvaluation(report, result.classes).c_str(), stdout);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-model-builder: %s\n", error.what());
        return 1;
    }
    return 0;
}
