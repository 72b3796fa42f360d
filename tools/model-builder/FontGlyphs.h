#pragma once
// Typeface glyphs as training shapes beside KanjiVG's: a glyph drawn with FreeType, thinned and
// traced into strokes (GlyphSkeleton), and placed in KanjiVG's 109-unit box so that a character
// of the font sits where KanjiVG's drawing of it sits: the font's 国 is fitted onto KanjiVG's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GlyphSkeleton.h"
#include "StrokeGeometry.h"

namespace velmora::modelbuilder {

// One face of a font file, and the Debian package it comes from (for the build's report).
struct TrainingFont {
    std::string name;  // short and unique: names the font on the command line
    std::string package;
    std::string path;
    int face = 0;  // in a collection file
};

// The typefaces the builder may train on: one regular face of every allowed package, in a fixed
// order. No other font is trained on; others stay free for measuring.
const std::vector<TrainingFont>& TrainingFonts();
// Those of the fonts whose file exists, in the same order.
std::vector<TrainingFont> InstalledTrainingFonts();
// The fonts' names, file sizes and content hashes, one a line, for the build's cache key.
// Raises std::runtime_error when a file cannot be read.
std::string FontListing(const std::vector<TrainingFont>& fonts);

// The bounds of KanjiVG's 国, that every font's 国 is fitted onto; raises kanjivg::KanjiVgError
// when the drawing cannot be read.
BoundsF KanjiVgFittingBounds(const std::string& kanjivgDir);

// The pixels of a glyph drawn at this many pixels to the em.
inline constexpr int kGlyphEmPixels = 128;

class FontGlyphs {
public:
    // Raises std::runtime_error when the file is not a font FreeType reads or lacks the fitting
    // character (国); reference is the bounds of KanjiVG's 国.
    FontGlyphs(const TrainingFont& font, const BoundsF& reference);
    ~FontGlyphs();
    FontGlyphs(const FontGlyphs&) = delete;
    FontGlyphs& operator=(const FontGlyphs&) = delete;

    // The glyph's ink, cut from a canvas that places every glyph of the font alike; empty when
    // the font has no glyph for the character.
    GlyphBitmap Render(char32_t c) const;
    // The glyph's strokes in KanjiVG's box; empty when the font has no glyph for it.
    StrokeSet Strokes(char32_t c) const;

private:
    StrokeSet PixelStrokes(char32_t c) const;

    struct FreeType;
    std::unique_ptr<FreeType> ft_;
    double scale_ = 1, fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
};

}  // namespace velmora::modelbuilder
