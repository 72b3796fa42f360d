// velmora-model-builder: makes the recognizer's model files from KanjiVG.
//
//   velmora-model-builder [--classes small|standard|extended] [--kanjivg DIR] [--out DIR]
//                         [--samples N] [--kana-factor N] [--online-samples N] [--templates N]
//                         [--threads N] [--seed N] [--evaluate N] [--only TEXT] [--segmented-share X]
//                         [--online-segmented-share X] [--kana-varied-share X] [--kana-templates N]
//                         [--online-kana-varied-share X] [--kana-strength X] [--kana-variant-share X]
//                         [--font-samples N] [--font-online-samples N] [--font-scope all|hiragana-kanji|kanji]
//                         [--font-leave-look-alikes] [--projection-without-fonts] [--font-leave-near-untrained]
//                         [--font-residual-without-fonts] [--font-near-untrained-margin X]
//                         [--font-grid-without-fonts] [--leave-out-font NAME]...
//                         [--mouse-share X] [--kana-mouse-share X] [--online-mouse-share X]
//                         [--flick-share X] [--online-flick-share X] [--flick-leave-small-kana]
//                         [--force] [--quiet]
//
// A build whose inputs and settings match the stamp in the output folder is skipped.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "BuildStamp.h"
#include "BuilderOptions.h"
#include "ModelBuild.h"
#include "ModelEvaluation.h"

using namespace velmora::modelbuilder;

