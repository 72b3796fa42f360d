#pragma once
// Push buttons (with modal results) and speed buttons (grouped, with a Down state).
#include <QPushButton>
#include <QToolButton>

#include "platform/ui/Control.h"

namespace velmora::ui {

class TButton : public QPushButton, public TControl {
public:
    TButton(QWidget* parent, const QString& name, const QString& caption = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // Non-zero: a click sets this as the form's modal result, which closes a modal form.
    TModalResult ModalResult = mrNone;

    void Click() override;
};

// A flat button. With GroupIndex > 0 it stays down when clicked and releases the other
// speed buttons of the same parent and group; setting Down by code fires no click.
class TSpeedButton : public QToolButton, public TControl {
public:
    TSpeedButton(QWidget* parent, const QString& name, const QString& caption = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int group);
    bool AllowAllUp = false;
    bool Down() const { return down_; }
    void SetDown(bool down);

    void Click() override;

private:
    void ReleaseGroupSiblings();
    int groupIndex_ = 0;
    bool down_ = false;
};

}  // namespace velmora::ui
