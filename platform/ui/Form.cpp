/*
 * Implements a top-level form on QDialog, with its own modal results, notifications and
 * outer-bounds geometry. Show and ShowModal first apply the stored window state through
 * PrepareToShow. While the modal loop runs, inModalLoop_ sends a set result, Close, the close box
 * and done to EndModal, and modalResult_ carries the value back to ShowModal. Positions and sizes
 * depend on a cached window manager frame, which window events mark as out of date.
 */
#include "platform/ui/Form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include "platform/ui/WindowFrame.h"

namespace velmora::ui {

TForm::TForm(const QString& name) : QDialog(nullptr), TControl(this, name) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    ApplyFont();
    ApplyColor();
}

TForm::~TForm() = default;

void TForm::DoCreate() { Fire(OnCreate, static_cast<TObject*>(this)); }

// The form must have been created with new, and no pointer to it may be used after this call.
void TForm::Free() {
    if (!destroyed_) {
        destroyed_ = true;
        Fire(OnDestroy, static_cast<TObject*>(this));
    }
    delete this;
}

QMargins TForm::FrameMargins() const {
    // The flag is set even when no frame was reported, so the window manager is asked once until
    // an event clears it.
    if (!frameRead_) {
        windowManagerFrame_ = WindowManagerFrame(*this);
        frameRead_ = true;
    }
    if (windowManagerFrame_) return *windowManagerFrame_;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QRect TForm::OuterGeometry() const {
    // Must run before the test below, because it may refresh windowManagerFrame_. SetBounds relies
    // on the same order.
    const QMargins frame = FrameMargins();
    if (windowManagerFrame_) return geometry().marginsAdded(frame);
    return frameGeometry();
}

int TForm::Left() const { return OuterGeometry().x(); }
int TForm::Top() const { return OuterGeometry().y(); }
int TForm::Width() const { return OuterGeometry().width(); }
int TForm::Height() const { return OuterGeometry().height(); }

void TForm::SetBounds(int left, int top, int width, int height) {
    const QMargins frame = FrameMargins();
    // With 4 pixel side borders, an outer width of 400 leaves a client of 392; a size smaller than
    // the frame becomes 0.
    const int clientWidth = std::max(0, width - frame.left() - frame.right());
    const int clientHeight = std::max(0, height - frame.top() - frame.bottom());
    if (windowManagerFrame_) {
        // The client's own place, which no window manager reinterprets by the window's gravity.
        setGeometry(left + frame.left(), top + frame.top(), clientWidth, clientHeight);
        return;
    }
    // move takes the frame's corner but resize takes the client size, hence the unadjusted
    // position beside the reduced size.
    move(left, top);
    resize(clientWidth, clientHeight);
}

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    // A hidden form only remembers the state; the next Show or ShowModal applies it.
    if (!isVisible()) return;
    PrepareToShow();
}

void TForm::PrepareToShow() {
    switch (windowState_) {
        case wsMaximized: {
            // The work area less the frame, so the first resize already has the final size.
            create();
            if (QScreen* screen = this->screen()) {
                setGeometry(screen->availableGeometry().marginsRemoved(FrameMargins()));
            }
            setWindowState(Qt::WindowMaximized);
            break;
        }
        case wsMinimized:
            setWindowState(Qt::WindowMinimized);
            break;
        case wsNormal:
            setWindowState(Qt::WindowNoState);
            break;
    }
}

TModalResult TForm::ShowModal() {
    // Clears the result of an earlier run; done and closeEvent fill in a default only while it is
    // mrNone.
    modalResult_ = mrNone;
    PrepareToShow();
    setModal(true);
    inModalLoop_ = true;
    exec();
    inModalLoop_ = false;
    return modalResult_;
}

void TForm::SetModalResult(TModalResult result) {
    modalResult_ = result;
    if (result != mrNone && inModalLoop_) EndModal();
}

void TForm::EndModal() {
    // Cleared before the dialog is finished, so a call that comes back into done or closeEvent
    // meanwhile does not end the loop a second time. The qualified call below goes past the
    // override, which would otherwise be entered again.
    inModalLoop_ = false;
    QDialog::done(modalResult_);
}

void TForm::done(int result) {
    // QDialog's own paths (reject on the close box) arrive here with 0.
    if (modalResult_ == mrNone) modalResult_ = result == QDialog::Accepted ? mrOk : mrCancel;
    if (inModalLoop_) {
        EndModal();
        return;
    }
    QDialog::done(modalResult_);
}

void TForm::Show() {
    PrepareToShow();
    QDialog::show();
}

void TForm::Close() {
    if (inModalLoop_) {
        SetModalResult(mrCancel);
        return;
    }
    QDialog::close();
}

void TForm::BringToFront() {
    raise();
    activateWindow();
}

void TForm::DeliverResize() {
    deliveredSize_ = size();
    Fire(OnResize, static_cast<TObject*>(this));
}

void TForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Sizes set while the form is hidden are not reported here; showEvent makes up for them.
    if (isVisible()) DeliverResize();
}

void TForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window, and are not a new showing.
    if (event->spontaneous()) return;
    // deliveredSize_ starts as an invalid size, so the first showing reports a resize, before
    // OnShow. Showing again at the same size runs OnShow alone.
    if (deliveredSize_ != size()) DeliverResize();
    Fire(OnShow, static_cast<TObject*>(this));
}

void TForm::closeEvent(QCloseEvent* event) {
    Fire(OnClose, static_cast<TObject*>(this));
    if (inModalLoop_) {
        // OnClose has already run, so a result chosen by its handler is kept.
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        event->accept();
        EndModal();
        return;
    }
    QDialog::closeEvent(event);
}

void TForm::keyPressEvent(QKeyEvent* event) {
    // Escape and Enter do not close a form of the class library by themselves.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm::event(QEvent* event) {
    // A new native window is framed anew.
    if (event->type() == QEvent::WinIdChange) frameRead_ = false;
    return QDialog::event(event);
}

bool TForm::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (IsFrameChange(eventType, message)) frameRead_ = false;
    return QDialog::nativeEvent(eventType, message, result);
}

void TForm::ApplyColor() {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(Color()));
    setPalette(p);
}

}  // namespace velmora::ui
