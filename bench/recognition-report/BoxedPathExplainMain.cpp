// Why the tracing check reads a sample differently from the one-character recognizer: runs the
// report's held-out samples through the engine's boxed path as the tracing task calls it, and for
// every sample it gets wrong prints the lattice it searched (nodes, their boxes and sizes) and,
// per candidate, the terms of its node score: the two classifiers' scores and the three structure
// scores with their weights. Beside it, the one-character recognizer on the original ink in its
// writing box, on the ink the check sends in the check's box and in the ink's own box, so that
// thinning, the size the classifiers see and the node scoring can be told apart. A closing table
// counts the causes per group.
//
// With --small-forms it prints instead, for every kana with a small form, how well the best rule
// on the ink's size in the box, and on its size and place, tells the two forms' samples apart.
// With --online-factors it prints instead, per group and for each factor, the task's verdict on
// what the tracing check and the one-character recognizer would read first were every online
// score that many times larger (OnlineScaleSweep.h): how the online score scale balances the
// classifiers in both paths. --structure-factor weighs the check's structure scores by X as well
// (the structure model's statistics set their scale).
//
//   velmora-boxed-explain [model-folder] [--classes small|standard|extended] [--samples N] [--kana-samples N]
//       [--per-group N] [--seed N] [--kanjivg DIR] [--only CHARACTERS] [--all] [--small-forms]
//       [--online-factors X,Y,...] [--structure-factor X]
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ReportCommand.h"
#include "TracingVerdict.h"
#include "Common/ModelFileNames.h"
#include "Common/ResourceDirectory.h"
#include "LatticeManager/LatticeManager.h"
#include "Recognizer/ContextDictionary.h"
#include "Recognizer/RecognitionContext.h"
#include "Recognizer/RecognitionEngine.h"
#include "OnlineScaleSweep.h"
#include "ReportGroups.h"
#include "SampleSynthesizer.h"
#include "SmallFormSeparation.h"
#include "SmallKana.h"
#include "TracingCapture.h"
#include "platform/core/TextEncoding.h"

