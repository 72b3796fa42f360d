/*
 * Runs the estimation of the line models from words and glyphs and stores the results. Geometry
 * models and gap samples both come from composed lines: the structure and pair builders receive
 * the same lines with the same measurements, while the gap samples go on to the SVM trainer. Each
 * line draws from its own random stream, keyed by seed, purpose and index, so its content does not
 * depend on the lines made before it. WriteLineModels takes the finished models and writes one
 * file for each.
 */
#include "LineModelBuild.h"

#include <filesystem>
#include <stdexcept>

#include "ChildWritingAugmenter.h"
#include "Common/ModelFileNames.h"
#include "GapTrainingTexts.h"
#include "LineGeometry.h"
#include "PairModelBuilder.h"
#include "Recognizer/ContextDictionaryImage.h"
#include "StructureModelBuilder.h"

namespace velmora::linemodels {

namespace {

// The numbers keep the purposes apart under one seed. If training and held-out lines shared one,
// line i would be the same in both and the held-out accuracy would mean nothing.
constexpr std::uint64_t kGeometryStream = 1;
constexpr std::uint64_t kGapTrainingStream = 2;
constexpr std::uint64_t kGapHeldOutStream = 3;
constexpr std::uint64_t kBoxedStream = 4;

std::vector<const Glyph*> RandomGlyphs(const std::vector<Glyph>& glyphs, int count,
                                       modelbuilder::DeterministicRandom& random) {
    std::vector<const Glyph*> line;
    // The upper bound of UniformInt is included, hence size - 1. Both callers refuse an empty
    // glyph list before they get here.
    for (int i = 0; i < count; ++i)
        line.push_back(&glyphs[static_cast<std::size_t>(random.UniformInt(0, static_cast<int>(glyphs.size()) - 1))]);
    return line;
}

}  // namespace

ContextDictionaryTables BuildContextDictionary(const std::vector<WeightedWord>& words) {
    ContextStatistics statistics;
    // The tables cover what has been added when BuildTables runs, so all words go in first.
    for (const auto& w : words) statistics.AddWord(w);
    return statistics.BuildTables();
}

GeometryModels BuildGeometryModels(const std::vector<Glyph>& glyphs, const LineModelSettings& settings) {
    if (glyphs.empty()) throw std::invalid_argument("no glyphs for the geometry models");
    std::vector<std::uint16_t> codes;
    std::vector<PairCharacter> characters;
    for (const auto& g : glyphs) {
        codes.push_back(g.sjis);
        characters.push_back({g.sjis, g.codePoint});
    }
    StructureModelBuilder structure(codes);
    PairModelBuilder pairs(characters);
    for (std::size_t c = 0; c < glyphs.size(); ++c) {
        for (int s = 0; s < settings.linesPerCharacter; ++s) {
            // The character index fills the bits above the low 16 and the repetition the low ones:
            // c = 3, s = 5 gives 196,613. Streams stay distinct while s is below 65,536.
            auto random = modelbuilder::DeterministicRandom::ForStream(settings.seed, kGeometryStream,
                                                                       (c << 16) | static_cast<std::uint64_t>(s));
            auto sequence = RandomGlyphs(glyphs, settings.glyphsPerLine, random);
            // Overwrites one random position with the current character, so each character occurs
            // in at least linesPerCharacter lines whatever the random draw gives. This needs
            // glyphsPerLine to be at least 1.
            sequence[static_cast<std::size_t>(random.UniformInt(0, settings.glyphsPerLine - 1))] = &glyphs[c];
            const auto line = ComposeLine(sequence, settings.layout, random);
            const auto values = MeasureLine(line);
            structure.AddLine(line, values);
            pairs.AddLine(line, values);
        }
        // The engine scores boxed characters with the same model, measured against their box. They
        // are written as a child writes them: the design glyph alone gives a size spread far
        // narrower than real handwriting, and every kanji drawn a little wide or flat would lose.
        for (int s = 0; s < settings.boxedPerCharacter; ++s) {
            auto random = modelbuilder::DeterministicRandom::ForStream(settings.seed, kBoxedStream,
                                                                       (c << 16) | static_cast<std::uint64_t>(s));
            // The strength is drawn anew for each sample, between 0 and layout.maxStrength, so the
            // box statistics see a range of distortions and not a single one.
            const auto strokes = modelbuilder::AugmentStrokes(
                glyphs[c].strokes, modelbuilder::TrainingAugmentation(random.Uniform(0, settings.layout.maxStrength)),
                random);
            structure.AddBoxedCharacter(glyphs[c].sjis, modelbuilder::RenderPenInput(strokes, {}, random));
        }
    }
    return {structure.StructureTables(), structure.PositionTables(), pairs.Tables()};
}

std::vector<GapSample> CollectSyntheticGapSamples(const std::vector<Glyph>& glyphs, const LineModelSettings& settings,
                                                  int lineCount, bool heldOut, const std::vector<WeightedWord>& words) {
    if (glyphs.empty()) throw std::invalid_argument("no glyphs for the gap classifier");
    const GapTrainingTexts texts(glyphs, words);
    std::vector<GapSample> samples;
    for (int i = 0; i < lineCount; ++i) {
        // Keyed by the line index alone, so a larger lineCount keeps the earlier lines and adds
        // new ones after them.
        auto random = modelbuilder::DeterministicRandom::ForStream(
            settings.seed, heldOut ? kGapHeldOutStream : kGapTrainingStream, static_cast<std::uint64_t>(i));
        // Texts from words vary in length from 2 to 10 glyphs; without a usable word the line
        // holds glyphsPerLine glyphs picked evenly from the whole set.
        const auto text = texts.Empty() ? RandomGlyphs(glyphs, settings.glyphsPerLine, random) : texts.Pick(random);
        const auto line = ComposeLine(text, settings.layout, random);
        for (auto& s : CollectGapSamples(line)) samples.push_back(s);
    }
    return samples;
}

GapClassifierResult BuildGapClassifier(const std::vector<Glyph>& glyphs, const LineModelSettings& settings,
                                       const std::vector<WeightedWord>& words) {
    GapClassifierResult result;
    const auto training = CollectSyntheticGapSamples(glyphs, settings, settings.gapTrainingLines, false, words);
    // Uses the same glyphs, words and layout settings as training and differs only in stream and
    // line count. Its accuracy therefore speaks for new lines, not for unknown characters.
    const auto heldOut = CollectSyntheticGapSamples(glyphs, settings, settings.gapHeldOutLines, true, words);
    result.model = TrainGapClassifier(training, settings.gap);
    result.trainingSamples = training.size();
    result.heldOutSamples = heldOut.size();
    // Covers the complete training list, including samples that TrainGapClassifier thinned out.
    result.trainingAccuracy = GapAccuracy(result.model, training);
    result.heldOutAccuracy = GapAccuracy(result.model, heldOut);
    return result;
}

// The files are written one after another and the first failure raises, so those written before it
// stay in the folder beside whatever was there for the rest.
void WriteLineModels(const std::string& folder, const ContextDictionaryTables& context, const GeometryModels& geometry,
                     const segmentation::GapClassifierModel& gapClassifier) {
    const auto path = [&](const std::string& name) { return (std::filesystem::path(folder) / name).string(); };
    const auto check = [](bool written, const std::string& file) {
        if (!written) throw std::runtime_error(file + ": cannot be written");
    };
    // The dictionary and the segment model get their names through ModelImagePath, the other three
    // use theirs unchanged. The name in the error message has to be built in the same way as the
    // one written to.
    check(WriteContextDictionaryImage(path(ModelImagePath(kContextDictionaryFileName)), context),
          path(ModelImagePath(kContextDictionaryFileName)));
    check(WriteCharacterStructureFile(path(kCharacterStructureFileName), geometry.structure),
          path(kCharacterStructureFileName));
    check(WriteCharacterPositionFile(path(kCharacterPositionFileName), geometry.position),
          path(kCharacterPositionFileName));
    check(WriteBinaryFeatureFile(path(kBinaryFeatureFileName), geometry.pairs), path(kBinaryFeatureFileName));
    check(segmentation::WriteGapClassifierModel(path(ModelImagePath(kSegmentModelFileName)), gapClassifier),
          path(ModelImagePath(kSegmentModelFileName)));
}

}  // namespace velmora::linemodels
