#pragma once
// Labels, check boxes, radio buttons, edits, memos, list boxes and combo boxes.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/Strings.h"

namespace velmora::ui {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;

// With AutoSize (the default) the label takes the size of its text.
class TLabel : public QLabel, public TControl {
public:
    TLabel(QWidget* parent, const QString& name, const QString& caption = QString());
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    void SetAlignment(TAlignment alignment);
    bool Transparent() const { return !autoFillBackground(); }
    void SetTransparent(bool transparent) { setAutoFillBackground(!transparent); }

protected:
    void ApplyFont() override;

private:
    void FitText();
    bool autoSize_ = true;
};

// Setting Checked by code fires OnClick when the state changes, as a user click does.
class TCheckBox : public QCheckBox, public TControl {
public:
    TCheckBox(QWidget* parent, const QString& name, const QString& caption = QString());
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
};

// Exclusive among the radio buttons of one parent; becoming checked fires OnClick.
class TRadioButton : public QRadioButton, public TControl {
public:
    TRadioButton(QWidget* parent, const QString& name, const QString& caption = QString());
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
};

// OnChange fires on every change of the text, also by code.
class TEdit : public QLineEdit, public TControl {
public:
    TEdit(QWidget* parent, const QString& name, const QString& text = QString());
    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    TNotifyEvent OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// Lines hold the memo's text one line per entry (an empty last line does not count);
// OnChange fires on every change, also by code.
class TMemo : public QPlainTextEdit, public TControl {
public:
    TMemo(QWidget* parent, const QString& name);
    ~TMemo() override;
    TStrings& Lines();
    // The text with CR LF between lines, as the control holds it.
    QString Text() const;
    void SetText(const QString& text);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    void SetWordWrap(bool on) { setLineWrapMode(on ? WidgetWidth : NoWrap); }
    QString SelText() const { return textCursor().selectedText(); }
    int SelStart() const { return textCursor().selectionStart(); }
    int SelLength() const;
    void SetSelection(int start, int length);
    TNotifyEvent OnChange;

private:
    class MemoLines;
    std::unique_ptr<MemoLines> lines_;
};

// OnClick fires when the user clicks an item or moves to another with the keyboard
// (not when ItemIndex is set by code).
// ItemIndex is the current item, which a multi-select box keeps apart from the selection.
class TListBox : public QListWidget, public TControl {
public:
    TListBox(QWidget* parent, const QString& name);
    ~TListBox() override;
    TStrings& Items();
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool on);
    // With MultiSelect: true = click selects one item, Ctrl/Shift extend; false = click toggles.
    void SetExtendedSelect(bool on);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    void SelectAll() { selectAll(); }
    void ClearSelection() { clearSelection(); }
    int TopIndex() const;
    void SetItemHeight(int height);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class ListItems;
    void ApplySelectionMode();
    std::unique_ptr<ListItems> items_;
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
};

enum class TComboBoxStyle { csDropDown, csDropDownList };
using enum TComboBoxStyle;

// OnChange fires when the user picks an item or edits the text, not when code sets them.
class TComboBox : public QComboBox, public TControl {
public:
    TComboBox(QWidget* parent, const QString& name);
    ~TComboBox() override;
    TStrings& Items();
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    void SetStyle(TComboBoxStyle style);
    TNotifyEvent OnChange;

private:
    class ComboItems;
    std::unique_ptr<ComboItems> items_;
};

}  // namespace velmora::ui
