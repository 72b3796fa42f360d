#pragma once
// How the print window opens on a screen. Its layout is 4:3 of its outer size, so it fits a screen
// by its height. Before a window is first shown, the window system has not reported its frame
// (Qt then measures and places the client area alone), so room is kept for a usual frame.
#include <QMargins>
#include <QPoint>
#include <QSize>

#include "platform/ui/Types.h"

namespace velmora::print {

// The frame a window system adds around a client area, where it has not reported one yet: a
// title bar and thin borders.
inline constexpr QMargins kUnreportedFrame{8, 32, 8, 8};

// The outer height, at most `wanted`, at which a 4:3 window fits `workArea` with its frame.
// `reportedFrame`: what the window system adds to the client area as the form measures it
// (empty while it has reported nothing).
int FittedHeight(int wanted, QSize reportedFrame, const ui::TRect& workArea);

// Where a window of outer `width` stands: across the middle of the work area, at its top, its frame
// inside it.
QPoint PlaceAtTop(int width, QSize reportedFrame, const ui::TRect& workArea);

}  // namespace velmora::print
