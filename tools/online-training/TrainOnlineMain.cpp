// train-online: trains the online model on a class set drawn from KanjiVG with synthesised
// samples, writes the two model files, and reports accuracy on held-out distorted samples per
// script and the recognition speed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <string>

#include "ClassList.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CandidateFusion.h"
#include "OnlineModelEvaluation.h"
#include "OnlineModelFiles.h"
#include "OnlineModelTrainer.h"
#include "ScoreBalance.h"
#include "SynthesizedClasses.h"

namespace {

using namespace velmora;
using namespace velmora::onlinetraining;

// Everything but the KanjiVG folder has a usable default. A run without an offline folder skips
// the fusion measurement, and the scales then have no effect.
struct Options {
    std::string kanjivg;
    std::string output = "online-model";
    modelbuilder::ClassSet set = modelbuilder::ClassSet::Small;
    SynthesisPlan plan{20, 5, 5, 1};
    OnlineTrainingSettings training;
    std::string offline;         // offline models of the same class set: measure the fusion
    std::vector<double> scales;  // score scales to compare (with --offline)
};

void Usage() {
    std::fprintf(stderr,
                 "usage: train-online --kanjivg DIR [--out DIR] [--set small|standard|extended]\n"
                 "                    [--train N] [--mild N] [--test N] [--seed N] [--templates N]\n"
                 "                    [--threads N]\n"
                 "                    [--rounds N] [--scale X] [--target-median X] [--position-deviation X]\n"
                 "                    [--step-deviation X] [--min-deviation X] [--prior-weight X]\n"
                 "                    [--offline DIR [--scales X,Y,...]]\n"
                 "With --offline, the fused ranking with the offline models of DIR is measured for each\n"
                 "scale; the model files left in --out are those of the last scale.\n");
}

// Each option takes exactly one value, so a turn of the loop consumes two arguments. The result is
// false for an option without a value, an unknown option or set name, or a missing --kanjivg. A
// repeated option overrides the earlier one, except --scales, which appends to the list. --seed
// sets the seed of the synthesis and that of the training together.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (name == "--kanjivg")
            options.kanjivg = value;
        else if (name == "--out")
            options.output = value;
        else if (name == "--set") {
            if (value == "small")
                options.set = modelbuilder::ClassSet::Small;
            else if (value == "standard")
                options.set = modelbuilder::ClassSet::Standard;
            else if (value == "extended")
                options.set = modelbuilder::ClassSet::Extended;
            else
                return false;
        } else if (name == "--train")
            options.plan.trainingSamples = std::atoi(value.c_str());
        else if (name == "--mild")
            options.plan.mildSamples = std::atoi(value.c_str());
        else if (name == "--test")
            options.plan.testSamples = std::atoi(value.c_str());
        else if (name == "--seed")
            options.plan.seed = options.training.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (name == "--threads")
            options.training.threads = std::atoi(value.c_str());
        else if (name == "--templates")
            options.training.maxTemplatesPerClass = std::atoi(value.c_str());
        else if (name == "--rounds")
            options.training.reestimationRounds = std::atoi(value.c_str());
        else if (name == "--scale")
            options.training.scoreScale = std::atof(value.c_str());
        else if (name == "--target-median")
            options.training.targetMedianScore = std::atof(value.c_str());
        else if (name == "--position-deviation")
            options.training.priors.positionDeviation = std::atof(value.c_str());
        else if (name == "--step-deviation")
            options.training.priors.stepDeviation = std::atof(value.c_str());
        else if (name == "--min-deviation")
            options.training.priors.minDeviation = std::atof(value.c_str());
        else if (name == "--prior-weight")
            options.training.priors.weight = std::atof(value.c_str());
        else if (name == "--offline")
            options.offline = value;
        else if (name == "--scales") {
            // Splits at the commas. In "0.5,1,2" the first comma is at 3, so 0.5 is taken and the
            // search resumes at 4; the last piece finds no comma, and the minimum with the length
            // turns that into the end of the text. The start then passes the length and the loop
            // stops.
            for (std::size_t start = 0; start < value.size();) {
                const std::size_t end = std::min(value.find(',', start), value.size());
                options.scales.push_back(std::atof(value.substr(start, end - start).c_str()));
                start = end + 1;
            }
        } else
            return false;
    }
    return !options.kanjivg.empty();
}

// Sorts a Shift-JIS code into the groups of the report. The kana ranges are closed, while
// everything from 0x889F upwards counts as kanji: 0x82A0 is hiragana, 0x889F is kanji, and the
// full-width letter 0x8260 falls under other.
const char* ScriptOf(std::uint16_t code) {
    if (code >= 0x829F && code <= 0x82F1) return "hiragana";
    if (code >= 0x8340 && code <= 0x8396) return "katakana";
    if (code >= 0x889F) return "kanji";
    return "other";
}

// Takes its own copy because sorting reorders the values. An even count gives the upper of the two
// middle values, so 1, 2, 3, 4 yields 3; an empty list yields 0.
double Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Evaluates the model in the given directory separately for each script, so the model files must
// have been written before the call. The map prints the scripts in alphabetical order, and a
// script without patterns gets no line.
void Report(const char* title, const std::string& directory, const std::vector<LabelledPattern>& patterns) {
    std::map<std::string, std::vector<LabelledPattern>> byScript;
    for (const auto& p : patterns) byScript[ScriptOf(p.code)].push_back(p);
    std::printf("%s\n", title);
    for (const auto& [script, group] : byScript) {
        const EvaluationResult r = EvaluateOnlineModel(directory, group);
        std::printf(
            "  %-9s %5d patterns  top-1 %5.1f%%  top-10 %5.1f%%  median own score %5.0f  "
            "median best other %5.0f  %7.0f characters/s\n",
            script.c_str(), r.patterns, 100 * r.Top1Rate(), 100 * r.Top10Rate(), Median(r.ownScores),
            Median(r.competitorScores), r.PatternsPerSecond());
    }
}

