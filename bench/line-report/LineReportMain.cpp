// The line report: held-out synthetic lines of 2 to 10 characters (kana words, kanji compounds and
// phrases from the word lists the context dictionary is built from) written without writing boxes
// and, a second time, one character per writing box, recognised through the engine's exported
// global family; character error rate, whole lines read exactly and time per line by line length,
// boxed single characters through the global family against the one-character call, and the free
// lines the input pad can answer as the pad sends them.
//
//   velmora-line-report [model-folder] [--out report.md] [--classes small|standard|extended]
//       [--per-length N] [--min-length N] [--max-length N] [--seed N] [--kanjivg DIR] [--ipadic DIR]
//
// The ink is drawn under the report's own seed, never the line models' training seed; the phrases
// are joins of words that the lists do not hold.
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "ReportCommand.h"
#include "Common/FileIO.h"
#include "DrawableTexts.h"
#include "IpadicWords.h"
#include "LineEngine.h"
#include "LineInk.h"
#include "LineReportStreams.h"
#include "LineTally.h"
#include "LineTexts.h"

namespace velmora::report {

namespace {

struct Options : LineTextOptions {
    std::string modelDir = VELMORA_DIST_DIR "/Recog";
    std::string outFile;
    Options() {
        kanjivgDir = VELMORA_KANJIVG_DIR;
        ipadicDir = linemodels::kIpadicDirectory;
        seed = kLineReportSeed;
    }
};

// Targets the report states its results against.
constexpr double kTargetErrorRate = 0.05;
constexpr double kTargetTenCharacterMilliseconds = 50;

Options ParseOptions(int argc, char** argv) {
    Options options;
    ForEachWord(argc, argv, [&](const std::string& arg, const NextWord& value) {
        if (arg == "--out") {
            options.outFile = value();
            return;
        }
        if (ParseLineTextOption(arg, value, options)) return;
        if (arg.empty() || arg[0] == '-') throw std::invalid_argument("unknown option " + arg);
        options.modelDir = arg;
    });
    CheckLineTextOptions(options);
    return options;
}

struct BoxedCharacters {
    int samples = 0;
    int globalRight = 0;
    int oneCharacterRight = 0;
};

struct Misreading {
    TextKind kind = TextKind::KanaWord;
    std::vector<std::uint16_t> written, read;
};

// The first misread lines of each section are listed, to show what kind of errors dominate.
constexpr std::size_t kListedMisreadings = 15;

// One way of writing the lines: its counts by kind and over all, and its first misread lines.
struct LineSection {
    std::map<TextKind, LineTally> byKind;
    LineTally all;
    std::vector<Misreading> misread;

