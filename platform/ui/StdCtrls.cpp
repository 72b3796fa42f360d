/*
 * Puts the calling style of another class library on top of Qt widgets: each control is both a Qt
 * widget and a TControl, and its setters pass straight to the widget. User input, and for some
 * controls changes made by code, reaches a handler through a Qt signal or an overridden event
 * method, which then calls Fire or FireClick. The memo, list box and combo box expose their lines
 * or items through a TStrings adapter. An adapter keeps no copy of the strings, only a reference
 * to its widget, so it must not outlive the control that owns it.
 */
#include "platform/ui/StdCtrls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

namespace velmora::ui {

// ---- TLabel ----

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption)
    : QLabel(caption, parent), TControl(this, name) {
    // Plain text keeps a caption that looks like markup from being rendered as rich text, which
    // would no longer match the size FitText measures.
    setTextFormat(Qt::PlainText);
    setContentsMargins(0, 0, 0, 0);
    FitText();
}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    FitText();
}

void TLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    // Turning the option on resizes at once; turning it off leaves the label at its present size,
    // because FitText then returns early.
    FitText();
}

void TLabel::SetAlignment(TAlignment alignment) {
    Qt::Alignment h = alignment == taCenter         ? Qt::AlignHCenter
                      : alignment == taRightJustify ? Qt::AlignRight
                                                    : Qt::AlignLeft;
    // Only the horizontal part follows the argument; the text stays at the top of a label taller
    // than its lines.
    setAlignment(h | Qt::AlignTop);
}

// Takes the widest line as the width and one font height per line as the height, so "ab" over
// "abcd" gives the width of "abcd" and two font heights. An empty caption still splits into one
// empty line, giving width 0 and the height of one line.
void TLabel::FitText() {
    if (!autoSize_) return;
    const QFontMetrics metrics(font());
    const QStringList lines = text().split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    resize(width, metrics.height() * static_cast<int>(lines.size()));
}

void TLabel::ApplyFont() {
    TControl::ApplyFont();
    // The measurements depend on the font, so the size is taken again after the font has been
    // applied.
    FitText();
}

// ---- TCheckBox ----

// Every change of the state fires OnClick, from a click or from code, as in the class
// library; Click() itself only runs the handler.
TCheckBox::TCheckBox(QWidget* parent, const QString& name, const QString& caption)
    : QCheckBox(caption, parent), TControl(this, name) {
    SetClickOnMouseRelease(false);
    // Qt emits toggled only when the state really changes, so SetChecked with the present value
    // runs no handler.
    connect(this, &QCheckBox::toggled, this, [this] { FireClick(); });
}

void TCheckBox::SetChecked(bool checked) { setChecked(checked); }

// ---- TRadioButton ----

// OnClick fires when the button becomes checked; clicking a checked button changes
// nothing and fires nothing.
TRadioButton::TRadioButton(QWidget* parent, const QString& name, const QString& caption)
    : QRadioButton(caption, parent), TControl(this, name) {
    SetClickOnMouseRelease(false);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // Checking one button also toggles its former neighbour off; the test keeps that second
        // signal from firing a click.
        if (on) FireClick();
    });
}

void TRadioButton::SetChecked(bool checked) {
    if (checked) {
        setChecked(true);
        return;
    }
    // Qt refuses to uncheck the checked button of an exclusive set directly.
    setAutoExclusive(false);
    setChecked(false);
    // Exclusivity has to come back, or checking this button later would leave another one checked
    // beside it. Until then the set may have no checked button at all.
    setAutoExclusive(true);
}

// ---- TEdit ----

TEdit::TEdit(QWidget* parent, const QString& name, const QString& text)
    : QLineEdit(text, parent), TControl(this, name) {
    // Connected after the base class has taken the initial text, so that text does not fire
    // OnChange.
    connect(this, &QLineEdit::textChanged, this, [this] { Fire(OnChange, static_cast<TObject*>(this)); });
}

void TEdit::focusInEvent(QFocusEvent* event) {
    // Qt handles the focus change first, so the handler sees the edit in its new state;
    // focusOutEvent keeps the same order.
    QLineEdit::focusInEvent(event);
    Fire(OnEnter, static_cast<TObject*>(this));
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Fire(OnExit, static_cast<TObject*>(this));
}

