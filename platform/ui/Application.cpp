/*
 * Runs the program's life cycle around Qt: Initialize makes the QApplication unless a host already
 * has one, Run shows the main form and loops until it finishes, and Finalize frees the form and
 * then the application. Exceptions caught by Guarded go through HandleCurrentException to
 * ShowException and end in a message box. The application and screen objects are function statics,
 * created at their first use.
 */
#include "platform/ui/Application.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QScreen>

#include "platform/ui/Exception.h"
#include "platform/ui/Form.h"
#include "platform/ui/Services.h"

namespace velmora::ui {

void Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        Application().HandleCurrentException();
    }
}

void TApplication::Initialize(int& argc, char** argv) {
    // ownedApp_ stays empty under a host, which is how Finalize knows to leave that application
    // alone.
    if (QApplication::instance()) return;
    ownedApp_ = std::make_unique<QApplication>(argc, argv);
}

int TApplication::Run() {
    if (!mainForm_) return 0;
    // Connected before Show, so no closing of the form can be missed by the loop.
    QObject::connect(mainForm_, &QDialog::finished, [] { QApplication::quit(); });
    mainForm_->Show();
    return QApplication::exec();
}

void TApplication::Finalize() {
    if (!ownedApp_) return;
    // The form is a widget and has to go while the QApplication still exists. A second call of
    // Finalize returns at the check above.
    if (mainForm_ != nullptr) mainForm_->Free();
    mainForm_ = nullptr;
    ownedApp_.reset();
}

void TApplication::ProcessMessages() { QApplication::processEvents(); }

void TApplication::Terminate() { QApplication::quit(); }

void TApplication::ShowException(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Exception*>(&error)) {
        MessageBoxes().ShowException(own->Message());
        return;
    }
    MessageBoxes().ShowException(QString::fromUtf8(error.what()));
}

void TApplication::HandleCurrentException() {
    try {
        // Rethrows the exception being handled to find its type, so this may be called only from
        // inside a catch block; with no exception in flight, throw ends the program.
        throw;
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception(QStringLiteral("Unknown exception")));
    }
}

QString TApplication::ExeName() const { return QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath(); }

QString TApplication::ExeDir() const {
    return QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
}

int TApplication::MessageBox(const QString& text, const QString& caption, unsigned flags) {
    return MessageBoxes().MessageBox(text, caption, flags);
}

TApplication& Application() {
    static TApplication application;
    return application;
}

namespace {
QScreen* Primary() { return QGuiApplication::primaryScreen(); }
}  // namespace

int TScreen::Width() const { return Primary() ? Primary()->geometry().width() : 0; }
int TScreen::Height() const { return Primary() ? Primary()->geometry().height() : 0; }

TRect TScreen::WorkAreaRect() const {
    if (!Primary()) return {};
    const QRect r = Primary()->availableGeometry();
    // Right and Bottom lie one past the last pixel: a work area 1920 wide from 0 gives Right 1920,
    // where QRect::right() would give 1919.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TPoint TScreen::CursorPos() const {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void TScreen::SetCursor(TCursor cursor) {
    // Qt keeps override cursors on a stack. Taking the previous one off first keeps at most one
    // entry from here, so crDefault really uncovers the controls' own cursors. crDefault pushes
    // nothing, hence the test.
    if (cursor_ != crDefault) QGuiApplication::restoreOverrideCursor();
    cursor_ = cursor;
    switch (cursor) {
        case crHandPoint:
            QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
            break;
        case crCross:
            QGuiApplication::setOverrideCursor(Qt::CrossCursor);
            break;
        case crArrow:
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
            break;
        case crDefault:
            break;
    }
}

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

}  // namespace velmora::ui
