/*
 * Drives Qt widgets with synthetic input and waits for windows by polling from the event loop.
 * EnsureApplication has to run before any widget is made. The mouse helpers find the child under a
 * point and send to it at once, whereas PostMouseEvent leaves its event in the queue. When carries
 * WhenModal and WhenPopup, and RunModal arms its script before it enters the modal loop, since
 * ShowModal blocks until the form closes.
 */
#include "platform/ui/testkit/UiTestKit.h"

#include <QAction>
#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QCoreApplication>
#include <QCursor>
#include <QWindow>
#include <cstdint>
#include <memory>

namespace velmora::ui::testkit {
namespace {

QString OffscreenConfig() {
    // One file per test process: processes run in parallel, and none may read another's write.
    const QString path = QDir::temp().filePath(QStringLiteral("velmora-offscreen-%1x%2-%3.json")
                                                   .arg(kScreenWidth)
                                                   .arg(kScreenHeight)
                                                   .arg(QCoreApplication::applicationPid()));
    // QSaveFile writes to a temporary file and renames it on commit, so a half-written
    // configuration does not appear under `path`. The path is returned even if the file could not
    // be opened.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QStringLiteral("{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true,"
                                  " \"screens\": [{\"name\": \"velmora\", \"x\": 0, \"y\": 0,"
                                  " \"width\": %1, \"height\": %2, \"logicalDpi\": 96,"
                                  " \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                       .arg(kScreenWidth)
                       .arg(kScreenHeight)
                       .toUtf8());
        file.commit();
    }
    return path;
}

// Waits made before the last DropPendingWaits belong to an older generation and stop.
std::uint64_t waitGeneration = 0;

QPoint ToQPoint(TPoint p) { return QPoint(p.X, p.Y); }

// QTest hands events to the widget it is given; real input goes to the deepest visible
// child under the point, as here.
QWidget* HitTarget(QWidget* widget, TPoint at, QPoint& local) {
    // For a direct child at (10,20), the point (15,25) becomes (5,5) in that child; with no child
    // there, the widget itself gets the point unchanged.
    local = ToQPoint(at);
    QWidget* child = widget->childAt(local);
    if (!child) return widget;
    local = child->mapFrom(widget, local);
    return child;
}

}  // namespace

QApplication& EnsureApplication() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Qt reads this variable while QApplication is constructed, so it must be set before that. Any
    // other platform named in the environment is kept.
    if (platform.isEmpty() || platform == "offscreen") {
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + OffscreenConfig()).toUtf8());
    }
    // QApplication keeps referring to argc and argv after its constructor, so they have to be
    // static.
    static int argc = 1;
    static char name[] = "velmora-ui-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down during static destruction crashes in its input
    // device registry, and the process is ending anyway.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void ProcessEvents() { QCoreApplication::processEvents(); }

void Press(QWidget* widget, TPoint at, Qt::MouseButton button) {
    QPoint local;
    QWidget* target = HitTarget(widget, at, local);
    QTest::mousePress(target, button, Qt::NoModifier, local);
}

void MoveTo(QWidget* widget, TPoint at) {
    QPoint local;
    QWidget* target = HitTarget(widget, at, local);
    QTest::mouseMove(target, local);
}

void Release(QWidget* widget, TPoint at, Qt::MouseButton button) {
    QPoint local;
    QWidget* target = HitTarget(widget, at, local);
    QTest::mouseRelease(target, button, Qt::NoModifier, local);
}

// The target is looked up once, so the release goes where the press went even if the press handler
// changes what lies under the point.
void Click(QWidget* widget, TPoint at, Qt::MouseButton button) {
    QPoint local;
    QWidget* target = HitTarget(widget, at, local);
    QTest::mousePress(target, button, Qt::NoModifier, local);
    QTest::mouseRelease(target, button, Qt::NoModifier, local);
}

void Click(QWidget* widget, Qt::MouseButton button) {
    Click(widget, {widget->width() / 2, widget->height() / 2}, button);
}

