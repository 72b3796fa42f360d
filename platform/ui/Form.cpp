#include "platform/ui/Form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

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

void TForm::Free() {
    if (!destroyed_) {
        destroyed_ = true;
        Fire(OnDestroy, static_cast<TObject*>(this));
    }
    delete this;
}

QSize TForm::FrameExtra() const {
    const QRect outer = frameGeometry();
    return QSize(outer.width() - width(), outer.height() - height());
}

int TForm::Left() const { return frameGeometry().x(); }
int TForm::Top() const { return frameGeometry().y(); }
int TForm::Width() const { return frameGeometry().width(); }
int TForm::Height() const { return frameGeometry().height(); }

void TForm::SetBounds(int left, int top, int width, int height) {
    const QSize extra = FrameExtra();
    move(left, top);
    resize(std::max(0, width - extra.width()), std::max(0, height - extra.height()));
}

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    if (!isVisible()) return;
    PrepareToShow();
}

void TForm::PrepareToShow() {
    switch (windowState_) {
        case wsMaximized: {
            // The work area less the frame, so the first resize already has the final size.
            create();
            QMargins frame;
            if (QWindow* window = windowHandle()) frame = window->frameMargins();
            if (QScreen* screen = this->screen()) {
                setGeometry(screen->availableGeometry().marginsRemoved(frame));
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
    if (isVisible()) DeliverResize();
}

void TForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (deliveredSize_ != size()) DeliverResize();
    Fire(OnShow, static_cast<TObject*>(this));
}

void TForm::closeEvent(QCloseEvent* event) {
    Fire(OnClose, static_cast<TObject*>(this));
    if (inModalLoop_) {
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

void TForm::ApplyColor() {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(Color()));
    setPalette(p);
}

}  // namespace velmora::ui