// ---- TMemo ----

class TMemo::MemoLines : public TStrings {
public:
    explicit MemoLines(QPlainTextEdit& edit) : edit_(edit) {}
    int Count() const override { return static_cast<int>(Lines().size()); }
    QString Get(int index) const override { return Lines().value(index); }
    // Put, Insert and Delete each rebuild the list from the text, change it and write the whole
    // text back through Assign. This costs time in proportion to the memo's size and resets its
    // undo history. Put and Delete ignore an index out of range, while Insert clamps it: index 9
    // in a memo of two lines appends.
    void Put(int index, const QString& text) override {
        QStringList lines = Lines();
        if (index < 0 || index >= lines.size()) return;
        lines[index] = text;
        Assign(lines);
    }
    void Insert(int index, const QString& text) override {
        QStringList lines = Lines();
        lines.insert(std::clamp<qsizetype>(index, 0, lines.size()), text);
        Assign(lines);
    }
    void Delete(int index) override {
        QStringList lines = Lines();
        if (index < 0 || index >= lines.size()) return;
        lines.removeAt(index);
        Assign(lines);
    }
    void Clear() override { edit_.clear(); }
    void Assign(const QStringList& lines) override {
        // An empty last line needs its own line break, or it would not count.
        QString text = lines.join(QLatin1Char('\n'));
        // The lines "a" and "" become "a", break, break; Lines() splits that into three parts,
        // drops the last empty one and returns the same two lines.
        if (!lines.isEmpty() && lines.last().isEmpty()) text += QLatin1Char('\n');
        edit_.setPlainText(text);
    }

private:
    QStringList Lines() const {
        const QString text = edit_.toPlainText();
        // Splitting an empty string would give one empty line, but an empty memo must count zero.
        if (text.isEmpty()) return {};
        QStringList lines = text.split(QLatin1Char('\n'));
        if (lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    QPlainTextEdit& edit_;
};

TMemo::TMemo(QWidget* parent, const QString& name)
    : QPlainTextEdit(parent), TControl(this, name), lines_(std::make_unique<MemoLines>(*this)) {
    // In a Qt scroll area the mouse events arrive at the viewport, not at the widget itself; the
    // list box does the same.
    ForwardMouseEventsOf(viewport());
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Fire(OnChange, static_cast<TObject*>(this)); });
}

// Defined here because the unique_ptr needs the complete MemoLines type to delete it; the header
// only declares that class.
TMemo::~TMemo() = default;

TStrings& TMemo::Lines() { return *lines_; }

QString TMemo::Text() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void TMemo::SetText(const QString& text) {
    QString plain = text;
    // The pair is replaced before the lone CR; the other way round, each CR LF would turn into two
    // line breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain);
}

