/*
 * Copies the points of all strokes into one flat array, flips y, runs CTxtLnSet over them and
 * writes the line starts it finds back into the strokes' cut kinds.
 */
#include "LatticeManager/Segmentation/TextLineAdapter.h"

#include <algorithm>
#include <vector>

#include "LatticeManager/Segmentation/TextLineSet.h"

namespace velmora::segmentation {

void TextLineAdapter::MarkLines(Stroke* first, int count) {
    if (count <= 0) return;
    std::vector<int> pointCounts;
    std::vector<CPoint2D> points;
    for (int i = 0; i < count; ++i) {
        pointCounts.push_back(static_cast<int>(first[i].points.size()));
        for (const InkPoint& p : first[i].points) points.emplace_back(p.x, p.y);
    }
    FlipPointsY(static_cast<int>(points.size()), points.data());
    const CTxtLnSet lines(count, pointCounts.data(), points.data(), nullptr, "BS_LDF");
    // Lines past kMaxLines are not marked, and strokes that begin no line keep the cut kind they
    // had.
    const int taken = std::min(lines.GetLineCount(), kMaxLines);
    for (int line = 0; line < taken; ++line) {
        int firstStroke = 0, lastStroke = 0;
        lines.GetLineStrokeRange(line, firstStroke, lastStroke);
        first[firstStroke].cutKind = LineStart;
    }
}

}  // namespace velmora::segmentation