namespace velmora::report {

namespace {

constexpr int kShownCandidates = 5;

struct Options {
    std::string modelDir = VELMORA_DIST_DIR "/Recog";
    SampleChoice samples{.kanjivgDir = VELMORA_KANJIVG_DIR};
    std::u32string only;  // empty: every character of the groups
    bool all = false;     // explain every sample, not only the wrong ones
    bool smallForms = false;
    std::vector<double> onlineFactors;  // not empty: the online scale sweep
    double structureFactor = 1;         // the sweep's weighing of the check's structure scores
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    ForEachWord(argc, argv, [&](const std::string& arg, const NextWord& value) {
        if (options.samples.TakeOption(arg, value)) return;
        if (arg == "--only") {
            options.only = platform::DecodeUtf8(value());
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--small-forms") {
            options.smallForms = true;
        } else if (arg == "--online-factors") {
            std::stringstream list(value());
            for (std::string item; std::getline(list, item, ',');) {
                const double factor = std::atof(item.c_str());
                if (!(factor > 0)) throw std::invalid_argument("--online-factors wants positive numbers: " + item);
                options.onlineFactors.push_back(factor);
            }
        } else if (arg == "--structure-factor") {
            options.structureFactor = std::atof(value().c_str());
            if (!(options.structureFactor >= 0)) throw std::invalid_argument("--structure-factor wants a number from 0 up");
        } else if (!arg.empty() && arg[0] != '-') {
            options.modelDir = arg;
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    });
    return options;
}

std::string SjisText(std::uint16_t code) {
    if (code == 0) return "-";
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    return platform::Cp932ToUtf8(std::string_view(bytes, 2));
}

char32_t FirstCodePoint(const std::string& utf8) {
    const std::u32string decoded = platform::DecodeUtf8(utf8);
    return decoded.empty() ? 0 : decoded[0];
}

// The tracing task's own verdict: the first character, or its look-alike.
bool CountsAsRight(const std::string& answer, char32_t truth) {
    return tracing::AnswerMatches(answer, platform::EncodeUtf8(truth));
}

// What the one-character recognizer answers first for a point list in a box of the given side.
std::string FirstOneCharacter(VelmoraCharacterRecognizer& recognizer, const std::vector<RawPoint>& points,
                              const Box& box) {
    recognizer.SetCharacterBox(box.right, box.bottom, box.left, box.top);
    if (!recognizer.RecognizePointList(RawPointList{points.data(), static_cast<std::int32_t>(points.size())}))
        return {};
    const auto candidates = recognizer.Candidates();
    return candidates.empty() ? std::string() : SjisText(candidates[0].code);
}

// The sent ink as the one-character recognizer takes strokes.
std::string FirstOneCharacterOnSent(VelmoraCharacterRecognizer& recognizer,
                                    const std::vector<std::vector<modules::InkPoint>>& sent, const Box& box) {
    std::vector<Stroke> strokes(sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) strokes[i].points = sent[i];
    RawPointList list;
    recognizer.StrokesToPointList(strokes.data(), static_cast<int>(strokes.size()), list);
    const std::vector<RawPoint> points(list.Points().begin(), list.Points().end());
    return FirstOneCharacter(recognizer, points, box);
}

std::string FormatTerms(const CandidateScoreTerms& c) {
    char line[256];
    std::snprintf(
        line, sizeof line, "%s score %.2f = online %.1f→%.2f offline %.0f→%.2f s1 %.2f→%.2f s2 %.2f→%.2f s3 %.2f→%.2f",
        SjisText(c.code).c_str(), c.Score(), c.online.score, c.online.Weighed(), c.offline.score, c.offline.Weighed(),
        c.gap.score, c.gap.Weighed(), c.size.score, c.size.Weighed(), c.position.score, c.position.Weighed());
    return line;
}

// Why a wrong answer won, in the first matching term: the classifiers already ranked it first,
// or the structure score that favoured it most over the true character.
std::string Cause(const std::vector<CandidateScoreTerms>& terms, char32_t truth, int nodeCount) {
    if (nodeCount > 1) return "split into several nodes";
    if (terms.empty()) return "no candidates";
    const auto isTruth = [&](const CandidateScoreTerms& c) { return FirstCodePoint(SjisText(c.code)) == truth; };
    const auto right = std::find_if(terms.begin(), terms.end(), isTruth);
    if (right == terms.end()) return "truth not among the candidates";
    const auto best = std::max_element(
        terms.begin(), terms.end(),
        [](const CandidateScoreTerms& a, const CandidateScoreTerms& b) { return a.Score() < b.Score(); });
    const double classifierGap =
        (best->online.Weighed() + best->offline.Weighed()) - (right->online.Weighed() + right->offline.Weighed());
    if (classifierGap > 0) return "classifiers prefer the answer";
    const double d1 = best->gap.Weighed() - right->gap.Weighed();
    const double d2 = best->size.Weighed() - right->size.Weighed();
    const double d3 = best->position.Weighed() - right->position.Weighed();
    if (d2 >= d1 && d2 >= d3) return "size score s2";
    if (d1 >= d3) return "gap score s1";
    return "position score s3";
}

// A share as the tables print it: "93.1 %".
std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", 100 * share);
    return text;
}

// The small-form table: the samples of every kana that has a small form or is one, sent as the
// check sends them, measured in the check's writing box.
int RunSmallForms(const Options& options) {
    auto groups = options.samples.Groups();
    for (auto& group : groups)
        std::erase_if(group.characters, [](const modelbuilder::CharacterClass& c) {
            return !modelbuilder::HasSmallOrLargeForm(c.codePoint);
        });
    std::vector<BoxedInk> inks;
    for (const ReportSample& sample : options.samples.Samples(groups)) {
        BoxedInk ink{sample.truth.codePoint, Box::Empty()};
        for (const auto& stroke : SentStrokes(sample.pen))
            for (const auto& p : stroke) ink.ink.Unite(p.x, p.y);
        inks.push_back(ink);
    }
    const Box writingBox{0, 0, kWritingArea, kWritingArea};
    std::cout << "| small form | large form | samples | by size in the box | by size and place |\n"
                 "|---|---|---|---|---|\n";
    double size = 0, place = 0;
    const auto rows = SeparateSmallForms(inks, writingBox);
    for (const FormSeparation& row : rows) {
        std::cout << "| " << platform::EncodeUtf8(row.small) << " | " << platform::EncodeUtf8(row.large) << " | "
                  << row.samples << " | " << Percent(row.bySize) << " | " << Percent(row.bySizeAndPlace) << " |\n";
        size += row.bySize;
        place += row.bySizeAndPlace;
    }
    if (!rows.empty())
        std::cout << "| all pairs (mean) | | | " << Percent(size / rows.size()) << " | " << Percent(place / rows.size())
                  << " |\n";
    return 0;
}

// The tracing task's default context on an engine of its own, with the task's category switches;
// the models are those of the resource directory set before it is made.
class TracingCheck {
public:
    TracingCheck() : dictionary_(MakeResourcePath(kContextDictionaryFileName)), context_(engine_) {
        if (engine_.Failed()) throw std::runtime_error("the models do not load");
        // The default context that the tracing task calls searches with the shipped context
        // dictionary (it outlives the context that borrows it).
        context_.AttachDictionary(&dictionary_);
        for (const int category : {kAlphabet, kJis2Kanji, kNumeric, kSymbol, kGreek, kPunctuation})
            context_.SetCategory(category, false);
    }

