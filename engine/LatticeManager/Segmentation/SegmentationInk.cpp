/*
 * Collects strokes, shrinks ink that is too large and derives cut kinds from the writing boxes,
 * all in place on one InkSet. TakeStrokes comes first, because the other two steps see only
 * strokes already moved in. Scaling leaves each stroke's stored boundingBox alone, so
 * ComputeBoundingBox has to run after it for the box to match the points.
 */
#include "LatticeManager/Segmentation/SegmentationInk.h"

#include <algorithm>

namespace velmora::segmentation {

void Box::Unite(const Box& other) {
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

void Box::Unite(const InkPoint& p) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
}

Box Stroke::ComputeBoundingBox() {
    // The empty box is inverted (left 999999, right -999999), so the first point within that range
    // sets all four edges.
    boundingBox = Box::Empty();
    for (const auto& p : points) boundingBox.Unite(p);
    return boundingBox;
}

InkPoint Stroke::Centroid() const {
    if (points.empty()) return {};
    std::int64_t sx = 0, sy = 0;
    for (const auto& p : points) {
        sx += p.x;
        sy += p.y;
    }
    const auto n = static_cast<std::int64_t>(points.size());
    return {static_cast<std::int32_t>(sx / n), static_cast<std::int32_t>(sy / n)};
}

void InkSet::TakeStrokes(std::vector<Stroke>& pending) {
    for (auto& stroke : pending)
        if (!stroke.points.empty()) strokes.push_back(std::move(stroke));
    pending.clear();
}

void InkSet::ScaleCoordinates() {
    if (strokes.empty() || strokes.front().points.empty()) return;
    const InkPoint seed = strokes.front().points.front();
    std::int64_t low = std::min(seed.x, seed.y), high = std::max(seed.x, seed.y);
    for (const auto& stroke : strokes)
        for (const auto& p : stroke.points) {
            low = std::min<std::int64_t>({low, p.x, p.y});
            high = std::max<std::int64_t>({high, p.x, p.y});
        }
    if (high < 32768 && low > -32768) return;
    std::int64_t largest = high;
    // The largest magnitude sets the factor: low -65534 with high 100 gives 65534 and a factor of
    // 0.5.
    if (low <= -32768 && -low > high) largest = -low;
    const double factor = 32767.0 / static_cast<double>(largest);
    auto scale = [factor](std::int32_t& v) { v = static_cast<std::int32_t>(factor * v); };
    for (auto& stroke : strokes)
        for (auto& p : stroke.points) {
            scale(p.x);
            scale(p.y);
        }
    scale(writingArea.left);
    scale(writingArea.top);
    scale(writingArea.right);
    scale(writingArea.bottom);
    // Recomputed from the truncated edges so that they agree: at factor 0.5, edges 3 and 6 become
    // 1 and 3, a width of 2, where scaling the old width 3 would give 1.
    writingArea.width = writingArea.right - writingArea.left;
    writingArea.height = writingArea.bottom - writingArea.top;
    for (auto& box : writingBoxes) {
        scale(box.left);
        scale(box.top);
        scale(box.right);
        scale(box.bottom);
    }
}

void InkSet::AssignStrokesToBoxes() {
    const auto boxCount = static_cast<std::int32_t>(writingBoxes.size());
    std::int32_t currentBox = -1;
    for (auto& stroke : strokes) {
        const InkPoint c = stroke.Centroid();
        // A centroid in no box keeps boxCount, which ranks after every box; once that is reached,
        // no later stroke can cut.
        std::int32_t index = boxCount;
        for (std::int32_t b = 0; b < boxCount; ++b) {
            const Box& box = writingBoxes[static_cast<std::size_t>(b)];
            if (box.left <= c.x && c.x <= box.right && box.top <= c.y && c.y <= box.bottom) {
                index = b;
                break;
            }
        }
        // Box indices 0, 0, 1, 0, 2 end as LineStart, NoCut, CertainCut, NoCut, CertainCut:
        // returning to an earlier box does not cut.
        if (index > currentBox) {
            if (stroke.cutKind != LineStart) stroke.cutKind = CertainCut;
            currentBox = index;
        } else {
            stroke.cutKind = NoCut;
        }
    }
    if (!strokes.empty()) strokes.front().cutKind = LineStart;
}

}  // namespace velmora::segmentation
