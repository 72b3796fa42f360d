/*
 * Lays KanjiVG's strokes over a font glyph's traced skeleton and returns them with each point
 * moved onto the skeleton. The skeleton is resampled to evenly spaced points and put in a bucket
 * grid; every KanjiVG point is scaled to the glyph's bounds and looked up there. A second grid
 * over the moved points then checks the other way round, that enough of the skeleton was used.
 * Failing either check gives an empty result, never a partial one.
 */
#include "GlyphStrokeMatch.h"

#include <cmath>
#include <limits>
#include <vector>

namespace velmora::modelbuilder {

namespace {

// Points this far apart along the skeleton and along KanjiVG's strokes.
constexpr double kStep = 1.0;
// A skeleton point counts as covered within this distance of a matched stroke.
constexpr double kCoverDistance = 3.0;

// The nearest of a set of points, looked up in a grid of buckets.
class NearestPoints {
public:
    // Keeps a reference to the points, and Nearest returns pointers into them, so the vector must
    // outlive the grid and must not change meanwhile.
    NearestPoints(const std::vector<PointF>& points, double cell) : points_(points), cell_(cell) {
        const BoundsF box = StrokeBounds(StrokeSet{points});
        left_ = box.left;
        top_ = box.top;
        columns_ = static_cast<int>(box.Width() / cell_) + 1;
        rows_ = static_cast<int>(box.Height() / cell_) + 1;
        buckets_.resize(static_cast<std::size_t>(columns_ * rows_));
        for (std::size_t i = 0; i < points_.size(); ++i) buckets_[Bucket(Column(points_[i].x), Row(points_[i].y))].push_back(i);
    }

    // The nearest point within `reach`, or nullptr.
    const PointF* Nearest(PointF p, double reach) const {
        // With a reach equal to the cell size, as both callers here have it, at most three columns
        // and three rows are searched.
        const int c0 = Column(p.x - reach), c1 = Column(p.x + reach), r0 = Row(p.y - reach), r1 = Row(p.y + reach);
        const PointF* best = nullptr;
        double bestDistance = reach * reach;
        for (int r = std::max(r0, 0); r <= std::min(r1, rows_ - 1); ++r)
            for (int c = std::max(c0, 0); c <= std::min(c1, columns_ - 1); ++c)
                for (const std::size_t i : buckets_[Bucket(c, r)]) {
                    const double dx = points_[i].x - p.x, dy = points_[i].y - p.y, d = dx * dx + dy * dy;
                    // A point at exactly the reach still counts.
                    if (d <= bestDistance) {
                        bestDistance = d;
                        best = &points_[i];
                    }
                }
        return best;
    }

private:
    // May give a column left of or beyond the grid for a point that is looked up; Nearest clamps
    // the range before it touches a bucket.
    int Column(double x) const { return static_cast<int>(std::floor((x - left_) / cell_)); }
    int Row(double y) const { return static_cast<int>(std::floor((y - top_) / cell_)); }
    std::size_t Bucket(int c, int r) const { return static_cast<std::size_t>(r * columns_ + c); }

    const std::vector<PointF>& points_;
    double cell_;
    double left_ = 0, top_ = 0;
    int columns_ = 1, rows_ = 1;
    std::vector<std::vector<std::size_t>> buckets_;
};

// Even spacing makes the coverage a share of the skeleton's length and not of its vertices, which
// may lie at any distance.
std::vector<PointF> Points(const StrokeSet& strokes) {
    std::vector<PointF> points;
    for (const auto& line : strokes)
        for (const auto& p : ResampleByLength(line, kStep)) points.push_back(p);
    return points;
}

}  // namespace

StrokeSet MatchToKanjiVgStrokes(const StrokeSet& kanjivg, const StrokeSet& glyph, const StrokeMatchSettings& settings) {
    const std::vector<PointF> skeleton = Points(glyph);
    if (kanjivg.empty() || skeleton.empty()) return {};
    const BoundsF from = StrokeBounds(kanjivg), to = StrokeBounds(glyph);
    // Each axis on its own; a line (一, 丨) keeps its thin axis unscaled.
    const auto scale = [](double a, double b) { return a > 1 && b > 1 ? b / a : 1.0; };
    // With KanjiVG 80 wide and the glyph 60, sx is 0.75, and a point 20 right of KanjiVG's centre
    // lands 15 right of the glyph's.
    const double sx = scale(from.Width(), to.Width()), sy = scale(from.Height(), to.Height());
    const double cx = (from.left + from.right) / 2, cy = (from.top + from.bottom) / 2;
    const double tx = (to.left + to.right) / 2, ty = (to.top + to.bottom) / 2;

    const NearestPoints nearest(skeleton, settings.tolerance);
    StrokeSet matched;
    std::vector<PointF> laid;
    for (const auto& stroke : kanjivg) {
        Polyline line;
        for (const auto& p : ResampleByLength(stroke, kStep)) {
            const PointF fitted{tx + (p.x - cx) * sx, ty + (p.y - cy) * sy};
            const PointF* on = nearest.Nearest(fitted, settings.tolerance);
            // One point without skeleton nearby rejects the whole glyph, so a result has as many
            // strokes as KanjiVG's drawing.
            if (!on) return {};
            // Several points in a row may land on the same skeleton point; it is kept once.
            if (line.empty() || line.back().x != on->x || line.back().y != on->y) line.push_back(*on);
        }
        for (const auto& p : line) laid.push_back(p);
        matched.push_back(std::move(line));
    }
    // The tolerance alone would accept a glyph with an additional stroke. Here, at a coverage of
    // 0.9, a skeleton of 200 points needs 180 of them close to a matched stroke.
    const NearestPoints near(laid, kCoverDistance);
    std::size_t covered = 0;
    for (const auto& p : skeleton) covered += near.Nearest(p, kCoverDistance) ? 1 : 0;
    if (static_cast<double>(covered) < settings.coverage * static_cast<double>(skeleton.size())) return {};
    return matched;
}

}  // namespace velmora::modelbuilder
