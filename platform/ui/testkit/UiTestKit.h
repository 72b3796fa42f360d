#pragma once
// Helpers for GUI tests: a Qt application on the offscreen platform with a fixed
// screen, finding controls by name, simulated mouse input, modal forms driven from
// inside their loop, and widget grabs.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/Types.h"

namespace velmora::ui::testkit {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// Creates the application once per process. On the offscreen platform (the default
// when QT_QPA_PLATFORM is unset or "offscreen") the screen is kScreenWidth × kScreenHeight.
QApplication& EnsureApplication();

void ProcessEvents();

// The control with this object name inside root (or inside any top-level window).
template <class T = QWidget>
T* Find(QWidget* root, const QString& name) {
    if (root) {
        if (root->objectName() == name) {
            if (auto* self = dynamic_cast<T*>(root)) return self;
        }
        for (QWidget* child : root->findChildren<QWidget*>(name)) {
            if (auto* typed = dynamic_cast<T*>(child)) return typed;
        }
        return nullptr;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (T* found = Find<T>(top, name)) return found;
    }
    return nullptr;
}

template <class T = QWidget>
T* Find(const QString& name) {
    return Find<T>(nullptr, name);
}

// Mouse input at points of the widget's own coordinates, delivered through its window as
// real input is (hit testing, implicit grab). The widget's window must be shown.
void Press(QWidget* widget, TPoint at, Qt::MouseButton button = Qt::LeftButton);
void MoveTo(QWidget* widget, TPoint at);
void Release(QWidget* widget, TPoint at, Qt::MouseButton button = Qt::LeftButton);
void Click(QWidget* widget, TPoint at, Qt::MouseButton button = Qt::LeftButton);
void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);  // at its centre
// Press at the first point, move through the others, release at the last.
void Drag(QWidget* widget, const std::vector<TPoint>& points, Qt::MouseButton button = Qt::LeftButton);
// Queues a mouse event the way the window system does before the program reads it.
void PostMouseEvent(QWidget* widget, QEvent::Type type, TPoint at, Qt::MouseButton button = Qt::LeftButton);

// Runs action from inside the event loop once ready() holds (checked on every pass).
void When(std::function<bool()> ready, std::function<void()> action);
// Runs action once the form is on screen in its modal loop.
void WhenModal(TForm& form, std::function<void()> action);
// Shows the form modally and runs script inside its loop. When the script leaves the
// form open, it is closed and -1 is returned so the test sees the mistake.
TModalResult RunModal(TForm& form, std::function<void()> script);
// Runs action on the next popup menu that opens (it must choose or close the menu).
void WhenPopup(std::function<void(QMenu&)> action);
// Forgets every When, WhenModal and WhenPopup still waiting: a test that ends with one pending
// must not have it run (on its dead locals) inside a later test's event loop.
void DropPendingWaits();
// Puts the pointer off every window, as a session starts: a card or button that appears where
// an earlier test left the pointer would otherwise get the pointer's enter event.
void ParkPointer();
// Chooses the menu's action with this object name, as a click on it does.
void ChooseMenuItem(QMenu& menu, const QString& name);

// The widget rendered afresh.
QImage Grab(QWidget* widget);
// What the widget's window currently shows of it (its window's backing store), without
// painting anything: drawing that is "shown at once" must already be there.
QImage Shown(QWidget* widget);

}  // namespace velmora::ui::testkit
