// Why a free line reads as it does: the report's own lines (same texts, same ink streams), each
// chosen one through an engine of its own; per stroke the cut kind and the gap classifier's two
// log-probabilities, then the best path and the written text's own path (the nodes that span
// each written character's strokes), node by node with every term the lattice and the search
// add up, and the two sums. --heavy segments with heavy segmentation on, to measure it; --pad reads
// the free lines the input pad can answer as the report's pad section does (the pad's category
// switches, every third point); --one-line reads each line in one-line mode, to measure it. The run
// ends with the character error rate of the lines it read, per kind.
//
//   velmora-line-explain [model-folder] [--only TEXT[,TEXT...]] [--misread] [--boxed | --pad] [--heavy]
//       [--one-line]
//       [--classes ...] [--per-length N] [--min-length N] [--max-length N] [--seed N] [--kanjivg DIR]
//       [--ipadic DIR]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Common/ModelFileNames.h"
#include "Common/ResourceDirectory.h"
#include "DrawableTexts.h"
#include "IpadicWords.h"
#include "LatticeManager/SegmentationLattice.h"
#include "LineInk.h"
#include "LineTally.h"
#include "LineReportStreams.h"
#include "LineTexts.h"
#include "PadInk.h"
#include "Recognizer/ContextDictionary.h"
#include "Recognizer/RecognitionContext.h"
#include "Recognizer/RecognitionEngine.h"
#include "ReportCommand.h"

namespace velmora::report {

namespace {

struct Options : LineTextOptions {
    std::string modelDir = VELMORA_DIST_DIR "/Recog";
    std::set<std::string> only;  // UTF-8 texts
    bool misread = false;
    bool boxed = false;
    bool heavy = false;  // heavy segmentation, which the input pad does not ask for
    bool pad = false;
    bool oneLine = false;  // one-line mode, which the input pad does not ask for either
    Options() {
        kanjivgDir = VELMORA_KANJIVG_DIR;
        ipadicDir = linemodels::kIpadicDirectory;
        seed = kLineReportSeed;
    }
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    ForEachWord(argc, argv, [&](const std::string& arg, const NextWord& value) {
        if (arg == "--only") {
            std::stringstream list(value());
            for (std::string text; std::getline(list, text, ',');)
                if (!text.empty()) options.only.insert(text);
            return;
        }
        if (arg == "--misread") {
            options.misread = true;
            return;
        }
        if (arg == "--boxed") {
            options.boxed = true;
            return;
        }
        if (arg == "--heavy") {
            options.heavy = true;
            return;
        }
        if (arg == "--pad") {
            options.pad = true;
            return;
        }
        if (arg == "--one-line") {
            options.oneLine = true;
            return;
        }
        if (ParseLineTextOption(arg, value, options)) return;
        if (arg.empty() || arg[0] == '-') throw std::invalid_argument("unknown option " + arg);
        options.modelDir = arg;
    });
    CheckLineTextOptions(options);
    if (options.only.empty() && !options.misread) throw std::invalid_argument("give --only TEXTS or --misread");
    if (options.pad && options.boxed)
        throw std::invalid_argument("the input pad sends no writing boxes: --pad or --boxed");
    return options;
}

std::string TextOf(std::uint16_t code) { return code == 0 ? "(none)" : Utf8Text({code}); }

std::string TextOf(const std::vector<std::uint16_t>& codes) {
    std::string text;
    for (const std::uint16_t c : codes) text += TextOf(c);
    return text;
}

// The ink the engine is handed, with the strokes of each written character in it, [first, first + count).
struct SentLine {
    std::vector<std::vector<InkPoint>> strokes;
    std::vector<InkBox> boxes;
    std::vector<std::pair<int, int>> characters;
};

SentLine AsDrawn(const LineInk& ink) {
    SentLine line{{}, ink.boxes, ink.characters};
    for (const auto& stroke : ink.strokes) {
        std::vector<InkPoint>& points = line.strokes.emplace_back();
        for (const auto& p : stroke) points.push_back({p.x, p.y});
    }
    return line;
}

SentLine AsThePadSends(const LineInk& ink) {
    SentLine line{PadSentStrokes(ink), {}, {}};
    // The pad leaves empty strokes out: a character keeps those it has.
    int sent = 0;
    for (const auto& [first, count] : ink.characters) {
        int kept = 0;
        for (int s = first; s < first + count; ++s)
            if (!ink.strokes[static_cast<std::size_t>(s)].empty()) ++kept;
        line.characters.emplace_back(sent, kept);
        sent += kept;
    }
    return line;
}

// The free-line context of the input pad on an engine of its own, with the shipped dictionary.
class LineProbe {
public:
    LineProbe(bool heavy, bool oneLine) : dictionary_(MakeResourcePath(kContextDictionaryFileName)), context_(engine_) {
        if (engine_.Failed()) throw std::runtime_error("the models do not load");
        context_.AttachDictionary(&dictionary_);
        context_.SetHeavySegmentation(heavy);
        context_.SetOneLineRecognition(oneLine);
    }

