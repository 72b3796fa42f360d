/*
 * Discards user input through event filters installed on the application object. InputBlock keeps
 * one installed for its lifetime and drops mouse and keyboard events for a single window, while
 * FlushMouseInput installs one briefly to drain mouse events that are already waiting. A filter
 * that returns true ends the event's delivery.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/ui/Services.h"

namespace velmora::ui {
namespace {

bool IsMouseInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}

// Shortcut events are included because a key press can trigger an action through them without a
// KeyPress reaching the widget.
bool IsKeyboardInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
    }
}

class SwallowMouseInput : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return IsMouseInput(event->type()); }
};

}  // namespace

// Sits on the application, so it sees input before any widget's own filters and handlers.
class InputBlock::Filter : public QObject {
public:
    explicit Filter(QWidget* window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsMouseInput(event->type()) && !IsKeyboardInput(event->type())) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Matches the window and the widgets inside it, so window_ has to be a top-level widget.
        // The QPointer turns null when the window is destroyed, and from then on everything
        // passes.
        return widget != nullptr && window_ != nullptr && widget->window() == window_;
    }

private:
    QPointer<QWidget> window_;
};

InputBlock::InputBlock(QWidget* window) : filter_(std::make_unique<Filter>(window)) {
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(filter_.get());
}

InputBlock::~InputBlock() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(filter_.get());
}

void FlushMouseInput() {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseMove, QEvent::Wheel}) {
        // A null receiver removes the posted events of this type for every object.
        QCoreApplication::removePostedEvents(nullptr, type);
    }
    // Input still waiting in the window system's queue is delivered now and dropped.
    SwallowMouseInput swallow;
    app->installEventFilter(&swallow);
    // Other events are still delivered here, so timers, repaints and key handlers may run before
    // this returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&swallow);
}

}  // namespace velmora::ui
