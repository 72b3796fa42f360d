#pragma once
// What every control shares: its place in the parent, visibility, font, colour, Tag,
// and the mouse and click events as assignable handlers. A control is a Qt widget
// (the concrete classes derive from one) with this mix-in; the widget's object name is
// the control's name, so tests find controls by the names the modules give them.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Types.h"

namespace velmora::ui {

enum class TAlign { alNone, alClient };
using enum TAlign;

class TControl : public TObject {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    ~TControl() override;

    QWidget* Widget() const { return widget_; }
    QString Name() const { return widget_->objectName(); }
    QWidget* Parent() const { return widget_->parentWidget(); }

    virtual int Left() const { return widget_->x(); }
    virtual int Top() const { return widget_->y(); }
    virtual int Width() const { return widget_->width(); }
    virtual int Height() const { return widget_->height(); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);
    virtual int ClientWidth() const { return widget_->width(); }
    virtual int ClientHeight() const { return widget_->height(); }
    TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
    TRect BoundsRect() const { return {Left(), Top(), Left() + Width(), Top() + Height()}; }

    // The control's own flag, whatever its parent shows.
    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return widget_->isEnabled(); }
    void SetEnabled(bool enabled) { widget_->setEnabled(enabled); }

    TFont& Font() { return font_; }
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    void SetCursor(TCursor cursor);

    // Fills the parent's client area and follows its size.
    void SetAlign(TAlign align);
    TAlign Align() const { return align_; }

    void BringToFront();
    void SendToBack();
    void Repaint() { widget_->repaint(); }
    void Invalidate() { widget_->update(); }

    // Screen position of the client area's top-left corner.
    TPoint ClientOrigin() const { return ClientToScreen({0, 0}); }
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    // Runs the click as the class library does, also on a hidden control.
    virtual void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    // widget is the object itself (its Qt base); name becomes its object name.
    TControl(QWidget* widget, const QString& name);

    // Controls whose clicks come from Qt signals (buttons, check boxes) turn this off so
    // a mouse release does not fire OnClick twice.
    void SetClickOnMouseRelease(bool on) { clickOnRelease_ = on; }
    // Also routes the mouse events of an inner widget (a scroll area's viewport).
    void ForwardMouseEventsOf(QWidget* inner);
    virtual void ApplyFont();
    virtual void ApplyColor();
    void FireClick();

private:
    class EventRouter;
    friend class EventRouter;
    bool RouteEvent(QObject* watched, QEvent* event);
    void FollowParent();

    QWidget* widget_;
    TFont font_;
    TColor color_ = clBtnFace;
    TAlign align_ = alNone;
    bool clickOnRelease_ = true;
    bool pressedInside_ = false;
    EventRouter* router_;
};

// Calls a handler through a copy, so a handler may unbind or rebind itself, and inside
// Guarded, so its exceptions are shown instead of crossing the event loop.
template <class Handler, class... Args>
void Fire(const Handler& handler, Args... args) {
    if (!handler) return;
    Handler copy = handler;
    Guarded([&] { copy(args...); });
}

// The modules' own TObject* sender back to a control (nullptr for other senders).
inline TControl* AsControl(TObject* sender) { return dynamic_cast<TControl*>(sender); }

}  // namespace velmora::ui