namespace {

// Hands back the exit status 2 so that main can return the call itself. Each outcome has its own
// status: 0 for models written or already up to date, 1 for a build or evaluation that threw, 2
// for options that could not be read.
int Usage() {
    // The text is itself the format string and takes no arguments, so a per cent sign added to it
    // must be doubled. The defaults it quotes are typed by hand and have to follow the
    // initialisers in ModelBuild.h, such as 6 for kanaSampleFactor, 12 for kanaTemplatesPerClass
    // and 0.04 for kanaVariantShare.
    std::fprintf(
        stderr,
        "usage: velmora-model-builder [--classes small|standard|extended] [--kanjivg DIR] [--out DIR]\n"
        "                             [--samples N] [--kana-factor N] [--online-samples N] [--templates N]\n"
        "                             [--threads N] [--seed N] [--evaluate N] [--only TEXT] [--segmented-share X]\n"
        "                             [--online-segmented-share X] [--kana-varied-share X] [--kana-templates N]\n"
        "                             [--online-kana-varied-share X] [--kana-strength X] [--kana-variant-share X]\n"
        "                             [--online-scale X] [--offline-scale X] [--font-samples N]\n"
        "                             [--font-online-samples N] [--font-scope all|hiragana-kanji|kanji]\n"
        "                             [--font-leave-look-alikes] [--projection-without-fonts]\n"
        "                             [--font-leave-near-untrained] [--font-residual-without-fonts]\n"
        "                             [--font-near-untrained-margin X] [--font-grid-without-fonts]\n"
        "                             [--leave-out-font NAME]... [--mouse-share X] [--kana-mouse-share X]\n"
        "                             [--online-mouse-share X] [--min-fill X] [--flick-share X]\n"
        "                             [--online-flick-share X] [--flick-leave-small-kana]\n"
        "                             [--force] [--quiet]\n"
        "  --kana-factor N  kana classes take N times the samples (default 6)\n"
        "  --kana-varied-share X   share of the kana's samples in varied writing: joined, broken, hooked,\n"
        "                          drifting and shaky strokes (default 0.2)\n"
        "  --online-kana-varied-share X  the same for the kana's online samples (default 0.2)\n"
        "  --kana-strength X       strongest child augmentation of the kana's samples, 0.3 to 2 (default 1.7)\n"
        "  --kana-templates N      online templates per kana at most (default 12)\n"
        "  --online-scale X        every online log-likelihood times X, 0.1 to 20 (default 3)\n"
        "  --offline-scale X       every offline class distance's quadratic terms times X, 0.1 to 20\n"
        "                          (default 3)\n"
        "  --kana-variant-share X  share of a kana's samples that one shape needs for a template (default 0.04)\n"
        "  --only TEXT      keeps only the characters of the UTF-8 text out of the class set\n"
        "  --segmented-share X         share (0 to 1) of the offline samples resampled as segmentation\n"
        "                              resamples ink (default 0.5)\n"
        "  --online-segmented-share X  the same for the online samples (default 0)\n"
        "  --font-samples N        offline training samples per class from every training font's glyph\n"
        "                          (default 0: KanjiVG alone)\n"
        "  --font-online-samples N online training samples per class from every training font's glyph\n"
        "                          that matches KanjiVG's strokes (default 0)\n"
        "  --font-scope S          the classes the fonts give samples to: all (default), hiragana-kanji\n"
        "                          (the large hiragana and the kanji; none to katakana and small kana),\n"
        "                          or kanji\n"
        "  --font-leave-look-alikes  no font samples to the characters a typeface draws like one of\n"
        "                          another script (口 and ロ, 千 and チ …): KanjiVG's alone\n"
        "  --projection-without-fonts  the offline projections learn from KanjiVG's samples alone\n"
        "                          (the font samples still train the class prototypes)\n"
        "  --font-leave-near-untrained  a font sample nearer to a class no font trains (a katakana under\n"
        "                          the hiragana-kanji scope) than to its own stays out of the offline\n"
        "                          class prototypes\n"
        "  --font-residual-without-fonts  a class's total variance, which sets the common residual\n"
        "                          variance, from its KanjiVG samples alone\n"
        "  --font-near-untrained-margin X  with --font-leave-near-untrained (which it turns on), a font\n"
        "                          sample stays only when at most X (0.05 to 1) times as far from its\n"
        "                          own class as from the nearest class no font trains, its own small or\n"
        "                          large form not counted (default 1: nearer at all, every class counted)\n"
        "  --font-grid-without-fonts  the offline images' quantisation grids from every class's\n"
        "                          KanjiVG samples alone, so that font samples do not move them\n"
        "  --leave-out-font NAME   trains on every training font but this one (klee, ipag, ipam, ipaexg,\n"
        "                          ipaexm, notosans, notoserif, maruberi, hanazono, takao, vlgothic,\n"
        "                          umeplus, bizudm)\n"
        "  --mouse-share X  share (0 to 1) of both classifiers' samples written as with a mouse (default 0)\n"
        "  --kana-mouse-share X  the same for the kana classes (default: the mouse share)\n"
        "  --online-mouse-share X  the same for every class's online samples (default: the shares above)\n"
        "  --min-fill X     least share (0.5 to 1) of the writing box that a training sample's model box\n"
        "                   takes (default 0.85)\n"
        "  --flick-share X  share (0 to 1) of both classifiers' samples whose short marks (a dakuten, a dot)\n"
        "                   come as a quick mouse flick sent as every third point: one or two points\n"
        "                   (default 0)\n"
        "  --online-flick-share X  the same for every class's online samples (default: the share above)\n"
        "  --flick-leave-small-kana  no flicked marks in the small kana's samples\n");
    return 2;
}

}  // namespace