    // Recognises the character as the task captures and sends it; the first character read, empty
    // for none.
    std::string Read(const modelbuilder::PenCharacter& pen) {
        const modules::StrokeList captured = CapturedStrokes(pen);
        const modules::WritingBox box = SentWritingBox(captured);
        context_.ClearBoundingBoxes();
        context_.AddBoundingBox(box.left, box.top, box.right, box.bottom);
        context_.Clear();
        for (const auto& stroke : SentStrokes(captured))
            context_.AddStroke(stroke.data(), static_cast<int>(stroke.size()));
        context_.Recognize();
        const TextResult* result = context_.GetRecognitionResult();
        const std::string text = result && result->text ? std::string(result->text) : std::string();
        return text.size() >= 2 ? platform::Cp932ToUtf8(std::string_view(text).substr(0, 2)) : "";
    }

    // The nodes of the last reading's lattice, set after set.
    std::vector<const LatticeNode*> Nodes() {
        std::vector<const LatticeNode*> nodes;
        if (SegmentationLattice* lattice = engine_.Lattice().FirstLattice())
            for (std::size_t s = 1; s + 1 < lattice->sets.size(); ++s)
                for (const LatticeNode& node : lattice->sets[s].nodes) nodes.push_back(&node);
        return nodes;
    }
    const InkSet& Ink() { return (*engine_.InkSets())[0]; }
    LatticeManager& Lattice() { return engine_.Lattice(); }

