/*
 * Computes the height and the place of a 4:3 window from the work area, both with the same
 * margins, which are a usual frame until a real one is reported.
 */
#include "ScreenFit.h"

#include <algorithm>

namespace velmora::print {
namespace {

// What the frame adds beyond the size and place the form knows of.
QMargins UnmeasuredFrame(QSize reportedFrame) { return reportedFrame.isEmpty() ? kUnreportedFrame : QMargins(); }

}  // namespace

int FittedHeight(int wanted, QSize reportedFrame, const ui::TRect& workArea) {
    const QMargins frame = UnmeasuredFrame(reportedFrame);
    const int roomHeight = workArea.Height() - frame.top() - frame.bottom();
    const int roomWidth = workArea.Width() - frame.left() - frame.right();
    // 1024 × 768 with no frame reported leaves 728 by height and 1008 * 3 / 4 = 756 by width, so
    // at most 728.
    return std::min({wanted, roomHeight, roomWidth * 3 / 4});
}

QPoint PlaceAtTop(int width, QSize reportedFrame, const ui::TRect& workArea) {
    const QMargins frame = UnmeasuredFrame(reportedFrame);
    const int outer = width + frame.left() + frame.right();
    return {workArea.Left + std::max(0, (workArea.Width() - outer) / 2) + frame.left(), workArea.Top + frame.top()};
}

}  // namespace velmora::print
