/*
 * Ties a control's Qt widget to its assignable handlers and carries font, colour, cursor and
 * placement over to that widget. An event filter sees mouse events before the widget does:
 * RouteEvent converts position, button and key state, fires the matching handler and returns
 * false, so Qt's own handling still follows. The same filter sits on forwarded inner widgets and,
 * while the control fills its parent, on the parent, whose resizes it follows. The control owns
 * the filter object but not the widget.
 */
#include "platform/ui/Control.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>

#include "platform/ui/Application.h"

namespace velmora::ui {

// Qt event filters must be QObjects and TControl is not one, so this object receives the events
// and passes them on.
class TControl::EventRouter : public QObject {
public:
    explicit EventRouter(TControl& control) : control_(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return control_.RouteEvent(watched, event); }

private:
    TControl& control_;
};

namespace {

TMouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton:
            return mbRight;
        case Qt::MiddleButton:
            return mbMiddle;
        default:
            return mbLeft;
    }
}

TShiftState ShiftOf(const QMouseEvent& event) {
    TShiftState shift = 0;
    const Qt::KeyboardModifiers keys = event.modifiers();
    if (keys & Qt::ShiftModifier) shift |= ssShift;
    if (keys & Qt::AltModifier) shift |= ssAlt;
    if (keys & Qt::ControlModifier) shift |= ssCtrl;
    // On a release Qt has already taken the released button out of this set, so letting go of the
    // left button alone gives no ssLeft.
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

}  // namespace

TControl::TControl(QWidget* widget, const QString& name) : widget_(widget), router_(new EventRouter(*this)) {
    widget_->setObjectName(name);
    widget_->setAttribute(Qt::WA_Hover);
    widget_->installEventFilter(router_);
    font_.OnChange = [this] { ApplyFont(); };
    // Qt keeps a child hidden when it is added to a parent already on screen, so it is shown here;
    // windows wait for an explicit show.
    if (!widget_->isWindow()) widget_->setVisible(true);
}

// The controls list their Qt base before TControl, so the widget is still alive here and can be
// asked for its parent.
TControl::~TControl() {
    if (widget_->parentWidget()) widget_->parentWidget()->removeEventFilter(router_);
    delete router_;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

void TControl::SetColor(TColor color) {
    color_ = color;
    ApplyColor();
}

void TControl::ApplyFont() {
    widget_->setFont(font_.ToQFont());
    QPalette palette = widget_->palette();
    const QColor text = ToQColor(font_.Color());
    // The Disabled colour group is left alone, so a disabled control still looks disabled whatever
    // its font colour.
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
    }
    widget_->setPalette(palette);
}

void TControl::ApplyColor() {
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, ToQColor(color_));
    widget_->setPalette(palette);
    // Without this a child widget would not fill its background with the Window colour.
    widget_->setAutoFillBackground(true);
}

void TControl::SetCursor(TCursor cursor) {
    switch (cursor) {
        case crHandPoint:
            widget_->setCursor(Qt::PointingHandCursor);
            break;
        case crCross:
            widget_->setCursor(Qt::CrossCursor);
            break;
        case crArrow:
            widget_->setCursor(Qt::ArrowCursor);
            break;
        default:
            widget_->unsetCursor();
            break;
    }
}

// Going back to alNone only stops the following; the control keeps its last size. Without a parent
// only the value is stored.
void TControl::SetAlign(TAlign align) {
    align_ = align;
    QWidget* parent = widget_->parentWidget();
    if (!parent) return;
    if (align_ == alClient) {
        parent->installEventFilter(router_);
        FollowParent();
    } else {
        parent->removeEventFilter(router_);
    }
}

// contentsRect leaves out the parent's margins: in a 100 by 50 panel with a 2 pixel bevel the
// control gets 96 by 46 at (2, 2).
void TControl::FollowParent() {
    if (QWidget* parent = widget_->parentWidget()) widget_->setGeometry(parent->contentsRect());
}

void TControl::BringToFront() { widget_->raise(); }
void TControl::SendToBack() { widget_->lower(); }

TPoint TControl::ClientToScreen(TPoint p) const {
    const QPoint q = widget_->mapToGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    const QPoint q = widget_->mapFromGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

void TControl::Click() { FireClick(); }

void TControl::FireClick() { Fire(OnClick, static_cast<TObject*>(this)); }

void TControl::ForwardMouseEventsOf(QWidget* inner) {
    inner->setAttribute(Qt::WA_Hover);
    inner->installEventFilter(router_);
}

bool TControl::RouteEvent(QObject* watched, QEvent* event) {
    // The parent's events must end here, or mouse input on the parent would fire this control's
    // handlers.
    if (watched != widget_ && watched == widget_->parentWidget()) {
        if (event->type() == QEvent::Resize && align_ == alClient) FollowParent();
        return false;
    }
    auto* source = qobject_cast<QWidget*>(watched);
    if (!source) return false;
    TObject* self = this;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Handlers get positions relative to the control, even when an inner widget received
            // the event.
            const QPoint p =
                source == widget_ ? mouse->position().toPoint() : source->mapTo(widget_, mouse->position().toPoint());
            const TShiftState shift = ShiftOf(*mouse);
            if (event->type() == QEvent::MouseMove) {
                Fire(OnMouseMove, self, shift, p.x(), p.y());
            } else if (event->type() == QEvent::MouseButtonPress) {
                if (mouse->button() == Qt::LeftButton) pressedInside_ = true;
                Fire(OnMouseDown, self, ButtonOf(mouse->button()), shift, p.x(), p.y());
            } else if (event->type() == QEvent::MouseButtonRelease) {
                // Dragging off the control before releasing cancels the click. Qt sends a
                // double-click event in place of the second press, so the second release finds
                // pressedInside_ false and OnClick fires once for a double click.
                const bool click = clickOnRelease_ && pressedInside_ && mouse->button() == Qt::LeftButton &&
                                   widget_->rect().contains(p);
                if (mouse->button() == Qt::LeftButton) pressedInside_ = false;
                if (click) FireClick();
                Fire(OnMouseUp, self, ButtonOf(mouse->button()), shift, p.x(), p.y());
            } else {
                Fire(OnDblClick, self);
            }
            return false;
        }
        case QEvent::Enter:
            if (source == widget_) Fire(OnMouseEnter, self);
            return false;
        case QEvent::Leave:
            if (source == widget_) Fire(OnMouseLeave, self);
            return false;
        default:
            return false;
    }
}

}  // namespace velmora::ui
