#pragma once
// The form class: a top-level window created without owner, shown modally with integer
// modal results or modelessly as a main form.
//
// A derived form builds its controls in its constructor, binds its handlers, and the
// creator then calls DoCreate (Application().CreateForm does both). Forms are destroyed
// with Free, which runs OnDestroy while the derived form is still whole.
//
// OnResize runs only while the form is shown, and first when it is shown at its final
// size (a maximised form is given the work area before it appears), so a handler that
// lays the form out once and unbinds itself sees the size the user sees.
#include <QDialog>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

#include "platform/ui/Control.h"

namespace velmora::ui {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;

class TForm : public QDialog, public TControl {
public:
    explicit TForm(const QString& name = QStringLiteral("Form"));
    ~TForm() override;

    void DoCreate();
    void Free();

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // Outer (frame) position and size. Under a window manager the frame is the one it reports (before
    // the first show, the one it gives a new window), so a form placed by its outer bounds lies where
    // asked from its first show; without one, the frame is the client.
    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    void SetBounds(int left, int top, int width, int height) override;
    // Inner size, where the controls live.
    int ClientWidth() const override { return width(); }
    int ClientHeight() const override { return height(); }
    void SetClientWidth(int width) { resize(width, height()); }
    void SetClientHeight(int height) { resize(width(), height); }
    void SetClientSize(int width, int height) { resize(width, height); }

    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);

    // Runs the form modally; returns its modal result. A control's modal result closes
    // it with that value; the close box and Close give mrCancel.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result);
    bool InModalLoop() const { return inModalLoop_; }
    // A button's click: the result is set before its handler runs (which may reset it to
    // mrNone) and closes the form after it.
    void PrepareModalResult(TModalResult result) { modalResult_ = result; }
    void CommitModalResult() { SetModalResult(modalResult_); }

    void Show();
    void Close();
    void BringToFront();

    TNotifyEvent OnCreate;
    TNotifyEvent OnResize;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void done(int result) override;
    void ApplyColor() override;

private:
    void PrepareToShow();
    void EndModal();
    void DeliverResize();
    QMargins FrameMargins() const;
    QRect OuterGeometry() const;

    TWindowState windowState_ = wsNormal;
    TModalResult modalResult_ = mrNone;
    bool inModalLoop_ = false;
    bool destroyed_ = false;
    QSize deliveredSize_;
    // What the window manager last said of the frame; read again after it announces a change.
    mutable std::optional<QMargins> windowManagerFrame_;
    mutable bool frameRead_ = false;
};

}  // namespace velmora::ui
