/*
 * Turns a sequence of glyphs into the pen strokes of one text line. Each glyph is augmented,
 * scaled from its design box to the line's cell size and moved so that its ink starts near the
 * right edge of the ink before it. Every placed glyph records its run of strokes in the line,
 * which makes the start of each run a known character boundary. All variation comes from the one
 * generator passed in, so the order of the draws is part of the result.
 */
#include "SyntheticLine.h"

#include <algorithm>
#include <cmath>

#include "ChildWritingAugmenter.h"
#include "kanjivg/KanjiVgCharacter.h"

namespace velmora::linemodels {

using modelbuilder::PenPoint;

SyntheticLine ComposeLine(const std::vector<const Glyph*>& glyphs, const LineLayout& layout,
                          modelbuilder::DeterministicRandom& random) {
    SyntheticLine line;
    line.cell = random.UniformInt(layout.minCell, layout.maxCell);
    const double cell = line.cell;
    const double lineTop = cell;  // leaves room above for the baseline jitter
    double cursor = cell;         // left edge of the next glyph's ink
    for (const Glyph* glyph : glyphs) {
        if (!glyph || glyph->strokes.empty()) continue;
        const auto strokes = modelbuilder::AugmentStrokes(
            glyph->strokes, modelbuilder::TrainingAugmentation(random.Uniform(0, layout.maxStrength)), random);
        const auto bounds = modelbuilder::StrokeBounds(strokes);
        // With a cell of 100 and a jitter factor of 1.1, the design box becomes 110 pixels wide.
        const double scale = cell / kanjivg::kDesignSize * (1.0 + random.TruncatedNormal(layout.sizeJitter));
        const double gap = random.Chance(layout.touchingChance) ? random.Normal(0, 0.01) * cell
                                                                : random.Uniform(layout.minGap, layout.maxGap) * cell;
        // Subtracting the scaled left bound places the ink itself, not the design box, at the
        // cursor. The first glyph ignores the gap, though it has been drawn.
        const double offsetX = (line.glyphs.empty() ? cursor : cursor + gap) - bounds.left * scale;
        // The design box keeps the glyph's own vertical place in its cell; scaling about the
        // cell's centre keeps a large or small rendition centred as a writer centres it.
        const double offsetY =
            lineTop + random.TruncatedNormal(layout.baselineJitter) * cell + (cell - kanjivg::kDesignSize * scale) / 2;
        // Resampling happens in design units, so the pixel distance is divided by the scale. It is
        // at least one pixel.
        const double spacing = std::max(1.0, layout.penSpacing * cell) / scale;
        PlacedGlyph placed{glyph->sjis, static_cast<int>(line.strokes.size()), 0, 0, 0, 0, 0};
        bool first = true;
        for (const auto& stroke : strokes) {
            std::vector<PenPoint> points;
            for (const auto& p : modelbuilder::ResampleByLength(stroke, spacing)) {
                const PenPoint q{static_cast<std::int32_t>(std::lround(offsetX + p.x * scale)),
                                 static_cast<std::int32_t>(std::lround(offsetY + p.y * scale))};
                // Rounding can put neighbouring points on the same pixel, and only the first of
                // such a run is kept.
                if (!points.empty() && points.back() == q) continue;
                points.push_back(q);
                if (first) {
                    placed.left = placed.right = q.x;
                    placed.top = placed.bottom = q.y;
                    first = false;
                }
                placed.left = std::min(placed.left, q.x);
                placed.right = std::max(placed.right, q.x);
                placed.top = std::min(placed.top, q.y);
                placed.bottom = std::max(placed.bottom, q.y);
            }
            if (points.empty()) continue;
            line.strokes.push_back(std::move(points));
            ++placed.strokeCount;
        }
        // The cursor has not moved yet, so the next glyph takes this place.
        if (placed.strokeCount == 0) continue;
        cursor = placed.right;
        line.glyphs.push_back(placed);
    }
    return line;
}

}  // namespace velmora::linemodels