    static constexpr Box kWritingBox{0, 0, kWritingArea, kWritingArea};

private:
    RecognitionEngine engine_;
    ContextDictionary dictionary_;
    RecognitionContext context_;
};

std::unique_ptr<TracingCheck> OpenTracingCheck(const std::string& modelDir) {
    if (!SetResourceDirectory(modelDir.c_str())) throw std::runtime_error("cannot use the model folder " + modelDir);
    return std::make_unique<TracingCheck>();
}

// The groups, cut down to the --only characters when given.
std::vector<ReportGroup> ChosenGroups(const Options& options) {
    auto groups = options.samples.Groups();
    if (!options.only.empty())
        for (auto& group : groups)
            std::erase_if(group.characters, [&](const modelbuilder::CharacterClass& c) {
                return options.only.find(c.codePoint) == std::u32string::npos;
            });
    return groups;
}

// The one-character recognizer's candidates for the points in the box, with their two scores.
std::vector<ScoredCandidate> FusionCandidates(VelmoraCharacterRecognizer& recognizer,
                                              const std::vector<RawPoint>& points, const Box& box) {
    recognizer.SetCharacterBox(box.right, box.bottom, box.left, box.top);
    std::vector<ScoredCandidate> out;
    if (!recognizer.RecognizePointList(RawPointList{points.data(), static_cast<std::int32_t>(points.size())}))
        return out;
    for (const RecognizerCandidate& c : recognizer.Candidates())
        if (c.code != 0) out.push_back({static_cast<std::uint16_t>(c.code), c.onlineScore, c.offlineScore, 0.0});
    return out;
}

// Per group and factor, the verdict on what the check's node score and the one-character fusion
// put first with every online score weighed that many times. A check that read its sample through
// more than one node keeps its actual reading at every factor.
int RunOnlineFactors(const Options& options) {
    auto check = OpenTracingCheck(options.modelDir);
    VelmoraCharacterRecognizer oneCharacter;
    if (oneCharacter.HasLoadFailed()) throw std::runtime_error("the one-character recognizer does not load");
    oneCharacter.SetCandidateCount(kLatticeCandidateCount);
    const auto groups = ChosenGroups(options);
    const std::size_t factors = options.onlineFactors.size();
    struct Tally {
        int samples = 0, multiNode = 0;
        std::vector<int> check, call;
    };
    std::vector<Tally> tallies(groups.size(), Tally{0, 0, std::vector<int>(factors), std::vector<int>(factors)});
    for (const ReportSample& sample : options.samples.Samples(groups)) {
        Tally& tally = tallies[static_cast<std::size_t>(sample.group)];
        ++tally.samples;
        const char32_t truth = sample.truth.codePoint;
        const std::string read = check->Read(sample.pen);
        const auto nodes = check->Nodes();
        std::vector<ScoredCandidate> node;
        double onlineWeight = 0, offlineWeight = 0;
        if (nodes.size() == 1) {
            for (const CandidateScoreTerms& c : check->Lattice().ScoreCandidates(*nodes[0], check->Ink()).terms) {
                onlineWeight = c.online.weight;
                offlineWeight = c.offline.weight;
                node.push_back({c.code, c.online.score, c.offline.score,
                                c.gap.Weighed() + c.size.Weighed() + c.position.Weighed()});
            }
        } else {
            ++tally.multiNode;
        }
        const Box penBox{0, 0, sample.pen.boxSize - 1, sample.pen.boxSize - 1};
        const auto fusion = FusionCandidates(oneCharacter, modelbuilder::PenCharacterToPoints(sample.pen), penBox);
        for (std::size_t f = 0; f < factors; ++f) {
            const double k = options.onlineFactors[f];
            if (nodes.size() == 1) {
                const int best = BestCandidate(node, onlineWeight, offlineWeight, k, options.structureFactor);
                tally.check[f] += best >= 0 && CountsAsRight(SjisText(node[best].code), truth);
            } else {
                tally.check[f] += CountsAsRight(read, truth);
            }
            const int best = BestCandidate(fusion, kOnlineFusionWeight, kOfflineFusionWeight, k);
            tally.call[f] += best >= 0 && CountsAsRight(SjisText(fusion[best].code), truth);
        }
    }
    std::cout << "| Group | Samples | read through several nodes |";
    for (const double k : options.onlineFactors) std::cout << " check x" << k << " | one-character x" << k << " |";
    std::cout << "\n|---|---|---|";
    for (std::size_t f = 0; f < factors; ++f) std::cout << "---|---|";
    std::cout << "\n";
    Tally all{0, 0, std::vector<int>(factors), std::vector<int>(factors)};
    for (std::size_t g = 0; g <= groups.size(); ++g) {
        if (g < groups.size()) {
            const Tally& t = tallies[g];
            all.samples += t.samples;
            all.multiNode += t.multiNode;
            for (std::size_t f = 0; f < factors; ++f) {
                all.check[f] += t.check[f];
                all.call[f] += t.call[f];
            }
        }
        const Tally& t = g < groups.size() ? tallies[g] : all;
        if (t.samples == 0) continue;
        std::cout << "| " << (g < groups.size() ? groups[g].name : "all") << " | " << t.samples << " | " << t.multiNode
                  << " |";
        for (std::size_t f = 0; f < factors; ++f)
            std::cout << " " << Percent(static_cast<double>(t.check[f]) / t.samples) << " | "
                      << Percent(static_cast<double>(t.call[f]) / t.samples) << " |";
        std::cout << "\n";
    }
    return 0;
}

int Run(const Options& options) {
    if (options.smallForms) return RunSmallForms(options);
    if (!options.onlineFactors.empty()) return RunOnlineFactors(options);
    auto check = OpenTracingCheck(options.modelDir);
    VelmoraCharacterRecognizer oneCharacter;
    if (oneCharacter.HasLoadFailed()) throw std::runtime_error("the one-character recognizer does not load");
    oneCharacter.SetCandidateCount(10);

    const auto groups = ChosenGroups(options);
    const auto samples = options.samples.Samples(groups);

    struct Tally {
        int samples = 0, tracingRight = 0, oneCharacterRight = 0, sentRight = 0, inkBoxRight = 0, nodeBoxRight = 0;
        std::map<std::string, int> causes;
    };
    std::vector<Tally> tallies(groups.size());
    const Box writingBox = TracingCheck::kWritingBox;
    for (const ReportSample& sample : samples) {
        Tally& tally = tallies[static_cast<std::size_t>(sample.group)];
        ++tally.samples;
        const char32_t truth = sample.truth.codePoint;
        const auto sent = SentStrokes(sample.pen);

        const std::string tracing = check->Read(sample.pen);

        const Box penBox{0, 0, sample.pen.boxSize - 1, sample.pen.boxSize - 1};
        const std::string original =
            FirstOneCharacter(oneCharacter, modelbuilder::PenCharacterToPoints(sample.pen), penBox);
        const std::string sentAnswer = FirstOneCharacterOnSent(oneCharacter, sent, writingBox);
        Box inkBox = Box::Empty();
        for (const auto& stroke : sent)
            for (const auto& p : stroke) inkBox.Unite(p.x, p.y);
        const std::string inkBoxAnswer = FirstOneCharacterOnSent(oneCharacter, sent, inkBox);

        const bool tracingRight = CountsAsRight(tracing, truth);
        tally.tracingRight += tracingRight;
        tally.oneCharacterRight += CountsAsRight(original, truth);
        tally.sentRight += CountsAsRight(sentAnswer, truth);
        tally.inkBoxRight += CountsAsRight(inkBoxAnswer, truth);

        const InkSet& ink = check->Ink();
        const std::vector<const LatticeNode*> nodes = check->Nodes();
        std::vector<CandidateScoreTerms> terms;
        if (nodes.size() == 1) terms = check->Lattice().ScoreCandidates(*nodes[0], ink).terms;
        if (!terms.empty()) tally.nodeBoxRight += CountsAsRight(SjisText(terms[0].code), truth);
        if (tracingRight && !options.all) continue;

        const std::string cause = tracingRight ? "right" : Cause(terms, truth, static_cast<int>(nodes.size()));
        ++tally.causes[cause];
        std::ostringstream out;
        out << groups[static_cast<std::size_t>(sample.group)].name << " " << platform::EncodeUtf8(truth) << ": tracing "
            << (tracing.empty() ? "-" : tracing) << ", one-character " << (original.empty() ? "-" : original)
            << ", on the sent ink " << (sentAnswer.empty() ? "-" : sentAnswer) << "; " << cause << "\n";
        for (const LatticeNode* node : nodes) {
            const Stroke& first = ink.strokes[node->firstStroke];
            out << "  node strokes " << node->firstStroke << "-" << node->lastStroke
                << (node->valid ? "" : " (invalid)") << " ink " << node->unionBox.left << "," << node->unionBox.top
                << "-" << node->unionBox.right << "," << node->unionBox.bottom << " recognition box "
                << node->recognitionBox.left << "," << node->recognitionBox.top << "-" << node->recognitionBox.right
                << "," << node->recognitionBox.bottom << " size " << first.effectiveSize << " centre "
                << node->lineCentre << "\n";
        }
        std::vector<CandidateScoreTerms> ranked = terms;
        std::stable_sort(ranked.begin(), ranked.end(), [](const CandidateScoreTerms& a, const CandidateScoreTerms& b) {
            return a.Score() > b.Score();
        });
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            const bool isTruth = FirstCodePoint(SjisText(ranked[i].code)) == truth;
            if (static_cast<int>(i) < kShownCandidates || isTruth)
                out << "    " << (isTruth ? "* " : "  ") << i + 1 << ". " << FormatTerms(ranked[i]) << "\n";
        }
        std::cout << out.str();
    }

