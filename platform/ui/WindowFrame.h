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

// Whether the program runs on an X server, where a window manager may frame its windows.
bool OnXServer();

enum class FrameQuery {
    ReadOnly,    // what the window manager has said so far
    AskAndWait,  // ask for the frame of a window not yet shown and wait a moment for the answer
};

// The frame around `window` (a top-level widget whose native window exists), or nothing when the
// program is not on X, no window manager that reports frames runs, or it has not said yet.
std::optional<QMargins> WindowManagerFrame(const QWidget& window, FrameQuery query);

// Whether a native event of a window (QWidget::nativeEvent's arguments) says its frame changed.
bool IsFrameChange(const QByteArray& eventType, const void* message);

}  // namespace velmora::ui
