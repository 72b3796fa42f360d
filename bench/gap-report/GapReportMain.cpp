// The gap report: how the gap classifier's certain cuts fall on free lines of the line report's
// kinds (kana words, kanji compounds, phrases from the word lists), drawn as the line models and
// the line report draw them and cut by the engine's own segmentation code. Per kind: boundaries,
// proposed cuts inside glyphs and at boundaries, how many pass the decision level, the width rule
// and both, and the blocks, sets and nodes per line that the certain cuts leave.
//
//   velmora-gap-report MODEL-FOLDER|segment-model.mmf [--classes small|standard|extended] [--per-length N]
//       [--min-length N] [--max-length N] [--seed N] [--kanjivg DIR] [--ipadic DIR]
//
// The default seed differs from the line report's, so that tuning on this report does not tune on
// the line report's own lines.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "Common/ModelFileNames.h"
#include "ReportCommand.h"
#include "GapClassifierTrainer.h"
#include "GapTally.h"
#include "DrawableTexts.h"
#include "IpadicWords.h"
#include "LatticeManager/Segmentation/CharacterSegmenter.h"
#include "LineTexts.h"
#include "SyntheticLine.h"

namespace velmora::report {

namespace {

struct Options : LineTextOptions {
    std::string modelFile;
    Options() {
        kanjivgDir = VELMORA_KANJIVG_DIR;
        ipadicDir = linemodels::kIpadicDirectory;
        seed = 0x47415053ull;
    }
};

constexpr std::uint64_t kTextStream = 1;
constexpr std::uint64_t kInkStream = 2;

Options ParseOptions(int argc, char** argv) {
    Options options;
    ForEachWord(argc, argv, [&](const std::string& arg, const NextWord& value) {
        if (ParseLineTextOption(arg, value, options)) return;
        if (arg.empty() || arg[0] == '-' || !options.modelFile.empty())
            throw std::invalid_argument("unknown option " + arg);
        options.modelFile = arg;
    });
    if (options.modelFile.empty()) throw std::invalid_argument("no segment model named");
    // A model folder names its segment model.
    if (std::filesystem::is_directory(options.modelFile))
        options.modelFile = (std::filesystem::path(options.modelFile) / ModelImagePath(kSegmentModelFileName)).string();
    CheckLineTextOptions(options);
    return options;
}

LineCuts CutLine(const linemodels::SyntheticLine& line, const segmentation::GapClassifierModel& model,
                 segmentation::CharacterSegmenter& segmenter) {
    const InkSet ink = linemodels::SegmentationInkOf(line);
    std::set<int> starts = linemodels::BoundaryStrokes(line);
    LineCuts cuts;
    cuts.characters = static_cast<int>(line.glyphs.size());
    for (const auto& cut : segmenter.ExtractGapFeatures(ink)) {
        const bool boundary = starts.erase(cut.stroke) > 0;
        cuts.cuts.push_back({boundary, model.DecisionValue(cut.values), cut.values});
    }
    cuts.unproposedBoundaries = static_cast<int>(starts.size());
    return cuts;
}

std::string Row(const std::string& name, const GapCounts& c) {
    const double lines = c.lines ? static_cast<double>(c.lines) : 1.0;
    char row[512];
    std::snprintf(
        row, sizeof row,
        "| %s | %ld | %ld | %ld | %ld | %ld | %ld | %ld | %ld | %ld | %ld | %ld | %ld | %.1f | %.2f | %.1f |\n",
        name.c_str(), c.lines, c.characters, c.Boundaries(), c.unproposedBoundaries, c.cuts[1], c.cuts[0],
        c.confident[1], c.confident[0], c.wide[1], c.wide[0], c.certain[1], c.certain[0], c.blocks / lines,
        c.sets / lines, c.nodes / lines);
    return row;
}

int Run(const Options& options) {
    const auto model = segmentation::ReadGapClassifierModel(options.modelFile);
    const DrawableTexts drawable(options, kTextStream);
    const std::vector<LineText>& texts = drawable.Texts();

    segmentation::CharacterSegmenter segmenter(model);
    const linemodels::LineLayout layout;
    std::map<TextKind, GapCounts> byKind;
    GapCounts all;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        const std::vector<const linemodels::Glyph*> line = drawable.GlyphsOf(texts[t]);
        auto random = modelbuilder::DeterministicRandom::ForStream(options.seed, kInkStream, t);
        const LineCuts cuts = CutLine(linemodels::ComposeLine(line, layout, random), model, segmenter);
        AddLine(byKind[texts[t].kind], cuts);
        AddLine(all, cuts);
    }

    std::string out = "# Gap classifier report\n\nModel: " + options.modelFile + "; " +
                      std::to_string(options.texts.perLengthAndKind) + " free lines per kind and length " +
                      std::to_string(options.texts.minLength) + " ... " + std::to_string(options.texts.maxLength) +
                      ", seed " + std::to_string(options.seed) +
                      ". A cut is certain when its decision value exceeds 0.98 and f10 (the two groups beside it) "
                      "exceeds 190; \"in\" counts cuts inside a glyph, \"at\" cuts at a glyph boundary. Nodes are "
                      "counted before the lattice drops the over-wide ones.\n\n"
                      "| kind | lines | characters | boundaries | boundaries without a cut | cuts at | cuts in | "
                      "u > 0.98 at | u > 0.98 in | f10 > 190 at | f10 > 190 in | certain at | certain in | "
                      "blocks per line | sets per line | nodes per line |\n"
                      "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const TextKind kind : kTextKinds)
        if (const auto it = byKind.find(kind); it != byKind.end()) out += Row(TextKindName(kind), it->second);
    out += Row("all", all);
    std::cout << out;
    return 0;
}

}  // namespace

}  // namespace velmora::report

int main(int argc, char** argv) {
    return velmora::report::RunReportCommand("velmora-gap-report", argc, argv, velmora::report::ParseOptions,
                                             velmora::report::Run);
}
