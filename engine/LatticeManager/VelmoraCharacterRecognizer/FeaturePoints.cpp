#include "LatticeManager/VelmoraCharacterRecognizer/FeaturePoints.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace velmora {

namespace {

// Distance of point p from the line through a and b (the vertical line x = a.x when their x are
// equal); the slope form y = s·x + c is the one the templates were made with.
double DistanceFromChord(const PatternPoint& a, const PatternPoint& b, const PatternPoint& p) {
    if (a.x == b.x) return std::fabs(static_cast<double>(p.x) - a.x);
    const double s = static_cast<double>(a.y - b.y) / static_cast<double>(a.x - b.x);
    const double c = a.y - s * a.x;
    return std::fabs(s * p.x - p.y + c) / std::sqrt(s * s + 1.0);
}

// Splits the run points[first, first + count) at the farthest point from its chord while that
// point lies at or beyond the tolerance: the left run is split first (it ends at the point before
// the split point), then the split point is appended and the right run continues. An explicit
// stack replaces the recursion, which could be as deep as the stroke is long.
void SplitRun(const std::vector<PatternPoint>& points, float tolerance, std::vector<PatternPoint>& out) {
    struct Pending {
        std::size_t first, count;  // the right run still to split
    };
    std::vector<Pending> pending;
    std::size_t first = 0;
    std::size_t count = points.size();
    for (;;) {
        bool split = false;
        if (count > 2) {
            const PatternPoint& a = points[first];
            const PatternPoint& b = points[first + count - 1];
            std::size_t farthest = 1;
            double farthestDistance = -1.0;
            for (std::size_t e = 1; e + 1 < count; ++e) {
                const double d = DistanceFromChord(a, b, points[first + e]);
                if (d > farthestDistance) {
                    farthestDistance = d;
                    farthest = e;
                }
            }
            if (!(farthestDistance < tolerance)) {
                pending.push_back({first + farthest, count - farthest});
                count = farthest;
                split = true;
            }
        }
        if (split) continue;
        if (pending.empty()) return;
        const Pending next = pending.back();
        pending.pop_back();
        out.push_back(points[next.first]);
        first = next.first;
        count = next.count;
    }
}

}  // namespace

void ExtractFeaturePoints(CharacterPattern& pattern) {
    ComputeBoundingBox(pattern);
    const Box& box = pattern.box;
    const std::int64_t longer =
        std::max<std::int64_t>(std::int64_t{box.right} - box.left + 1, std::int64_t{box.bottom} - box.top + 1);
    const float tolerance = static_cast<float>(longer) / 35.0f;
    for (PatternStroke& stroke : pattern.strokes) {
        stroke.featurePoints.clear();
        if (stroke.points.empty()) continue;
        stroke.featurePoints.push_back(stroke.points.front());
        SplitRun(stroke.points, tolerance, stroke.featurePoints);
        stroke.featurePoints.push_back(stroke.points.back());
    }
    pattern.hasFeaturePoints = true;
}

}  // namespace velmora
