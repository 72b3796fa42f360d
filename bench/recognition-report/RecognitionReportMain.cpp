// The recognition report: held-out samples of the model builder's test generator, recognised
// boxed, one character at a time, through the engine's exported interface, with the engine's
// one-character recognizer and its offline classifier alone for reference; accuracy per character group, same-shape confusions, speed, load time,
// memory and model size side by side.
//
//   velmora-recognition-report [model-folder] [--out report.md] [--classes small|standard|extended]
//       [--samples N] [--kana-samples N] [--per-group N] [--seed N] [--kanjivg DIR] [--font NAME]
//       [--font-matched-only] [--confusions] [--quick-flicks]
//
// The model folder must hold every file the engine loads (scoring models and online templates
// besides the offline classifier files); --classes names the class set its models were built
// for, so that the groups hold the characters the models know. --font writes the samples over a
// training font's glyphs instead of KanjiVG's drawings (built with --leave-out-font NAME, the
// models are measured on a typeface they did not train on); --font-matched-only keeps to the
// glyphs matched to KanjiVG's strokes, written in a writer's order. --quick-flicks adds the samples
// again with their short marks (a dakuten, a dot) written as a quick mouse flick, as the task sends
// them.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <span>
#include <iostream>
#include <stdexcept>
#include <string>

#include "ReportCommand.h"
#include "Common/FileIO.h"
#include "OfflineClassifierColumn.h"
#include "OneCharacterRecognizerColumn.h"
#include "PlacementSpread.h"
#include "QuickFlicks.h"
#include "platform/core/TextEncoding.h"
#include "ReportTally.h"
#include "VelmoraColumns.h"

namespace velmora::report {

namespace {

struct Options {
    std::string modelDir = VELMORA_DIST_DIR "/Recog";
    std::string outFile;
    SampleChoice samples{.kanjivgDir = VELMORA_KANJIVG_DIR};
    bool confusions = false;  // list every top-1 error, not only those of the same shape
    bool quickFlicks = false;  // the section of short marks written as a quick flick
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    ForEachWord(argc, argv, [&](const std::string& arg, const NextWord& value) {
        if (options.samples.TakeOption(arg, value)) return;
        if (arg == "--out") {
            options.outFile = value();
        } else if (arg == "--confusions") {
            options.confusions = true;
        } else if (arg == "--quick-flicks") {
            options.quickFlicks = true;
        } else if (!arg.empty() && arg[0] != '-') {
            options.modelDir = arg;
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    });
    return options;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// Model files only: the folder may also hold the engine library itself.
double ModelMegabytes(const std::string& dir) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".so") continue;
        bytes += entry.file_size();
    }
    return bytes / (1024.0 * 1024.0);
}

ColumnScores RunColumn(CandidateRecognizer& recognizer, const std::vector<ReportSample>& samples,
                       std::size_t groupCount) {
    ColumnScores column;
    column.name = recognizer.Name();
    column.candidateCount = recognizer.CandidateCount();
    column.groups.resize(groupCount);
    for (const ReportSample& sample : samples) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::string> answer = recognizer.Recognize(sample.pen);
        column.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Score(column, sample, answer);
    }
    return column;
}

// The check and the one-character call over the tracing placements of every sample.
std::string PlacementSection(CandidateRecognizer& check, CandidateRecognizer& call, const std::vector<ReportGroup>& groups,
                             const std::vector<ReportSample>& samples) {
    std::vector<PlacementColumn> columns{{check.Name(), {}}, {call.Name(), {}}};
    std::vector<std::vector<std::string>> changes;  // the first samples whose check verdict changes
    for (const ReportSample& sample : samples) {
        std::vector<bool> verdicts, callVerdicts;
        std::string answers;
        for (const auto& pen : sample.placed) {
            const std::vector<std::string> answer = check.Recognize(pen);
            verdicts.push_back(TaskVerdict(sample, answer));
            callVerdicts.push_back(TaskVerdict(sample, call.Recognize(pen)));
            answers += answer.empty() ? "-" : answer[0];
        }
        CountPlacements(columns[0].scores, sample.group, verdicts);
        CountPlacements(columns[1].scores, sample.group, callVerdicts);
        const auto right = std::count(verdicts.begin(), verdicts.end(), true);
        if (right > 0 && right < static_cast<long>(verdicts.size()) && changes.size() < 40)
            changes.push_back({platform::EncodeUtf8(sample.truth.codePoint), groups[sample.group].name, answers});
    }
    return "## The tracing check across the placements of its model (the task's verdict)\n\n" +
           PlacementSpreadTable(groups, columns) +
           "Every sample written again with the same hand at 10 placements: the model's box at 100 and 85 % of "
           "the writing area, centred and shifted by 5 % of the area towards each corner (in that order, first "
           "at 100 %, then at 85 %); the one-character call takes the same ink in its box. The first samples "
           "whose check verdict changes, with the check's answer at each placement:\n\n" +
           Table({"Truth", "Its group", "Answers by placement"}, changes);
}

