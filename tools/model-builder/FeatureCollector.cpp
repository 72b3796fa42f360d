/*
 * Builds two parallel feature tables from class strokes and, where given, font glyphs.
 * CollectFeatures runs one task per class: it synthesises samples from the class's own strokes,
 * then from each font that draws its character, and passes each sample through Extract. Tasks
 * write to tables of their own, which are appended in class order once all have ended. Extractors,
 * buffers and opened fonts belong to the worker and are reused from class to class.
 */
#include "FeatureCollector.h"

#include <algorithm>

#include <memory>

#include "BuildStamp.h"
#include "DeterministicRandom.h"
#include "LatticeManager/VelmoraCharacterRecognizer/DirectionFeatureExtractor.h"
#include "ParallelFor.h"

namespace velmora::modelbuilder {

namespace {

// The reference size has to be set before either extraction. Each extraction gets its own copy of
// the pattern, so nothing the first does to it can reach the second.
void Extract(DirectionFeatureExtractor& extractor, const Sample& sample, std::int16_t* primary, std::int16_t* joined) {
    extractor.SetReferenceSize(sample.referenceSize);
    CharacterPattern first = sample.pattern;
    extractor.ExtractFeatures(first, primary);
    CharacterPattern second = sample.pattern;
    extractor.ExtractJoinedFeatures(second, joined);
}

}  // namespace

// The name is hashed, not the path or the place in the list: moving a font file keeps its samples,
// renaming the entry changes them.
std::uint64_t FontStreamKey(const TrainingFont& font, std::uint64_t classKey) {
    return MixSeed(Fnv1a(font.name) ^ classKey);
}

CollectedFeatures CollectFeatures(const std::vector<ClassModel>& classes, const SynthesisSettings& settings,
                                  int threads, ProgressBar& progress, const FontShapes* fonts) {
    const int classCount = static_cast<int>(classes.size());
    // Each task writes only to the elements of its own class, here and in drawn, so no lock is
    // needed.
    std::vector<CollectedFeatures> perClass(static_cast<std::size_t>(classCount));
    struct Scratch {
        DirectionFeatureExtractor extractor{kOfflineBlockCount};
        std::vector<std::int16_t> primary = std::vector<std::int16_t>(kOfflineFeatureCount);
        std::vector<std::int16_t> joined = std::vector<std::int16_t>(kOfflineFeatureCount);
        std::vector<std::unique_ptr<FontGlyphs>> glyphs;  // FreeType faces are not shared by threads
    };
    const std::size_t fontCount = fonts ? fonts->fonts.size() : 0;
    std::vector<std::vector<std::uint8_t>> drawn(static_cast<std::size_t>(classCount));
    std::vector<Scratch> scratch(static_cast<std::size_t>(tools::WorkerCount(classCount, threads)));
    tools::ParallelFor(classCount, threads, [&](std::size_t c, int worker) {
        Scratch& own = scratch[worker];
        CollectedFeatures& out = perClass[c];
        out.primary.dimension = out.joined.dimension = kOfflineFeatureCount;
        SynthesisSettings settingsOfClass = settings;
        // With a count of 100 and a factor of 3 the class gets 300 samples.
        settingsOfClass.count = settings.count * classes[c].sampleFactor;
        // Samples of other kinds keep the variety of the settings.
        if (settings.kind == SampleKind::Training) settingsOfClass.variety = classes[c].variety;
        if (classes[c].mouseShare) settingsOfClass.mouseShare = *classes[c].mouseShare;
        if (classes[c].flickShare) settingsOfClass.flickShare = *classes[c].flickShare;
        const auto add = [&](const Sample& sample, bool ofFont) {
            // The buffers are reused, so they are cleared lest a component the extractor leaves
            // unwritten keep the previous sample's value.
            std::fill(own.primary.begin(), own.primary.end(), 0);
            std::fill(own.joined.begin(), own.joined.end(), 0);
            Extract(own.extractor, sample, own.primary.data(), own.joined.data());
            out.primary.Add(own.primary, static_cast<int>(c));
            out.joined.Add(own.joined, static_cast<int>(c));
            // Pushed together with both rows, so that one index means the same sample in all
            // three.
            out.fromFont.push_back(ofFont ? 1 : 0);
        };
        for (const auto& sample : SynthesizeSamples(classes[c].strokes, classes[c].key, settingsOfClass)) add(sample, false);
        drawn[c].assign(fontCount, 0);
        // Without fonts fontCount is 0 and the pointer is never followed. A code point of 0 skips
        // every font.
        for (std::size_t f = 0; f < fontCount && classes[c].codePoint != 0; ++f) {
            if (own.glyphs.size() < fontCount) own.glyphs.resize(fontCount);
            // Opened at the worker's first need and kept for its later classes, since opening a
            // font also traces its fitting character.
            if (!own.glyphs[f]) own.glyphs[f] = std::make_unique<FontGlyphs>(fonts->fonts[f], fonts->reference);
            const StrokeSet strokes = own.glyphs[f]->Strokes(classes[c].codePoint);
            // The font has no usable glyph for this character: no samples, and the class is not
            // counted for the font.
            if (strokes.empty()) continue;
            drawn[c][f] = 1;
            // Copied from the class's settings, so font samples share its variety and its mouse
            // and flick shares; only the count differs.
            SynthesisSettings ofFont = settingsOfClass;
            ofFont.count = fonts->samplesPerGlyph * classes[c].sampleFactor;
            for (const auto& sample : SynthesizeSamples(strokes, FontStreamKey(fonts->fonts[f], classes[c].key), ofFont))
                add(sample, true);
        }
        progress.Advance();
    });

    CollectedFeatures all;
    all.primary.dimension = all.joined.dimension = kOfflineFeatureCount;
    all.glyphsPerFont.assign(fontCount, 0);
    // The flags are 0 or 1, so a font that drew three of five classes sums to 3.
    for (const auto& d : drawn)
        for (std::size_t f = 0; f < d.size(); ++f) all.glyphsPerFont[f] += d[f];
    for (auto& part : perClass) {
        all.primary.values.insert(all.primary.values.end(), part.primary.values.begin(), part.primary.values.end());
        all.primary.labels.insert(all.primary.labels.end(), part.primary.labels.begin(), part.primary.labels.end());
        all.joined.values.insert(all.joined.values.end(), part.joined.values.begin(), part.joined.values.end());
        all.joined.labels.insert(all.joined.labels.end(), part.joined.labels.begin(), part.joined.labels.end());
        all.fromFont.insert(all.fromFont.end(), part.fromFont.begin(), part.fromFont.end());
        // Releases the class's rows once copied, so the peak stays below two full sets of tables.
        part = {};
    }
    return all;
}

}  // namespace velmora::modelbuilder
