#pragma once
// A drawn glyph as strokes: its bitmap thinned to a one-pixel skeleton, the skeleton cut into
// paths at its junctions, short spurs (serifs, the corners of a thick stroke) dropped, and the
// paths that run straight on through a junction joined again, so that 十 gives two strokes and not
// four. Directional features need no stroke order; the order given is only a guess (top to
// bottom, then left to right; a stroke runs left to right or top to bottom).
#include <cstdint>
#include <vector>

#include "StrokeGeometry.h"

namespace velmora::modelbuilder {

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // where the bitmap's first pixel lies on the canvas it was cut from
    int top = 0;
    std::vector<std::uint8_t> ink;  // row by row, 1 where the glyph has ink

    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && ink[static_cast<std::size_t>(y * width + x)] != 0;
    }
};

// Zhang and Suen's thinning: the same pixels at every run.
GlyphBitmap ThinToSkeleton(GlyphBitmap bitmap);

// The skeleton's strokes in pixel coordinates (pixel centres); spurs shorter than minSpur pixels
// that end freely are dropped, and so are pieces shorter than minPiece with nothing attached.
StrokeSet TraceSkeleton(const GlyphBitmap& skeleton, double minSpur, double minPiece);

}  // namespace velmora::modelbuilder
