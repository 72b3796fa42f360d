/*
 * Wraps Qt menu actions in named items and turns the choice made in a blocking popup into OnPopup,
 * the item's OnClick and OnClose, in that order.
 */
#include "platform/ui/Menus.h"

namespace velmora::ui {

TMenuItem::TMenuItem(QMenu* menu, const QString& name, const QString& caption) : action_(menu->addAction(caption)) {
    action_->setObjectName(name);
}

void TMenuItem::Click() { Fire(OnClick, static_cast<TObject*>(this)); }

TPopupMenu::TPopupMenu(QWidget* owner, const QString& name) : QMenu(owner) { setObjectName(name); }

TPopupMenu::~TPopupMenu() {
    // The menu owns the item objects; their QActions are children of the QMenu and go with it.
    for (TMenuItem* item : items_) delete item;
}

TMenuItem* TPopupMenu::Add(const QString& name, const QString& caption) {
    items_.push_back(new TMenuItem(this, name, caption));
    return items_.back();
}

void TPopupMenu::Popup(int x, int y) {
    Fire(OnPopup, static_cast<TObject*>(this));
    // Null when the menu was dismissed without a choice.
    QAction* chosen = exec(QPoint(x, y));
    for (TMenuItem* item : items_) {
        if (chosen && item->Action() == chosen) item->Click();
    }
    Fire(OnClose, static_cast<TObject*>(this));
}

}  // namespace velmora::ui