// Prints one line for one set of patterns. The weighted ratio compares the two median margins
// after each is multiplied by its fusion weight: 1.00 means that they weigh the same, and a larger
// value that the online side weighs more. An offline median margin of 0, which is also what an
// empty list gives, prints 0.00 instead of dividing.
void ReportBalance(const char* title, const std::string& online, const std::string& offline,
                   const std::vector<LabelledPattern>& patterns) {
    const ScoreBalanceResult r = MeasureScoreBalance(online, offline, patterns);
    const double onlineMargin = Median(r.onlineMargin);
    const double offlineMargin = Median(r.offlineMargin);
    std::printf(
        "  %-28s fused top-1 %5.1f%% top-10 %5.1f%% | online alone %5.1f%% offline alone %5.1f%% | median own "
        "online %5.0f offline %6.0f, margin online %5.0f offline %6.0f, weighted ratio %.2f\n",
        title, 100 * r.Rate(r.fusedTop1), 100 * r.Rate(r.fusedTop10), 100 * r.Rate(r.onlineTop1),
        100 * r.Rate(r.offlineTop1), Median(r.onlineOwn), Median(r.offlineOwn), onlineMargin, offlineMargin,
        offlineMargin != 0 ? (-kOnlineFusionWeight * onlineMargin) / (-kOfflineFusionWeight * offlineMargin) : 0.0);
}

// Trains once per scale and measures the fusion with the offline models on the held-out samples.
void CompareScales(const Options& options, const SynthesizedClasses& data) {
    // Without --scales the comparison still runs once, with the scale from the training settings.
    std::vector<double> scales = options.scales;
    if (scales.empty()) scales.push_back(options.training.scoreScale);
    for (double scale : scales) {
        // A fresh copy for each turn, so the runs differ in nothing but the scale. The target
        // median is cleared here, which means that --target-median affects only the training in
        // main.
        OnlineTrainingSettings settings = options.training;
        settings.scoreScale = scale;
        settings.targetMedianScore = 0;
        // Each turn overwrites the files of the previous one in the output folder, and the two
        // measurements below are given that same folder. Writing therefore has to come first, and
        // scales cannot be measured in parallel without separate folders.
        WriteOnlineModel(TrainOnlineModel(data.training, settings), options.output);
        std::printf("score scale %.3f:\n", scale);
        ReportBalance("mildly distorted", options.output, options.offline, data.mild);
        ReportBalance("test distortions", options.output, options.offline, data.test);
    }
}

}  // namespace

// Returns 0 on success, 1 when any step throws a standard exception and 2 for a bad command line.
// Model files written before a later failure stay in place.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }
    try {
        const auto classes = modelbuilder::ListClasses(options.kanjivg, options.set);
        std::printf("%zu classes, %d training, %d mild and %d test samples per class\n", classes.size(),
                    options.plan.trainingSamples, options.plan.mildSamples, options.plan.testSamples);
        const auto data = SynthesizeClasses(options.kanjivg, classes, options.plan);

        // Only the training is timed; synthesis and writing are left out. The steady clock keeps
        // the figure right when the system time is changed during a long run.
        const auto start = std::chrono::steady_clock::now();
        const TrainedOnlineModel model = TrainOnlineModel(data.training, options.training);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Creates missing parent folders too and accepts a folder that already exists.
        // CompareScales writes to the same place later and relies on this call.
        std::filesystem::create_directories(options.output);
        WriteOnlineModel(model, options.output);

        const TrainingSummary& s = model.summary;
        std::printf(
            "trained in %.1f s: %d classes, %d templates (%d variants), %d classes without templates, "
            "%d references too long\n",
            seconds, s.classes, s.templates, s.variantTemplates, s.classesWithoutTemplates, s.templatesTooLong);
        std::printf("samples %d, not prepared %d, not aligned %d\n", s.samples, s.samplesNotPrepared,
                    s.samplesNotAligned);
        // The table capacities are plain text in the format string, so a change of the table sizes
        // has to be repeated here by hand.
        std::printf("entries used: positions %d/1200 and %d/255, pairs %d/1000 and %d/255, transition rows %d/255\n",
                    s.positionEntriesUsed[0], s.positionEntriesUsed[1], s.pairEntriesUsed[0], s.pairEntriesUsed[1],
                    s.transitionRowsUsed);
        std::printf("log-likelihood per record by round:");
        for (double v : s.logLikelihoodPerRecord) std::printf(" %.3f", v);
        std::printf("\nscore scale %.4f, median online score against the own class %.1f\n", s.scoreScale,
                    s.medianOwnScore);
        std::printf("model written to %s\n", options.output.c_str());

        // The references are the shapes handed to the training itself, so their figures show the
        // fit; the other two sets show how the model copes with samples it has not seen.
        Report("references:", options.output, data.references);
        Report("mildly distorted (held out):", options.output, data.mild);
        Report("test distortions (held out):", options.output, data.test);
        // This comes last because it replaces the model that the three reports above describe.
        if (!options.offline.empty()) CompareScales(options, data);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "train-online: %s\n", error.what());
        return 1;
    }
    return 0;
}
