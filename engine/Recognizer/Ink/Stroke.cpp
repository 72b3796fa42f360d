/*
 * Computes the geometry of strokes, bounding boxes and centroids, straight from their points, so
 * the results follow the points as they are at the time of the call.
 */
#include "Recognizer/Ink/Stroke.h"

namespace velmora {

Box Stroke::ComputeBoundingBox() {
    boundingBox = Box::Empty();
    for (const InkPoint& p : points) boundingBox.Unite(p.x, p.y);
    return boundingBox;
}

InkPoint Stroke::Centroid() const {
    if (points.empty()) return {0, 0};
    // 64-bit sums keep long strokes with large coordinates from overflowing.
    std::int64_t sumX = 0, sumY = 0;
    for (const InkPoint& p : points) {
        sumX += p.x;
        sumY += p.y;
    }
    const auto n = static_cast<std::int64_t>(points.size());
    return {static_cast<std::int32_t>(sumX / n), static_cast<std::int32_t>(sumY / n)};
}

Box UnionStrokeBoxes(Stroke* strokes, int count) {
    Box box = Box::Empty();
    for (int i = 0; i < count; ++i) box.Unite(strokes[i].ComputeBoundingBox());
    return box;
}

}  // namespace velmora
