/*
 * Turns model strokes into whole-pixel pen points inside a writing box of random size. The values
 * shared by the whole character are drawn first; then each non-empty stroke is resampled in model
 * units, evenly or at a wandering pace, and its points are scaled, shaken and rounded. Every draw
 * comes from the one generator passed in, so adding, removing or reordering a draw changes
 * everything drawn after it.
 */
#include "PenInputRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::modelbuilder {

namespace {

double Distance(PointF a, PointF b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Points along the line at a spacing that wanders smoothly around `spacing` (a knot every few
// spacings, log-normal) and falls to a fifth within two spacings of a turn sharper than 45
// degrees: fast along a run, slow into a corner. The first and last points stay.
Polyline ResampleAtVaryingSpeed(const Polyline& line, double spacing, double spread, DeterministicRandom& random) {
    // Output points are picked from this finer line, about eight steps to a spacing, so a gap
    // overshoots its target by about one fine step at most. The floor of 0.05 keeps a tiny spacing
    // from producing a huge line.
    const Polyline dense = ResampleByLength(line, std::max(0.05, spacing / 8));
    if (dense.size() < 3) return dense;
    std::vector<double> along(dense.size(), 0.0);
    for (std::size_t i = 1; i < dense.size(); ++i) along[i] = along[i - 1] + Distance(dense[i - 1], dense[i]);
    // Directions are taken over four fine steps on either side, about half a spacing, so a bend is
    // usually noted at several neighbouring points.
    const std::size_t span = 4;
    std::vector<double> corners;  // arc lengths of the sharp turns
    for (std::size_t i = span; i + span < dense.size(); ++i)
        if (TurnBetween(Direction(dense[i - span], dense[i]), Direction(dense[i], dense[i + span])) >
            std::numbers::pi / 4)
            corners.push_back(along[i]);
    const double knotStep = 4 * spacing;
    // The two extra knots give the line's end a knot on both sides: length 100 with a knot step of
    // 20 makes 7 knots, and s = 100 reads knots 5 and 6.
    std::vector<double> knots(static_cast<std::size_t>(along.back() / knotStep) + 2);
    for (double& k : knots) k = random.TruncatedNormal(spread);
    const auto spacingAt = [&](double s) {
        const double at = s / knotStep;
        const auto k = std::min(static_cast<std::size_t>(at), knots.size() - 2);
        const double f = at - static_cast<double>(k);
        // Interpolating the logarithm keeps the spacing positive; a knot value of 0 gives exactly
        // `spacing`.
        double d = spacing * std::exp(knots[k] * (1 - f) + knots[k + 1] * f);
        for (const double c : corners)
            if (std::fabs(c - s) < 2 * spacing) d = std::min(d, spacing / 5);
        return d;
    };
    Polyline out{dense.front()};
    double next = spacingAt(0);
    for (std::size_t i = 1; i + 1 < dense.size(); ++i) {
        if (along[i] < next) continue;
        out.push_back(dense[i]);
        next = along[i] + spacingAt(along[i]);
    }
    out.push_back(dense.back());
    return out;
}

}  // namespace

PenCharacter RenderPenInput(const StrokeSet& strokes, const PenSettings& settings, DeterministicRandom& random) {
    PenCharacter out;
    out.boxSize = random.UniformInt(settings.minBox, settings.maxBox);
    const double box = out.boxSize;
    const double scale = box * random.Uniform(settings.minFill, settings.maxFill) / 109.0;
    const double margin = (box - 109.0 * scale) / 2;
    const double offsetX = margin + (random.Uniform(-settings.maxOffset, settings.maxOffset) + settings.shiftX) * box;
    const double offsetY = margin + (random.Uniform(-settings.maxOffset, settings.maxOffset) + settings.shiftY) * box;
    const double shake = random.Uniform(0, settings.maxShake) * box;
    for (const auto& stroke : strokes) {
        if (stroke.empty()) continue;
        // The share is of the box in pixels, but resampling happens before scaling, hence the
        // division: 0.02 of a 200 box is 4 pixels, or about 2.4 model units at scale 1.65.
        const double spacing = random.Uniform(settings.minSpacing, settings.maxSpacing) * box / scale;
        std::vector<PenPoint> points;
        const Polyline path = settings.speedSpread > 0
                                  ? ResampleAtVaryingSpeed(stroke, spacing, settings.speedSpread, random)
                                  : ResampleByLength(stroke, spacing);
        for (const auto& p : path) {
            const double x = offsetX + p.x * scale + random.Normal() * shake;
            const double y = offsetY + p.y * scale + random.Normal() * shake;
            const PenPoint q{static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))};
            // Only consecutive repeats are dropped, so a stroke may return to an earlier pixel,
            // and a stroke that stays within one pixel becomes a single point.
            if (points.empty() || !(points.back() == q)) points.push_back(q);
        }
        out.strokes.push_back(std::move(points));
    }
    return out;
}

}  // namespace velmora::modelbuilder