    void SwitchCategoriesAsThePad() {
        for (const int category : CategoriesThePadSwitchesOff()) context_.SetCategory(category, false);
    }

    std::vector<std::uint16_t> Read(const SentLine& line) {
        context_.ClearBoundingBoxes();
        for (const InkBox& b : line.boxes) context_.AddBoundingBox(b.left, b.top, b.right, b.bottom);
        context_.Clear();
        for (const auto& points : line.strokes) context_.AddStroke(points.data(), static_cast<int>(points.size()));
        context_.Recognize();
        std::vector<std::uint16_t> read;
        for (const LatticeNode* node : engine_.Search().BestPathNodes()) read.push_back(node->codes[node->selected]);
        return read;
    }

    SegmentationLattice* Lattice() { return engine_.Lattice().FirstLattice(); }
    bool SingleHypothesis() {
        const SegmentationLattice* lattice = Lattice();
        return lattice && lattice->sets.size() == 3 && lattice->sets[1].nodes.size() == 1;
    }
    const InkSet& Ink() { return (*engine_.InkSets())[0]; }
    LatticeManager& Manager() { return engine_.Lattice(); }
    const Recognizer& Search() { return engine_.Search(); }
    const ContextDictionary& Dictionary() const { return dictionary_; }

private:
    RecognitionEngine engine_;
    ContextDictionary dictionary_;
    RecognitionContextWithoutThread context_;
};

const LatticeNode* FindNode(SegmentationLattice& lattice, int first, int last) {
    for (std::size_t s = 1; s + 1 < lattice.sets.size(); ++s)
        for (const LatticeNode& node : lattice.sets[s].nodes)
            if (node.firstStroke == first && node.lastStroke == last) return &node;
    return nullptr;
}

struct Step {
    const LatticeNode* node = nullptr;
    std::uint16_t code = 0;
    int firstStroke = 0, lastStroke = 0;
};

// Why the lattice holds no usable node for strokes first ... last: the cut kinds that keep
// them from being one hypothesis.
std::string WhyNoNode(const InkSet& ink, int first, int last) {
    std::string why;
    const auto kindAt = [&](int k) { return ink.strokes[static_cast<std::size_t>(k)].cutKind; };
    if (first > 0 && kindAt(first) == NoCut) why += "no cut before stroke " + std::to_string(first) + "; ";
    if (static_cast<std::size_t>(last + 1) < ink.strokes.size() && kindAt(last + 1) == NoCut)
        why += "no cut before stroke " + std::to_string(last + 1) + "; ";
    for (int k = first + 1; k <= last; ++k) {
        if (kindAt(k) == CertainCut) why += "certain cut before stroke " + std::to_string(k) + "; ";
        if (kindAt(k) == LineStart) why += "line start at stroke " + std::to_string(k) + "; ";
    }
    return why.empty() ? "wider than the lattice takes" : why.substr(0, why.size() - 2);
}

// The pair model's log density of node after previous (codes b, c) as the search forms the
// features, the tops and bottoms moved by `shift` (the difference of the two nodes' line centres).
double PairScore(LineProbe& probe, const LatticeNode& previous, const LatticeNode& node, float shift, std::uint16_t b,
                 std::uint16_t c) {
    const float f0 = (static_cast<float>(previous.unionBox.top) + shift - static_cast<float>(node.unionBox.top)) /
                     static_cast<float>(node.lineHeight);
    const float f1 = (static_cast<float>(previous.unionBox.bottom) + shift - static_cast<float>(node.unionBox.bottom)) /
                     static_cast<float>(node.lineHeight);
    return probe.Search().PairModel().Score(f0, f1, b, c);
}

// A line start inside the path: the search scores the first node of a line after no character, so
// the pair model never sees where it sits against the character before; printed here as the model
// would score it, with the search's shift between the two line centres and with none (as one line).
void ExplainLineStarts(LineProbe& probe, const std::vector<Step>& path) {
    for (std::size_t k = 1; k < path.size(); ++k) {
        const LatticeNode* previous = path[k - 1].node;
        const LatticeNode* node = path[k].node;
        if (!previous || !node || node->kind != LineFirstNode) continue;
        const float shift = static_cast<float>(node->lineCentre - previous->lineCentre);
        std::printf(
            "line start before %s (strokes %d-%d, line centre %d after %d): the pair model is not asked (its "
            "log density asked: %.2f; on one line: %.2f)\n",
            TextOf(path[k].code).c_str(), node->firstStroke, node->lastStroke, node->lineCentre, previous->lineCentre,
            PairScore(probe, *previous, *node, shift, path[k - 1].code, path[k].code),
            PairScore(probe, *previous, *node, 0.0f, path[k - 1].code, path[k].code));
    }
}

// The node's and the search's terms of one path, printed step by step; returns the path's sum.
double ExplainPath(LineProbe& probe, const std::vector<Step>& path) {
    const NodeWeights& nw = probe.Manager().Weights();
    const SearchWeights& sw = probe.Search().Weights();
    double sum = 0;
    std::uint16_t a = 0, b = 0;
    const LatticeNode* previous = nullptr;
    std::printf(
        "| strokes | char | qw, qh | rank | online | offline | s1 | s2 | s3 | cut | joins | context | pair | bias | "
        "step |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Step& step : path) {
        if (!step.node || !step.node->valid) {
            std::printf("| %d-%d | %s | no node: %s |\n", step.firstStroke, step.lastStroke, TextOf(step.code).c_str(),
                        WhyNoNode(probe.Ink(), step.firstStroke, step.lastStroke).c_str());
            return NAN;
        }
        const LatticeNode& node = *step.node;
        const NodeCandidates candidates = probe.Manager().ScoreCandidates(node, probe.Ink());
        int rank = -1;
        for (std::size_t j = 0; j < candidates.terms.size(); ++j)
            if (candidates.terms[j].code == step.code) rank = static_cast<int>(j);
        const double t = node.blockCount - 1;
        const double wc = sw.contextIntercept + sw.contextSlope * t;
        const double wg = sw.geometryIntercept + sw.geometrySlope * t;
        // A lattice of one hypothesis is searched without the context term.
        const double context = probe.SingleHypothesis() ? 0.0 : wc * probe.Dictionary().LogProbability(a, b, step.code);
        double pair = 0;
        if (previous && node.kind != LineFirstNode) {
            const float shift = static_cast<float>(node.lineCentre - previous->lineCentre);
            pair = wg * PairScore(probe, *previous, node, shift, b, step.code);
        }
        // The ink's width and height in tenths of the character size, as the size model takes them.
        const double size = std::max(1.0, std::trunc(node.lineHeight));
        const std::string extent =
            std::to_string(static_cast<int>(10 * (node.unionBox.right - node.unionBox.left + 1) / size)) + ", " +
            std::to_string(static_cast<int>(10 * (node.unionBox.bottom - node.unionBox.top + 1) / size));
        const double cut = nw.startCut * node.startCutLogProbability;
        const double joins = nw.bridgedJoins * node.bridgedJoinLogProbability;
        if (rank < 0) {
            std::printf("| %d-%d | %s | %s | not a candidate | | | | | | %.2f | %.2f | %.2f | %.2f | %.2f | |\n",
                        node.firstStroke, node.lastStroke, TextOf(step.code).c_str(), extent.c_str(), cut, joins,
                        context, pair, sw.characterBias);
            return NAN;
        }
        const CandidateScoreTerms& c = candidates.terms[static_cast<std::size_t>(rank)];
        const double value = c.Score() + cut + joins + context + pair + sw.characterBias;
        sum += value;
        std::printf(
            "| %d-%d | %s | %s | %d | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |\n",
            node.firstStroke, node.lastStroke, TextOf(step.code).c_str(), extent.c_str(), rank + 1, c.online.Weighed(),
            c.offline.Weighed(), c.gap.Weighed(), c.size.Weighed(), c.position.Weighed(), cut, joins, context, pair,
            sw.characterBias, value);
        a = b;
        b = step.code;
        previous = &node;
    }
    std::printf("\nsum %.3f\n", sum);
    return sum;
}

void Explain(LineProbe& probe, const LineText& text, const SentLine& ink, const std::vector<std::uint16_t>& read) {
    std::printf("## %s read %s\n\n", TextOf(text.codes).c_str(), TextOf(read).c_str());
    const InkSet& inkSet = probe.Ink();
    std::printf(
        "| stroke | char | cut kind | gap | crossing | cut log p | join log p | size | line centre | box |\n"
        "|---|---|---|---|---|---|---|---|---|---|\n");
    for (std::size_t c = 0; c < ink.characters.size(); ++c) {
        const auto [first, count] = ink.characters[c];
        for (int s = first; s < first + count; ++s) {
            const Stroke& k = inkSet.strokes[static_cast<std::size_t>(s)];
            std::printf("| %d | %s | %d | %d | %d | %.2f | %.2f | %.0f | %d | %d,%d-%d,%d |\n", s,
                        TextOf(text.codes[c]).c_str(), k.cutKind, k.gapMeasure, k.crossingMeasure, k.cutLogProbability,
                        k.joinLogProbability, k.characterSize, k.lineCentre, k.boundingBox.left, k.boundingBox.top,
                        k.boundingBox.right, k.boundingBox.bottom);
        }
    }
    std::vector<Step> best;
    for (const LatticeNode* node : probe.Search().BestPathNodes())
        best.push_back({node, node->codes[node->selected], node->firstStroke, node->lastStroke});
    std::printf("\n### Best path\n\n");
    ExplainPath(probe, best);
    std::printf("the search's own score %.3f\n", probe.Search().BestFinalScore());
    ExplainLineStarts(probe, best);
    std::printf("\n");
    std::vector<Step> written;
    for (std::size_t c = 0; c < ink.characters.size(); ++c) {
        const auto [first, count] = ink.characters[c];
        written.push_back(
            {FindNode(*probe.Lattice(), first, first + count - 1), text.codes[c], first, first + count - 1});
    }
    std::printf("### Written text's path\n\n");
    ExplainPath(probe, written);
    std::printf("\n");
}

// "Read: …" with the lines, characters, character edits and error rate over all kinds, then per kind.
std::string ReadTally(const std::map<TextKind, LineCounts>& byKind) {
    LineCounts all;
    std::string kinds;
    for (const auto& [kind, counts] : byKind) {
        all.Add(counts);
        kinds += "; " + TextKindName(kind) + " " + Percent(counts.ErrorRate()) + " [" + std::to_string(counts.edits) +
                 " of " + std::to_string(counts.characters) + "]";
    }
    return "Read: " + std::to_string(all.lines) + " lines, " + std::to_string(all.characters) + " characters, CER " +
           Percent(all.ErrorRate()) + " [" + std::to_string(all.edits) + "]" + kinds + "\n";
}

int Run(const Options& options) {
    if (!SetResourceDirectory(options.modelDir.c_str()))
        throw std::runtime_error("cannot use the model folder " + options.modelDir);
    const DrawableTexts drawable(options, kLineTextStream);
    LineProbe probe(options.heavy, options.oneLine);
    if (options.pad) probe.SwitchCategoriesAsThePad();
    const linemodels::LineLayout layout;
    const modelbuilder::PenSettings pen;
    const std::vector<LineText>& texts = drawable.Texts();
    std::map<TextKind, LineCounts> byKind;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        const LineText& text = texts[t];
        if (!options.only.empty() && !options.only.contains(TextOf(text.codes))) continue;
        if (options.pad && !PadCanAnswer(text.codes)) continue;
        const std::vector<const linemodels::Glyph*> line = drawable.GlyphsOf(text);
        SentLine ink;
        if (options.boxed) {
            auto random = modelbuilder::DeterministicRandom::ForStream(options.seed, kBoxedLineInkStream, t);
            ink = AsDrawn(BoxedLineInk(line, pen, random));
        } else {
            auto random = modelbuilder::DeterministicRandom::ForStream(options.seed, kFreeLineInkStream, t);
            const LineInk drawn = FreeLineInk(line, layout, random);
            ink = options.pad ? AsThePadSends(drawn) : AsDrawn(drawn);
        }
        const std::vector<std::uint16_t> read = probe.Read(ink);
        byKind[text.kind].Add(text.codes, read, 0.0);
        if (options.misread && read == text.codes) continue;
        Explain(probe, text, ink, read);
    }
    std::printf("%s", ReadTally(byKind).c_str());
    return 0;
}

}  // namespace

}  // namespace velmora::report

int main(int argc, char** argv) {
    return velmora::report::RunReportCommand("velmora-line-explain", argc, argv, velmora::report::ParseOptions,
                                             velmora::report::Run);
}