// The check and the one-character call on the mouse-ink generator's samples.
std::string MouseInkSection(const SampleChoice& choice, const std::vector<ReportGroup>& groups,
                            CandidateRecognizer& call) {
    const std::vector<ReportSample> samples = choice.MouseSamples(groups);
    auto check = MakeTracingCheckColumn(true);
    ReportTables mouse;
    mouse.groups = groups;
    mouse.columns.push_back(RunColumn(*check, samples, groups.size()));
    mouse.columns.push_back(RunColumn(call, samples, groups.size()));
    mouse.checkColumn = mouse.columns[0].name;
    mouse.callColumn = mouse.columns[1].name;
    return "## Mouse ink: the tracing check beside the one-character call (the task's verdict)\n\n" +
           VerdictTable(mouse) +
           "The test generator's writing drawn as with a mouse (curves in straight runs joined at corners, "
           "overshoots, hooks cut short or added, uneven speed), its points as the task's capture records them "
           "in its writing area.\n\n";
}

// The check and the one-character call on the samples with a short mark, captured a point every
// 4 pixels and with their marks flicked; both read what the task sends of each capture.
std::string QuickFlickSection(const std::vector<ReportGroup>& groups, const std::vector<ReportSample>& samples,
                              std::uint64_t seed, CandidateRecognizer& call) {
    auto check = MakeTracingCheckColumn(true);
    std::vector<FlickGroup> counts(groups.size());
    std::vector<std::vector<std::string>> losses;  // read right captured, wrong flicked
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const ReportSample& sample = samples[i];
        const FlickedCapture flicked = CaptureWithFlicks(sample.pen, seed, sample.truth.sjis, static_cast<int>(i));
        if (!flicked.HasMarks()) continue;
        const modules::StrokeList captured = CapturedStrokes(sample.pen);
        FlickGroup& group = counts[static_cast<std::size_t>(sample.group)];
        ++group.samples;
        CountMarks(group, flicked, captured);
        const std::vector<std::string> checkCaptured = check->Recognize(InWritingArea(captured));
        const std::vector<std::string> checkFlicked = check->Recognize(InWritingArea(flicked.captured));
        const bool rightCaptured = TaskVerdict(sample, checkCaptured), rightFlicked = TaskVerdict(sample, checkFlicked);
        group.checkCaptured += rightCaptured;
        group.checkFlicked += rightFlicked;
        group.callCaptured += TaskVerdict(sample, call.Recognize(InWritingArea(SentStrokes(captured))));
        group.callFlicked += TaskVerdict(sample, call.Recognize(InWritingArea(SentStrokes(flicked.captured))));
        if (rightCaptured && !rightFlicked && losses.size() < 40)
            losses.push_back({platform::EncodeUtf8(sample.truth.codePoint), groups[sample.group].name,
                              checkFlicked.empty() ? "-" : checkFlicked[0]});
    }
    return "## Short marks written as a quick flick: the tracing check beside the one-character call (the task's "
           "verdict)\n\n" +
           FlickTable(groups, counts) +
           "The samples above that have a short mark (a stroke whose path is at most 15 % of the writing area's "
           "side: a dakuten, a dot; a handakuten's circle is longer), captured as the tracing check column captures "
           "them (a point every 4 pixels) and again with every short mark drawn as a quick mouse flick (its ends and "
           "a point every 2 to 5 % of the area between); every third point of each stroke is sent, to the check "
           "in its writing box and to the one-character call in a box of the area. The first samples the check "
           "reads right as captured and wrong with their marks flicked:\n\n" +
           Table({"Truth", "Its group", "Check's answer, flicked"}, losses);
}