int TMemo::SelLength() const {
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TMemo::SetSelection(int start, int length) {
    QTextCursor cursor = textCursor();
    // The first call drops the old selection and sets the anchor; KeepAnchor then moves only the
    // cursor, which selects the range between them.
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

// ---- TListBox ----

class TListBox::ListItems : public TStrings {
public:
    explicit ListItems(QListWidget& list) : list_(list) {}
    int Count() const override { return list_.count(); }
    QString Get(int index) const override {
        const QListWidgetItem* item = list_.item(index);
        return item ? item->text() : QString();
    }
    void Put(int index, const QString& text) override {
        if (QListWidgetItem* item = list_.item(index)) item->setText(text);
    }
    void Insert(int index, const QString& text) override {
        list_.insertItem(std::clamp(index, 0, list_.count()), text);
    }
    // takeItem hands ownership of the item to the caller, hence the delete; for a row that does
    // not exist it returns null, and deleting null does nothing.
    void Delete(int index) override { delete list_.takeItem(index); }
    void Clear() override { list_.clear(); }

private:
    QListWidget& list_;
};

TListBox::TListBox(QWidget* parent, const QString& name)
    : QListWidget(parent), TControl(this, name), items_(std::make_unique<ListItems>(*this)) {
    SetClickOnMouseRelease(false);
    ForwardMouseEventsOf(viewport());
    ApplySelectionMode();
}

TListBox::~TListBox() = default;

TStrings& TListBox::Items() { return *items_; }

void TListBox::SetItemIndex(int index) {
    if (index < 0 || index >= count()) {
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        return;
    }
    // A single-select box selects its current item; a multi-select one only moves it.
    setCurrentRow(index, multiSelect_ ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
}

void TListBox::SetMultiSelect(bool on) {
    multiSelect_ = on;
    ApplySelectionMode();
}

void TListBox::SetExtendedSelect(bool on) {
    extendedSelect_ = on;
    ApplySelectionMode();
}

void TListBox::ApplySelectionMode() {
    // extendedSelect_ counts only while multiSelect_ is on, but its value is kept, so the two
    // properties can be set in either order.
    if (!multiSelect_)
        setSelectionMode(SingleSelection);
    else
        setSelectionMode(extendedSelect_ ? ExtendedSelection : MultiSelection);
}

bool TListBox::Selected(int index) const {
    const QListWidgetItem* item = this->item(index);
    return item && item->isSelected();
}

void TListBox::SetSelected(int index, bool selected) {
    if (QListWidgetItem* item = this->item(index)) item->setSelected(selected);
}

int TListBox::SelCount() const { return static_cast<int>(selectedItems().size()); }

int TListBox::TopIndex() const {
    // The point is in viewport coordinates, so this finds the item at the top left of the visible
    // part; an empty list gives -1.
    const QListWidgetItem* top = itemAt(0, 0);
    return top ? row(top) : -1;
}

void TListBox::SetItemHeight(int height) {
    setUniformItemSizes(true);
    for (int i = 0; i < count(); ++i) item(i)->setSizeHint(QSize(0, height));
}

void TListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    // The base class has already updated the selection when the handler runs. A release on the
    // empty area below the items fires nothing.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint())) FireClick();
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // Compares the row before and after, so a key that leaves the current item in place, such as
    // Up on the first row, fires nothing.
    if (currentRow() != before) FireClick();
}

// ---- TComboBox ----

class TComboBox::ComboItems : public TStrings {
public:
    explicit ComboItems(QComboBox& combo) : combo_(combo) {}
    int Count() const override { return combo_.count(); }
    QString Get(int index) const override { return combo_.itemText(index); }
    void Put(int index, const QString& text) override { combo_.setItemText(index, text); }
    void Insert(int index, const QString& text) override {
        combo_.insertItem(std::clamp(index, 0, combo_.count()), text);
    }
    void Delete(int index) override { combo_.removeItem(index); }
    void Clear() override { combo_.clear(); }

private:
    QComboBox& combo_;
};

TComboBox::TComboBox(QWidget* parent, const QString& name)
    : QComboBox(parent), TControl(this, name), items_(std::make_unique<ComboItems>(*this)) {
    SetClickOnMouseRelease(false);
    // Text the user types and confirms with Enter is not added to the items.
    setInsertPolicy(NoInsert);
    // Qt emits activated only for a choice by the user, so SetItemIndex and SetText do not fire
    // OnChange here.
    connect(this, &QComboBox::activated, this, [this] { Fire(OnChange, static_cast<TObject*>(this)); });
}

TComboBox::~TComboBox() = default;

TStrings& TComboBox::Items() { return *items_; }

void TComboBox::SetItemIndex(int index) {
    if (index < 0 || index >= count()) index = -1;
    setCurrentIndex(index);
}

void TComboBox::SetText(const QString& text) {
    // A matching item becomes current, so ItemIndex agrees with the text. Without a match an
    // editable box shows the text as typed, and a plain list ends with no current item.
    const int index = findText(text);
    if (index >= 0) {
        setCurrentIndex(index);
        return;
    }
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(-1);
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    setEditable(style == csDropDown);
    // Without editing there is no line edit, and lineEdit() returns null.
    if (!isEditable()) return;
    connect(
        lineEdit(), &QLineEdit::textEdited, this, [this] { Fire(OnChange, static_cast<TObject*>(this)); },
        Qt::UniqueConnection);
}

}  // namespace velmora::ui
