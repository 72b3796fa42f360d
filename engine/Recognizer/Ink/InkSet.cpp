/*
 * Prepares the ink of one area for segmentation: it shrinks coordinates that are too large and
 * derives cut kinds from the caller's writing boxes. Both steps work in place on the strokes.
 * Scaling belongs before the assignment, which tests stroke centroids against boxes in the same
 * coordinates.
 */
#include "Recognizer/Ink/InkSet.h"

#include <algorithm>

namespace velmora {

void InkSet::SetWritingArea(std::int32_t width, std::int32_t height) {
    writingArea = {width, height, 0, 0, width - 1, height - 1};
}

void InkSet::ScaleCoordinates() {
    if (strokes.empty() || strokes.front().points.empty()) return;
    // Starting from a real coordinate keeps an invented zero out of the range. The 64-bit type
    // lets the lowest 32-bit value be negated below.
    const InkPoint seed = strokes.front().points.front();
    std::int64_t low = std::min(seed.x, seed.y);
    std::int64_t high = std::max(seed.x, seed.y);
    for (const Stroke& stroke : strokes) {
        for (const InkPoint& p : stroke.points) {
            low = std::min<std::int64_t>({low, p.x, p.y});
            high = std::max<std::int64_t>({high, p.x, p.y});
        }
    }
    if (high < 32768 && low > -32768) return;
    std::int64_t largest = high;
    if (low <= -32768 && -low > high) largest = -low;
    // The largest magnitude on either axis sets one factor for both, which keeps the shape: with a
    // largest value of 65534 the factor is 0.5, and 1001 becomes 500.
    const double factor = 32767.0 / static_cast<double>(largest);
    auto scale = [factor](std::int32_t& value) { value = static_cast<std::int32_t>(factor * value); };
    for (Stroke& stroke : strokes) {
        for (InkPoint& p : stroke.points) {
            scale(p.x);
            scale(p.y);
        }
    }
    // The boxes shrink with the ink: box assignment compares stroke centroids with them, and
    // unscaled boxes would no longer hold the strokes written into them.
    for (Box& box : writingBoxes) {
        scale(box.left);
        scale(box.top);
        scale(box.right);
        scale(box.bottom);
    }
    scale(writingArea.left);
    scale(writingArea.top);
    scale(writingArea.right);
    scale(writingArea.bottom);
    // The scaled edges define the size, not the old size times the factor.
    writingArea.width = writingArea.right - writingArea.left;
    writingArea.height = writingArea.bottom - writingArea.top;
}

// current only rises. Strokes in boxes 0, 0, 1, 0, 1 get LineStart, NoCut, CertainCut, NoCut,
// NoCut: the last one finds box 1 already entered.
void InkSet::AssignStrokesToBoxes() {
    const auto boxCount = static_cast<std::int32_t>(writingBoxes.size());
    std::int32_t current = -1;
    for (Stroke& stroke : strokes) {
        const Box* box = WritingBoxOf(stroke);
        const std::int32_t index = box ? static_cast<std::int32_t>(box - writingBoxes.data()) : boxCount;
        if (index > current) {
            if (stroke.cutKind != LineStart) stroke.cutKind = CertainCut;
            current = index;
        } else {
            stroke.cutKind = NoCut;
        }
    }
    if (!strokes.empty()) strokes.front().cutKind = LineStart;
}

const Box* InkSet::WritingBoxOf(const Stroke& stroke) const {
    const InkPoint centre = stroke.Centroid();
    // Box edges are inclusive, so a centroid on an edge shared by two boxes goes to the one
    // declared first.
    for (const Box& box : writingBoxes)
        if (box.Contains(centre.x, centre.y)) return &box;
    return nullptr;
}

}  // namespace velmora