void Drag(QWidget* widget, const std::vector<TPoint>& points, Qt::MouseButton button) {
    if (points.empty()) return;
    // The widget under the press keeps the mouse until the release (implicit grab).
    QPoint local;
    QWidget* target = HitTarget(widget, points.front(), local);
    // Points stay in the coordinates of `widget` and are mapped at each step. They may leave the
    // target: with the target at (10,10), the point (5,5) becomes (-5,-5).
    const auto toTarget = [&](TPoint p) { return target->mapFrom(widget, ToQPoint(p)); };
    if (target == widget) local = ToQPoint(points.front());
    QTest::mousePress(target, button, Qt::NoModifier, local);
    for (size_t i = 1; i < points.size(); ++i) {
        QTest::mouseMove(target, target == widget ? ToQPoint(points[i]) : toTarget(points[i]));
    }
    const TPoint last = points.back();
    QTest::mouseRelease(target, button, Qt::NoModifier, target == widget ? ToQPoint(last) : toTarget(last));
}

// Returns before the event is handled; it is delivered when the event loop next runs, and the
// queue owns and deletes it.
void PostMouseEvent(QWidget* widget, QEvent::Type type, TPoint at, Qt::MouseButton button) {
    const QPointF local(at.X, at.Y);
    const QPointF global = widget->mapToGlobal(local);
    // Qt's buttons() is the state after the event: a press includes its button, a release here
    // leaves none, and a move has the button held without it being the cause.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QCoreApplication::postEvent(
        widget,
        new QMouseEvent(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier));
}

// The closure holds a shared pointer to itself, which keeps it alive between polls until it clears
// `*poll`. Even a condition that is already true is first tested from the event loop, not inside
// this call.
void When(std::function<bool()> ready, std::function<void()> action) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [ready = std::move(ready), action = std::move(action), poll, born = waitGeneration]() mutable {
        if (born != waitGeneration) {
            *poll = nullptr;  // dropped: neither ready() nor action() may touch a finished test
            return;
        }
        if (!ready()) {
            // Polls again through a new zero timer instead of looping, so the events that can make
            // the condition true get handled in between.
            QTimer::singleShot(0, [poll] { (*poll)(); });
            return;
        }
        // Moved to the stack first, because clearing `*poll` destroys the closure that owns
        // `action`.
        auto run = std::move(action);
        *poll = nullptr;  // breaks the self-reference once done
        run();
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

// Older waits are not removed here; they see the changed number at their next poll and clear
// themselves.
void DropPendingWaits() { ++waitGeneration; }

void ParkPointer() {
    QCursor::setPos(-kScreenWidth, -kScreenHeight);
    ProcessEvents();  // delivers the leave of whatever window held it
}

void WhenModal(TForm& form, std::function<void()> action) {
    When(
        [&form] {
            // Waits for exposure as well as the modal loop, so the script meets a window that is
            // on screen. The form is held by reference and must outlive the wait, unless
            // DropPendingWaits is called first.
            return form.InModalLoop() && form.isVisible() && form.windowHandle() && form.windowHandle()->isExposed();
        },
        std::move(action));
}

TModalResult RunModal(TForm& form, std::function<void()> script) {
    bool leftOpen = false;
    WhenModal(form, [&form, &leftOpen, script = std::move(script)] {
        script();
        // A script that leaves the form open would block ShowModal for good, so the form is closed
        // here and -1 is returned.
        if (form.InModalLoop()) {
            leftOpen = true;
            form.SetModalResult(-1);
        }
    });
    const TModalResult result = form.ShowModal();
    return leftOpen ? -1 : result;
}

void WhenPopup(std::function<void(QMenu&)> action) {
    // A popup that is not a QMenu keeps the wait going. The action runs in the same poll as the
    // successful test, so its cast finds the menu.
    When([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
         [action = std::move(action)] { action(*qobject_cast<QMenu*>(QApplication::activePopupWidget())); });
}

void ChooseMenuItem(QMenu& menu, const QString& name) {
    for (QAction* action : menu.actions()) {
        if (action->objectName() == name && action->isVisible() && action->isEnabled()) {
            // Chosen with the keyboard, so the menu reports it as the user's choice.
            menu.setActiveAction(action);
            QTest::keyClick(&menu, Qt::Key_Return);
            return;
        }
    }
    // Without a matching visible and enabled item the menu is closed, so that code waiting for a
    // choice goes on.
    menu.close();
}

QImage Grab(QWidget* widget) { return widget->grab().toImage(); }

// Reads the pixels already painted into the window's backing store, where Grab renders the widget
// afresh; a missing repaint therefore shows here. Returns a null image if there is no store or it
// is not backed by a QImage.
QImage Shown(QWidget* widget) {
    QBackingStore* store = widget->window()->backingStore();
    auto* image = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    if (!image) return QImage();
    const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
    return image->copy(QRect(origin, widget->size()));
}

}  // namespace velmora::ui::testkit