    std::cout << "\n| Group | Samples | tracing check | one-character | one-character on the sent ink | the same in "
                 "the ink's own box | classifiers in the node's box | causes of the tracing errors |\n"
                 "|---|---|---|---|---|---|---|---|\n";
    const auto percent = [](int part, int whole) { return Percent(whole ? static_cast<double>(part) / whole : 0.0); };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Tally& t = tallies[g];
        if (t.samples == 0) continue;
        std::string causes;
        for (const auto& [cause, count] : t.causes)
            if (cause != "right") causes += (causes.empty() ? "" : ", ") + cause + " " + std::to_string(count);
        std::cout << "| " << groups[g].name << " | " << t.samples << " | " << percent(t.tracingRight, t.samples)
                  << " | " << percent(t.oneCharacterRight, t.samples) << " | " << percent(t.sentRight, t.samples)
                  << " | " << percent(t.inkBoxRight, t.samples) << " | " << percent(t.nodeBoxRight, t.samples) << " | "
                  << causes << " |\n";
    }
    return 0;
}

}  // namespace

}  // namespace velmora::report

int main(int argc, char** argv) {
    return velmora::report::RunReportCommand("velmora-boxed-explain", argc, argv, velmora::report::ParseOptions,
                                             velmora::report::Run);
}