// Works in a fixed order: options, key, stamp check, build, stamp, report, evaluation. Standard
// exceptions from the key onwards end in the handler at the bottom. The messages written here go
// to stderr and only the evaluation's figures to stdout, so that those can be redirected on their
// own.
int main(int argc, char** argv) {
    // Carries the member initialisers of BuildSettings; the two folders have none there, so they
    // are filled in here before the parser takes the whole as its defaults.
    BuilderOptions defaults;
    defaults.settings.kanjivgDir = VELMORA_KANJIVG_DIR;
    defaults.settings.outputDir = std::string(VELMORA_DIST_DIR) + "/Recog";
    // Declared outside the try block because settings, below, refers into it until main returns.
    BuilderOptions options;
    try {
        // Leaves out argv[0], the program's name, so that the parser is given the arguments alone.
        options = ParseBuilderOptions(std::vector<std::string>(argv + 1, argv + argc), defaults);
    } catch (const OptionError& error) {
        std::fprintf(stderr, "velmora-model-builder: %s\n", error.what());
        return Usage();
    }
    const BuildSettings& settings = options.settings;
    const int evaluatePerClass = options.evaluatePerClass;

    try {
        // One key serves both the check and the stamp, so the two cannot disagree within a run.
        // BuildKey is given the BuildSettings only: force and evaluatePerClass sit beside them in
        // BuilderOptions and have no part in the key.
        const std::string key = BuildKey(settings);
        // force is tested first, so with it the stamp is not even looked at. Returning from here
        // passes over the evaluation too, because that needs result.classes, which only a build
        // yields; evaluating unchanged models therefore takes a forced build.
        if (!options.force && IsUpToDate(settings.outputDir, key)) {
            std::fprintf(stderr, "models in %s are up to date\n", settings.outputDir.c_str());
            return 0;
        }
        const BuildResult result = BuildModels(settings);
        // Must stay behind BuildModels: when the build throws, this line is not reached and the
        // run does not record its key as done. It stands before the evaluation, so the outcome of
        // that does not decide whether the models count as built.
        WriteStamp(settings.outputDir, key);
        // heldOutTop1 is a fraction and is scaled for print: 0.985 reads as 98.50 %.
        std::fprintf(stderr, "%zu classes written to %s; delta %.1f, held-out fine top-1 %.2f %%\n",
                     result.classes.size(), settings.outputDir.c_str(), result.delta, 100 * result.heldOutTop1);
        // Drawings that could not be read do not fail the build; they are listed here and the exit
        // status stays 0.
        for (const auto& skipped : result.skippedDrawings) std::fprintf(stderr, "skipped: %s\n", skipped.c_str());
        for (const auto& use : result.fonts) {
            // The subtraction is unsigned, so glyphs must not exceed fontClasses or the count
            // wraps round to a huge number. With 2000 classes in the fonts' scope and 1990 drawn,
            // the line says 10 left out.
            std::fprintf(stderr, "font %s (%s): %d classes drawn, %zu left out", use.font.name.c_str(),
                         use.font.package.c_str(), use.glyphs, result.fontClasses - static_cast<std::size_t>(use.glyphs));
            // A matched of -1 means that matching was not tried, while 0 is a real result and is
            // printed. Without this test, -1 would be cast to the largest size_t and the
            // subtraction would give one class more than the scope holds.
            if (use.matched >= 0) {
                std::fprintf(stderr, "; %d matched KanjiVG's strokes, %zu left out", use.matched,
                             result.fontClasses - static_cast<std::size_t>(use.matched));
            }
            std::fputc('\n', stderr);
        }
        // Both lines below need a build with fonts as well as their setting: without fonts there
        // are no font samples to keep out, and every sample behind the grids is KanjiVG's anyway.
        if (settings.offline.leaveFontSamplesNearUntrained && !result.fonts.empty())
            std::fputs(FormatFontSamplesLeftOut(result).c_str(), stderr);
        if (settings.offline.gridWithoutFonts && !result.fonts.empty())
            std::fputs(FormatValuesOffGrid(result).c_str(), stderr);
        if (evaluatePerClass > 0) {
            // The training kind shows how the models do on fresh samples of the generator they
            // learnt from, the test kind on writing from another generator. A wide gap between the
            // two reports points to models that lean on their own generator.
            for (const SampleKind kind : {SampleKind::Training, SampleKind::Test}) {
                // The labels are positions in result.classes, so this same list must go to all
                // three calls; a list in another order would pair the samples with the wrong
                // characters.
                const auto samples =
                    MakeEvaluationSamples(settings.kanjivgDir, result.classes, evaluatePerClass, settings.seed, kind);
                // Loads the models back from the output folder, so the files just written are
                // judged, not anything kept in memory from the build.
                const auto report = EvaluateOfflineModel(settings.outputDir, result.classes, samples);
                // FormatEvaluation opens with "test samples" for either kind, so this prefix is
                // what tells the two reports apart.
                std::printf("%s generator: ", kind == SampleKind::Test ? "test" : "training");
                std::fputs(FormatEvaluation(report, result.classes).c_str(), stdout);
            }
        }
    } catch (const std::exception& error) {
        // Catches failures of the key, the build, the stamp and the evaluation alike, so a status
        // of 1 alone does not tell which step failed.
        std::fprintf(stderr, "velmora-model-builder: %s\n", error.what());
        return 1;
    }
    return 0;
}