int Run(const Options& options) {
    ReportTables tables;
    tables.listConfusions = options.confusions;
    const double peakBefore = PeakMegabytes();
    const double initializeSeconds = InitializeVelmora(options.modelDir);
    tables.resources.push_back({"Velmora", initializeSeconds, ModelMegabytes(options.modelDir), PeakMegabytes(),
                                PeakMegabytes() - peakBefore});
    const double createSeconds = CreateVelmoraRecognizer();
    tables.notes.push_back("Model folder " + options.modelDir + "; the handle family's engine loaded in " +
                           std::to_string(static_cast<int>(createSeconds * 1000)) + " ms.");

    tables.groups = options.samples.Groups();
    SampleChoice placed = options.samples;
    placed.placements = true;
    const std::vector<ReportSample> samples = placed.Samples(tables.groups);
    tables.notes.push_back("Samples of the test generator, seed " + std::to_string(options.samples.seed) + ", " +
                           std::to_string(options.samples.samplesPerCharacter) + " per kanji, " +
                           std::to_string(options.samples.kanaSamplesPerCharacter > 0
                                              ? options.samples.kanaSamplesPerCharacter
                                              : options.samples.samplesPerCharacter) +
                           " per kana" +
                           (options.samples.font.empty() ? std::string(".")
                                                         : ", written over the glyphs of the font " +
                                                               options.samples.font +
                                                               (options.samples.fontMatchedOnly
                                                                    ? " matched to KanjiVG's strokes (other characters left out)."
                                                                    : " (characters it lacks left out).")));

    auto global = MakeGlobalFamilyColumn();
    tables.columns.push_back(RunColumn(*global, samples, tables.groups.size()));
    // After the plain global column: the check's category switches stay in the default context.
    auto tracing = MakeTracingCheckColumn();
    tables.columns.push_back(RunColumn(*tracing, samples, tables.groups.size()));
    tables.checkColumn = tracing->Name();
    tables.notes.push_back(
        "The tracing check column calls the global family as the tracing task does (its category "
        "switches; each sample scaled onto a 720-pixel writing area with a point every 4 pixels of "
        "its path, as a mouse capture records it; the whole area as one box, grown to cover ink run "
        "past its edge; every third point sent). A column's verdict is the task's: its first answer is the character or has the "
        "shape traced (a look-alike, or a kana and its small form).");
    auto handle = MakeHandleFamilyColumn();
    tables.columns.push_back(RunColumn(*handle, samples, tables.groups.size()));
    tables.callColumn = handle->Name();
    tables.sections.push_back(PlacementSection(*tracing, *handle, tables.groups, samples));
    tables.sections.push_back(MouseInkSection(options.samples, tables.groups, *handle));
    if (options.quickFlicks)
        tables.sections.push_back(QuickFlickSection(tables.groups, samples, options.samples.seed, *handle));
    handle.reset();
    auto oneCharacter = MakeOneCharacterRecognizerColumn(options.modelDir);
    tables.columns.push_back(RunColumn(*oneCharacter, samples, tables.groups.size()));
    oneCharacter.reset();
    tables.notes.push_back(
        "The one-character recognizer column is the engine's recognizer itself (both classifiers and "
        "their fusion, the writing box as reference size, not through the interface): the handle "
        "family reorders these candidates by where the ink lies in its line.");
    auto offline = MakeOfflineClassifierColumn(options.modelDir);
    tables.columns.push_back(RunColumn(*offline, samples, tables.groups.size()));
    tables.notes.push_back(
        "The offline classifier column is the engine's offline models alone (first stage and fine "
        "rescoring, not through the interface), for reference.");
    CloseVelmora();

    const std::string markdown = FormatMarkdown(tables);
    std::cout << markdown;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(markdown.data()), markdown.size());
    if (!options.outFile.empty() && !WriteFileAtomically(options.outFile, bytes))
        throw std::runtime_error("cannot write " + options.outFile);
    return 0;
}

}  // namespace

}  // namespace velmora::report

int main(int argc, char** argv) {
    return velmora::report::RunReportCommand("velmora-recognition-report", argc, argv, velmora::report::ParseOptions,
                                             velmora::report::Run);
}