    void Add(const LineText& text, const Reading& reading) {
        byKind[text.kind].Add(text.codes, reading.codes, reading.seconds);
        all.Add(text.codes, reading.codes, reading.seconds);
        if (reading.codes != text.codes && misread.size() < kListedMisreadings)
            misread.push_back({text.kind, text.codes, reading.codes});
    }
};

struct Results {
    LineSection free, boxed, pad;
    BoxedCharacters characters;
};

std::string MisreadTable(const std::vector<Misreading>& misread) {
    std::string table = "| kind | written | read |\n|---|---|---|\n";
    for (const Misreading& m : misread)
        table += "| " + TextKindName(m.kind) + " | " + Utf8Text(m.written) + " | " + Utf8Text(m.read) + " |\n";
    return table;
}

std::string KindTable(const std::map<TextKind, LineTally>& byKind) {
    std::string table =
        "| kind | lines | characters | CER | exact lines | ms per line | ms per 10 characters |\n"
        "|---|---|---|---|---|---|---|\n";
    for (const TextKind kind : kTextKinds) {
        const auto it = byKind.find(kind);
        if (it == byKind.end()) continue;
        const LineCounts c = it->second.Total();
        char row[256];
        std::snprintf(row, sizeof row, "| %s | %d | %lld | %s | %s | %.1f | %.1f |\n", TextKindName(kind).c_str(),
                      c.lines, c.characters, Percent(c.ErrorRate()).c_str(), Percent(c.ExactShare()).c_str(),
                      c.MillisecondsPerLine(), c.MillisecondsPerTenCharacters());
        table += row;
    }
    return table;
}

std::string Verdict(const LineTally& tally) {
    const LineCounts all = tally.Total();
    const auto ten = tally.ByLength().find(10);
    const double tenMs =
        ten != tally.ByLength().end() ? ten->second.MillisecondsPerLine() : all.MillisecondsPerTenCharacters();
    char text[256];
    std::snprintf(text, sizeof text,
                  "CER %s (target at most %s: %s); a 10-character line %.1f ms (target at most %.0f ms: %s)\n",
                  Percent(all.ErrorRate()).c_str(), Percent(kTargetErrorRate).c_str(),
                  all.ErrorRate() <= kTargetErrorRate ? "met" : "not met", tenMs, kTargetTenCharacterMilliseconds,
                  tenMs <= kTargetTenCharacterMilliseconds ? "met" : "not met");
    return text;
}

// A section's heading, its introduction (empty or ending in a blank line), its tables, its verdict
// and its first misread lines.
std::string SectionText(const std::string& title, const std::string& introduction, const LineSection& section,
                        const std::string& misreadLines) {
    return "## " + title + "\n\n" + introduction + section.all.Table() + "\n" + KindTable(section.byKind) + "\n" +
           Verdict(section.all) + "\n### First misread " + misreadLines + "\n\n" + MisreadTable(section.misread);
}

std::string Report(const Options& options, const Results& r) {
    std::string out = "# Line recognition report\n\nModels: " + options.modelDir + "; " +
                      std::to_string(options.texts.perLengthAndKind) + " texts per kind and length " +
                      std::to_string(options.texts.minLength) + " ... " + std::to_string(options.texts.maxLength) +
                      ", seed " + std::to_string(options.seed) +
                      ". The ink is drawn under this seed, never the line models' own; kana words and kanji "
                      "compounds are entries of the word lists the context dictionary learns from, phrases join "
                      "such words with particles into texts the lists do not hold.\n\n";
    out += SectionText("Free lines (no writing boxes)", "", r.free, "free lines");
    out += "\n" + SectionText("Boxed lines (one writing box per character)", "", r.boxed, "boxed lines");
    out += "\n" + SectionText("Free lines as the input pad sends them",
                              "The free lines' own ink, of the texts whose every character the pad lets the engine "
                              "answer (hiragana and level-1 kanji), through the pad's call: its category switches, "
                              "no writing box, every third point.\n\n",
                              r.pad, "lines as the input pad sends them");
    const BoxedCharacters& c = r.characters;
    const auto share = [&](int right) { return Percent(c.samples ? static_cast<double>(right) / c.samples : 0.0); };
    out += "\n## Boxed single characters\n\n| call | samples | top-1 |\n|---|---|---|\n";
    out +=
        "| global family (through the lattice) | " + std::to_string(c.samples) + " | " + share(c.globalRight) + " |\n";
    out += "| one-character call | " + std::to_string(c.samples) + " | " + share(c.oneCharacterRight) + " |\n";
    return out;
}

int Run(const Options& options) {
    const DrawableTexts drawable(options, kLineTextStream);
    const std::vector<LineText>& texts = drawable.Texts();

    LineEngine engine(options.modelDir);
    Results results;
    const linemodels::LineLayout layout;
    const modelbuilder::PenSettings pen;
    // The free ink of the texts the input pad can answer, read again as the pad sends it at the end.
    std::vector<std::pair<const LineText*, LineInk>> padLines;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        const LineText& text = texts[t];
        const std::vector<const linemodels::Glyph*> line = drawable.GlyphsOf(text);

        auto freeRandom = modelbuilder::DeterministicRandom::ForStream(options.seed, kFreeLineInkStream, t);
        LineInk freeInk = FreeLineInk(line, layout, freeRandom);
        results.free.Add(text, engine.ReadLine(freeInk));
        if (PadCanAnswer(text.codes)) padLines.emplace_back(&text, std::move(freeInk));

        auto boxedRandom = modelbuilder::DeterministicRandom::ForStream(options.seed, kBoxedLineInkStream, t);
        const LineInk boxedInk = BoxedLineInk(line, pen, boxedRandom);
        results.boxed.Add(text, engine.ReadLine(boxedInk));

        for (int i = 0; i < static_cast<int>(text.codes.size()); ++i) {
            const std::uint16_t truth = text.codes[static_cast<std::size_t>(i)];
            ++results.characters.samples;
            if (engine.ReadBoxedCharacter(boxedInk, i) == truth) ++results.characters.globalRight;
            if (engine.OneCharacterCall(boxedInk, i) == truth) ++results.characters.oneCharacterRight;
        }
    }

    // Last, since the pad's switches stay for the rest of the run.
    engine.SwitchCategoriesAsThePad();
    for (const auto& [text, ink] : padLines) results.pad.Add(*text, engine.ReadLineAsThePad(ink));

    const std::string report = Report(options, results);
    std::cout << report;
    if (!options.outFile.empty()) {
        const std::vector<std::uint8_t> bytes(report.begin(), report.end());
        if (!WriteFileAtomically(options.outFile, bytes))
            throw std::runtime_error(options.outFile + ": cannot be written");
    }
    return 0;
}

}  // namespace

}  // namespace velmora::report

int main(int argc, char** argv) {
    return velmora::report::RunReportCommand("velmora-line-report", argc, argv, velmora::report::ParseOptions,
                                             velmora::report::Run);
}
