#pragma once
// The frame a window manager draws around a top-level window on an X server, as the window
// manager itself reports it (_NET_FRAME_EXTENTS). Qt learns the frame only from the window tree
// after the window is mapped and reparented, and under some window managers never right, so
// a form placed by its outer bounds before it appears would land partly off the work area.
#include <QByteArray>
#include <QMargins>
#include <optional>

class QWidget;

namespace velmora::ui {

// The frame around the top-level `window`: the one the window manager has put around it, or, while
// it has not framed it yet (before the first show), the one it gives a new ordinary window (asked
// once per window manager, waiting a moment for its answer). Nothing when the program is not on X,
// no window manager runs, or it does not tell.
std::optional<QMargins> WindowManagerFrame(const QWidget& window);

// Whether a native event of a window (QWidget::nativeEvent's arguments) says its frame changed.
bool IsFrameChange(const QByteArray& eventType, const void* message);

}  // namespace velmora::ui
