#pragma once
// Synthesises the samples of every class and computes their two directional feature vectors
// (strokes as written, and strokes joined into one) with the engine's extractor, at the
// reference size the recognizer would use. Classes are spread over threads; the tables come out
// in class order whatever the timing.
#include <optional>
#include <vector>

#include "FeatureTable.h"
#include "FontGlyphs.h"
#include "ProgressBar.h"
#include "SampleSynthesizer.h"

namespace velmora::modelbuilder {

struct ClassModel {
    StrokeSet strokes;
    std::uint64_t key = 0;   // seeds the class's samples (its Shift-JIS code: stable across class sets)
    int sampleFactor = 1;    // the class takes this many times the settings' sample count
    WritingVariety variety;  // of its training samples
    char32_t codePoint = 0;  // the character whose glyphs the fonts give it (0: none)
    // The share of its training samples written as with a mouse, in place of the settings' share.
    std::optional<double> mouseShare = std::nullopt;
    // The share of its training samples whose short marks are flicked, in place of the settings'.
    std::optional<double> flickShare = std::nullopt;
};

// Typeface glyphs that give every class the fonts draw training samples of their own beside its
// KanjiVG samples, from the same synthesis (each font a random stream of its own).
struct FontShapes {
    std::vector<TrainingFont> fonts;
    BoundsF reference;        // KanjiVG's 国, that every font's 国 is fitted onto
    int samplesPerGlyph = 0;  // times the class's sample factor
};

struct CollectedFeatures {
    FeatureTable primary;  // ExtractFeatures
    FeatureTable joined;   // ExtractJoinedFeatures
    std::vector<int> glyphsPerFont;  // of the font shapes: the classes each font gave samples to
    std::vector<std::uint8_t> fromFont;  // per row of both tables: 1 where a font glyph gave the sample
};

CollectedFeatures CollectFeatures(const std::vector<ClassModel>& classes, const SynthesisSettings& settings,
                                  int threads, ProgressBar& progress, const FontShapes* fonts = nullptr);

// A font's own random stream, the same whichever other fonts a build takes.
std::uint64_t FontStreamKey(const TrainingFont& font, std::uint64_t classKey);

}  // namespace velmora::modelbuilder
