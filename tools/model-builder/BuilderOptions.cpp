/*
 * Turns command line arguments into the options of a model build, starting from defaults the
 * caller passes in. A single loop matches each argument against the known names, and options with
 * a value take the argument that follows. Standard exceptions raised while an argument is handled
 * leave as OptionError, so the caller has one type to catch for bad input. A repeated option
 * overrides its earlier value, except --leave-out-font, which collects names. The online sample
 * count is settled only after the loop, since it depends on the final number of samples.
 */
#include "BuilderOptions.h"

#include <algorithm>
#include <cstdio>

#include "ClassList.h"
#include "NumericOptions.h"
#include "platform/core/TextEncoding.h"

namespace velmora::modelbuilder {

namespace {

// More threads than this only cost memory.
constexpr int kMaxThreads = 256;

}  // namespace

// The options come in by value, so the caller's defaults stay untouched when parsing throws
// halfway.
BuilderOptions ParseBuilderOptions(const std::vector<std::string>& args, BuilderOptions options) {
    BuildSettings& settings = options.settings;
    // Records that the option was given, because a count equal to the default could not be told
    // from an absent one.
    bool onlineSamplesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves the loop past it: with "--seed 7 --force", reading the
        // seed moves i from 0 to 1, and the loop goes on at --force. Call it once per option, as a
        // second call would swallow another argument. The next argument is taken even if it starts
        // with dashes. The reference arg was bound before the move, so messages still name the
        // option.
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw OptionError("missing value after " + arg);
            return args[++i];
        };
        try {
            if (arg == "--classes") {
                // Kept in a variable because the error message needs the name again.
                const std::string name = value();
                const auto set = ClassSetNamed(name);
                if (!set) throw OptionError("unknown class set \"" + name + "\"");
                settings.classSet = *set;
            } else if (arg == "--kanjivg") {
                settings.kanjivgDir = value();
            } else if (arg == "--out") {
                settings.outputDir = value();
            } else if (arg == "--samples") {
                settings.trainingSamples = ParseCount(value(), arg, 2);
            } else if (arg == "--kana-factor") {
                settings.kanaSampleFactor = ParseCount(value(), arg, 1);
            } else if (arg == "--online-samples") {
                settings.online.trainingSamples = ParseCount(value(), arg);
                onlineSamplesGiven = true;
            } else if (arg == "--kana-varied-share") {
                settings.kanaVariety.variedShare = ParseShare(value(), arg);
            } else if (arg == "--kana-strength") {
                settings.kanaVariety.strongest = ParseDecimal(value(), arg, 0, 2);
                // Keeps the range of kana strengths from turning upside down; a value equal to the
                // weakest is accepted. No option here changes the weakest strength, so the place
                // of this one among the arguments does not matter.
                if (settings.kanaVariety.strongest < settings.kanaVariety.weakest) {
                    char weakest[32];
                    // %g prints the number in short form, such as 0.5, where std::to_string would
                    // give 0.500000.
                    std::snprintf(weakest, sizeof weakest, "%g", settings.kanaVariety.weakest);
                    throw OptionError(std::string("--kana-strength is under the weakest kana strength ") + weakest);
                }
            } else if (arg == "--online-kana-varied-share") {
                settings.online.kanaVariedShare = ParseShare(value(), arg);
            } else if (arg == "--kana-templates") {
                settings.online.kanaTemplatesPerClass = ParseCount(value(), arg, 1);
            } else if (arg == "--kana-variant-share") {
                settings.online.kanaVariantShare = ParseShare(value(), arg);
            } else if (arg == "--online-scale") {
                settings.online.scoreScale = ParseDecimal(value(), arg, 0.1, 20);
            } else if (arg == "--offline-scale") {
                settings.offline.distanceScale = ParseDecimal(value(), arg, 0.1, 20);
            } else if (arg == "--templates") {
                settings.online.templatesPerClass = ParseCount(value(), arg, 1);
            } else if (arg == "--threads") {
                settings.threads = ParseCount(value(), arg, 1, kMaxThreads);
            } else if (arg == "--seed") {
                settings.seed = ParseSeed(value(), arg);
            } else if (arg == "--evaluate") {
                options.evaluatePerClass = ParseCount(value(), arg);
            } else if (arg == "--only") {
                settings.onlyCharacters = platform::DecodeUtf8(value());
                // BuildKey reads an empty list as no restriction, so an empty value would
                // otherwise ask for a full build instead of a limited one.
                if (settings.onlyCharacters.empty()) throw OptionError("--only wants at least one character");
            } else if (arg == "--segmented-share") {
                settings.segmentedShare = ParseShare(value(), arg);
            } else if (arg == "--min-fill") {
                settings.minFill = ParseDecimal(value(), arg, 0.5, 1.0);
            } else if (arg == "--mouse-share") {
                settings.mouseShare = ParseShare(value(), arg);
            } else if (arg == "--kana-mouse-share") {
                // This share is optional in the settings: giving 0 is not the same as leaving the
                // option out, and the two lead to different build keys.
                settings.kanaMouseShare = ParseShare(value(), arg);
            } else if (arg == "--online-mouse-share") {
                settings.online.mouseShare = ParseShare(value(), arg);
            } else if (arg == "--flick-share") {
                settings.flickShare = ParseShare(value(), arg);
            } else if (arg == "--online-flick-share") {
                settings.online.flickShare = ParseShare(value(), arg);
            } else if (arg == "--flick-leave-small-kana") {
                settings.flickLeavesSmallKana = true;
            } else if (arg == "--online-segmented-share") {
                settings.online.segmentedShare = ParseShare(value(), arg);
            } else if (arg == "--font-samples") {
                settings.fonts.samplesPerGlyph = ParseCount(value(), arg, 0, 1000);
            } else if (arg == "--font-online-samples") {
                settings.fonts.onlineSamplesPerGlyph = ParseCount(value(), arg, 0, 1000);
            } else if (arg == "--font-scope") {
                // Read once into a variable, since the name is compared several times.
                const std::string scope = value();
                if (scope == "all") {
                    settings.fonts.scope = FontScope::All;
                } else if (scope == "hiragana-kanji") {
                    settings.fonts.scope = FontScope::HiraganaAndKanji;
                } else if (scope == "kanji") {
                    settings.fonts.scope = FontScope::Kanji;
                } else {
                    throw OptionError("--font-scope wants all, hiragana-kanji or kanji");
                }
            } else if (arg == "--projection-without-fonts") {
                settings.offline.projectionWithoutFonts = true;
            } else if (arg == "--font-residual-without-fonts") {
                settings.offline.residualWithoutFonts = true;
            } else if (arg == "--font-leave-near-untrained") {
                settings.offline.leaveFontSamplesNearUntrained = true;
            } else if (arg == "--font-near-untrained-margin") {
                settings.offline.nearUntrainedMargin = ParseDecimal(value(), arg, 0.05, 1);
                // Giving a margin also turns on the behaviour it belongs to, so
                // --font-leave-near-untrained need not be given as well. No option turns it off
                // again.
                settings.offline.leaveFontSamplesNearUntrained = true;
            } else if (arg == "--font-grid-without-fonts") {
                settings.offline.gridWithoutFonts = true;
            } else if (arg == "--font-leave-look-alikes") {
                settings.fonts.leaveLookAlikes = true;
            } else if (arg == "--leave-out-font") {
                const std::string name = value();
                // The name must match a known font exactly. A misspelt name is refused here, with
                // the known names in the message, rather than being stored as a font that matches
                // nothing.
                if (std::ranges::none_of(TrainingFonts(), [&](const TrainingFont& f) { return f.name == name; })) {
                    std::string names;
                    // The separator goes before each name but the first, so the list has no comma
                    // at either end.
                    for (const auto& f : TrainingFonts()) names += (names.empty() ? "" : ", ") + f.name;
                    throw OptionError("unknown font \"" + name + "\" (the fonts: " + names + ")");
                }
                // Added to the list, so the option can be given several times to leave out several
                // fonts.
                settings.fonts.leftOut.push_back(name);
            } else if (arg == "--force") {
                options.force = true;
            } else if (arg == "--quiet") {
                settings.showProgress = false;
            } else {
                throw OptionError("unknown option " + arg);
            }
        } catch (const OptionError&) {
            // Passed on unchanged, as these messages already say what is wrong with the option.
            throw;
        } catch (const std::exception& error) {
            // Other standard exceptions, for example from a conversion, keep their text but change
            // to the type the caller expects.
            throw OptionError(error.what());
        }
    }
    // Without --online-samples the online model takes as many of the samples as there are.
    if (!onlineSamplesGiven) {
        // Lowers a default that is too large but never raises it: with a default of 100 online
        // samples, --samples 60 gives 60, and --samples 500 leaves 100. This waits until the loop
        // has ended because --samples may be the last argument.
        settings.online.trainingSamples = std::min(settings.online.trainingSamples, settings.trainingSamples);
    } else if (settings.online.trainingSamples > settings.trainingSamples) {
        // A count that was asked for is refused rather than cut, so the build does not silently
        // use fewer samples than requested. Equal counts are accepted.
        throw OptionError("--online-samples " + std::to_string(settings.online.trainingSamples) + " is more than the " +
                          std::to_string(settings.trainingSamples) + " samples per class");
    }
    return options;
}

}  // namespace velmora::modelbuilder
