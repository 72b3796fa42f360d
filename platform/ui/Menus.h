#pragma once
// Popup menus. Popup blocks until the menu closes; a chosen item's OnClick runs after
// that, then OnClose (also when the menu closed without a choice).
#include <QMenu>
#include <vector>

#include "platform/ui/Control.h"

namespace velmora::ui {

class TMenuItem : public TObject {
public:
    TMenuItem(QMenu* menu, const QString& name, const QString& caption);
    QString Caption() const { return action_->text(); }
    void SetCaption(const QString& caption) { action_->setText(caption); }
    bool Visible() const { return action_->isVisible(); }
    void SetVisible(bool visible) { action_->setVisible(visible); }
    bool Enabled() const { return action_->isEnabled(); }
    void SetEnabled(bool enabled) { action_->setEnabled(enabled); }
    void Click();
    QAction* Action() const { return action_; }
    TNotifyEvent OnClick;

private:
    QAction* action_;
};

class TPopupMenu : public QMenu, public TObject {
public:
    TPopupMenu(QWidget* owner, const QString& name);
    ~TPopupMenu() override;
    TMenuItem* Add(const QString& name, const QString& caption);
    const std::vector<TMenuItem*>& Items() const { return items_; }
    // Shows the menu at a screen position and returns when it has closed.
    void Popup(int x, int y);
    TNotifyEvent OnPopup;
    TNotifyEvent OnClose;

private:
    std::vector<TMenuItem*> items_;
};

}  // namespace velmora::ui
