/*
 * Turns Qt's clicked signal into the layer's Click for push buttons and speed buttons. A push
 * button also passes its modal result to its form around the click handler, and a speed button
 * settles its Down state and its group before the handler runs. For speed buttons down_ is the
 * state that counts, and Qt's checked flag is set to follow it.
 */
#include "platform/ui/Buttons.h"

#include "platform/ui/Form.h"

namespace velmora::ui {
namespace {

// Gives null when the top-level window is not a TForm; Click then only fires the handler.
TForm* FormOf(QWidget* widget) { return dynamic_cast<TForm*>(widget->window()); }

}  // namespace

TButton::TButton(QWidget* parent, const QString& name, const QString& caption)
    : QPushButton(caption, parent), TControl(this, name) {
    setAutoDefault(false);
    SetClickOnMouseRelease(false);
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TButton::Click() {
    TForm* form = ModalResult != mrNone ? FormOf(this) : nullptr;
    // The form gets the result before the handler runs, and it is committed only after the handler
    // has returned.
    if (form) form->PrepareModalResult(ModalResult);
    FireClick();
    if (form) form->CommitModalResult();
}

TSpeedButton::TSpeedButton(QWidget* parent, const QString& name, const QString& caption)
    : QToolButton(parent), TControl(this, name) {
    setText(caption);
    setAutoRaise(false);
    SetClickOnMouseRelease(false);
    connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

void TSpeedButton::SetGroupIndex(int group) {
    groupIndex_ = group;
    setCheckable(group > 0);
    // Qt drops the checked state of a button that is not checkable, so it is set again from down_.
    setChecked(down_);
}

void TSpeedButton::SetDown(bool down) {
    // A button outside a group cannot stay down.
    if (groupIndex_ == 0) down = false;
    down_ = down;
    setChecked(down_);
    if (down_) ReleaseGroupSiblings();
}

void TSpeedButton::ReleaseGroupSiblings() {
    if (!parentWidget()) return;
    // Our controls carry no meta-object of their own, so the type is told by dynamic_cast.
    for (auto* child : parentWidget()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        auto* sibling = dynamic_cast<TSpeedButton*>(child);
        if (sibling != nullptr && sibling != this && sibling->groupIndex_ == groupIndex_ && sibling->down_) {
            sibling->down_ = false;
            sibling->setChecked(false);
        }
    }
}

void TSpeedButton::Click() {
    // An up button goes down; a down one comes up with AllowAllUp and otherwise stays down.
    // SetDown also overrides the toggle Qt made to the checked flag before sending clicked.
    if (groupIndex_ > 0) SetDown(down_ && AllowAllUp ? false : true);
    FireClick();
}

}  // namespace velmora::ui
