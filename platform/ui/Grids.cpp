/*
 * Adapts QTableWidget to a grid whose coordinates go column first and count the fixed row and
 * column. Those fixed cells live in the Qt headers, so the table index is the grid index less
 * fixedRows_ or fixedCols_, and the methods convert at their edges. Painting runs through
 * CellDelegate, which lends the view's painter to the grid's canvas while OnDrawCell runs. The
 * value list editor sits on top with a title row and two columns, and its RowStrings view reads
 * and writes the cells directly, so there is no second copy of the text to keep in step.
 */
#include "platform/ui/Grids.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace velmora::ui {

// A canvas on whatever painter the grid is painting with at the moment.
class TStringGrid::GridCanvas : public TCanvas {
public:
    void SetPainter(QPainter* painter) { painter_ = painter; }

protected:
    // Null except while CellDelegate runs the handler, so the canvas has a painter only during
    // OnDrawCell. The view owns the painter, which is why EndPaint leaves it alone.
    QPainter* BeginPaint() override { return painter_; }
    void EndPaint(const QRect&) override {}

private:
    QPainter* painter_ = nullptr;
};

class TStringGrid::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TStringGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Default drawing comes first so that the handler paints over it; with DefaultDrawing off,
        // the cell is left entirely to the handler.
        if (grid_.DefaultDrawing) QStyledItemDelegate::paint(painter, option, index);
        if (!grid_.OnDrawCell) return;
        // The handler works in the control's coordinates, like the mouse events.
        const QPoint offset = grid_.viewport()->pos();
        // With the viewport at y = 24 below the header, a cell at viewport y = 48 is reported as
        // 72. Translating the painter by -24 brings drawing at 72 back to 48.
        const QRect r = option.rect.translated(offset);
        TGridDrawState state = 0;
        if (option.state & QStyle::State_Selected) state |= gdSelected;
        if (option.state & QStyle::State_HasFocus) state |= gdFocused;
        painter->save();
        painter->translate(-offset);
        grid_.canvas_->SetPainter(painter);
        // QRect's right and bottom are the last pixels inside, while the handler's rectangle ends
        // one past them, hence the + 1. Header cells are painted by the Qt headers and do not come
        // through here.
        Fire(grid_.OnDrawCell, static_cast<TObject*>(&grid_), index.column() + grid_.fixedCols_,
             index.row() + grid_.fixedRows_, TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, state);
        // The painter is valid only during this call, so the canvas must not keep it.
        grid_.canvas_->SetPainter(nullptr);
        painter->restore();
    }

private:
    TStringGrid& grid_;
};

TStringGrid::TStringGrid(QWidget* parent, const QString& name)
    : QTableWidget(parent), TControl(this, name), canvas_(std::make_unique<GridCanvas>()) {
    setFrameShape(QFrame::NoFrame);
    // The view does not take ownership of a delegate; the grid is its parent and deletes it.
    setItemDelegate(new CellDelegate(*this));
    // Makes the scroll bar's value a row index, which SetTopRow depends on.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    SetClickOnMouseRelease(false);
    // Qt delivers mouse events over the cells to the viewport, not to the grid itself.
    ForwardMouseEventsOf(viewport());
    SetColCount(5);
    SetRowCount(5);
}

TStringGrid::~TStringGrid() = default;

void TStringGrid::SetColCount(int count) {
    setColumnCount(std::max(0, count - fixedCols_));
    // Resets every column to the default width, so widths set by SetColWidth must be applied after
    // the column count.
    for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, defaultColWidth_);
}

void TStringGrid::SetRowCount(int count) {
    const int old = rowCount();
    setRowCount(std::max(0, count - fixedRows_));
    // Unlike the columns, rows that already existed keep their height; only added ones get the
    // default.
    for (int r = old; r < rowCount(); ++r) setRowHeight(r, defaultRowHeight_);
}

void TStringGrid::SetFixedRows(int rows) {
    // Read before fixedRows_ changes, because RowCount includes it. A grid of 5 rows that gains a
    // fixed row keeps 5, now 1 header and 4 table rows. SetFixedCols works the same way and also
    // resets the column widths through SetColCount.
    const int total = RowCount();
    fixedRows_ = std::clamp(rows, 0, 1);
    horizontalHeader()->setVisible(fixedRows_ == 1);
    SetRowCount(total);
}

void TStringGrid::SetFixedCols(int cols) {
    const int total = ColCount();
    fixedCols_ = std::clamp(cols, 0, 1);
    verticalHeader()->setVisible(fixedCols_ == 1);
    SetColCount(total);
}

// Returns null outside the table, which includes fixed cells, as their table index is -1. A cell
// never written has no item; with create set, one is made and handed to the table, which then owns
// it.
QTableWidgetItem* TStringGrid::ItemAt(int col, int row, bool create) {
    const int r = ToTableRow(row), c = ToTableCol(col);
    if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount()) return nullptr;
    QTableWidgetItem* cell = item(r, c);
    if (!cell && create) {
        cell = new QTableWidgetItem();
        setItem(r, c, cell);
    }
    return cell;
}

QString TStringGrid::Cell(int col, int row) const {
    // The row is tested first, so with both a fixed row and a fixed column the corner counts as a
    // column header at index -1: it reads as empty, and SetCell ignores writes to it.
    if (row == 0 && fixedRows_ == 1) {
        const QTableWidgetItem* header = horizontalHeaderItem(ToTableCol(col));
        return header ? header->text() : QString();
    }
    if (col == 0 && fixedCols_ == 1) {
        const QTableWidgetItem* header = verticalHeaderItem(ToTableRow(row));
        return header ? header->text() : QString();
    }
    const QTableWidgetItem* cell = item(ToTableRow(row), ToTableCol(col));
    return cell ? cell->text() : QString();
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
    if (row == 0 && fixedRows_ == 1) {
        // Checked before the item is created, since the table takes ownership only for a column it
        // has.
        if (ToTableCol(col) >= 0 && ToTableCol(col) < columnCount())
            setHorizontalHeaderItem(ToTableCol(col), new QTableWidgetItem(text));
        return;
    }
    if (col == 0 && fixedCols_ == 1) {
        if (ToTableRow(row) >= 0 && ToTableRow(row) < rowCount())
            setVerticalHeaderItem(ToTableRow(row), new QTableWidgetItem(text));
        return;
    }
    if (QTableWidgetItem* cell = ItemAt(col, row, true)) cell->setText(text);
}

QStringList TStringGrid::RowTexts(int row) const {
    QStringList texts;
    for (int c = 0; c < ColCount(); ++c) texts << Cell(c, row);
    return texts;
}

void TStringGrid::SetDefaultColWidth(int width) {
    defaultColWidth_ = width;
    horizontalHeader()->setDefaultSectionSize(width);
    for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, width);
}

void TStringGrid::SetDefaultRowHeight(int height) {
    defaultRowHeight_ = height;
    // Must come before the heights are set, or the header would raise small rows to its own
    // minimum.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
    for (int r = 0; r < rowCount(); ++r) setRowHeight(r, height);
}

int TStringGrid::ColWidth(int col) const { return columnWidth(ToTableCol(col)); }

void TStringGrid::SetColWidth(int col, int width) { setColumnWidth(ToTableCol(col), width); }

int TStringGrid::TopRow() const {
    const int top = rowAt(0);
    // rowAt gives -1 for an empty table, which is reported as the first row below the fixed one.
    return (top < 0 ? 0 : top) + fixedRows_;
}

void TStringGrid::SetTopRow(int row) {
    // The inner max keeps the clamp's bounds in order when the table has no rows.
    const int r = std::clamp(ToTableRow(row), 0, std::max(0, rowCount() - 1));
    verticalScrollBar()->setValue(r);
}

int TStringGrid::VisibleRowCount() const {
    const int height = viewport()->height();
    // Works from the default height, not from the heights of single rows: a viewport of 120 with
    // rows of 24 gives 120 / 25 = 4.
    return defaultRowHeight_ > 0 ? height / (defaultRowHeight_ + GridLineWidth()) : 0;
}

void TStringGrid::SetCurrentCell(int col, int row) {
    setCurrentCell(ToTableRow(row), ToTableCol(col), QItemSelectionModel::ClearAndSelect);
}

TGridRect TStringGrid::Selection() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    // With nothing selected, the current cell stands in as a one-cell rectangle; otherwise only
    // the first range is reported.
    if (ranges.isEmpty()) return {Col(), Row(), Col(), Row()};
    const QTableWidgetSelectionRange& r = ranges.first();
    return {r.leftColumn() + fixedCols_, r.topRow() + fixedRows_, r.rightColumn() + fixedCols_,
            r.bottomRow() + fixedRows_};
}

void TStringGrid::SetSelection(const TGridRect& rect) {
    clearSelection();
    // NoUpdate moves the current cell without selecting it, so the range set next is the whole
    // selection.
    setCurrentCell(ToTableRow(rect.Top), ToTableCol(rect.Left), QItemSelectionModel::NoUpdate);
    setRangeSelected(QTableWidgetSelectionRange(ToTableRow(rect.Top), ToTableCol(rect.Left), ToTableRow(rect.Bottom),
                                                ToTableCol(rect.Right)),
                     true);
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
    // Undoes the offset that CellDelegate adds: with the viewport at y = 24, a point at y = 30 is
    // looked up at 6.
    const QPoint p = QPoint(x, y) - viewport()->pos();
    const int r = rowAt(p.y()), c = columnAt(p.x());
    col = c < 0 ? -1 : c + fixedCols_;
    row = r < 0 ? -1 : r + fixedRows_;
}

// Replaces the whole set, so an option left out is switched off.
void TStringGrid::SetOptions(TGridOptions options) {
    options_ = options;
    setSelectionMode(options & goRangeSelect ? ContiguousSelection : SingleSelection);
    setSelectionBehavior(options & goRowSelect ? SelectRows : SelectItems);
    setEditTriggers(options & goEditing ? (DoubleClicked | EditKeyPressed | AnyKeyPressed) : NoEditTriggers);
    horizontalHeader()->setSectionResizeMode(options & goColSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
}

TCanvas& TStringGrid::Canvas() { return *canvas_; }

// ---- TValueListEditor ----

class TValueListEditor::RowStrings : public TStrings {
public:
    explicit RowStrings(TValueListEditor& editor) : editor_(editor) {}
    // The title row is not counted, so string index 0 is grid row 1 and also table row 0. That is
    // why Get and Put add 1 while Insert and Delete pass the index to Qt as it is.
    int Count() const override { return editor_.RowCount() - 1; }
    QString Get(int index) const override {
        return editor_.Key(index + 1) + QLatin1Char('=') + editor_.Value(index + 1);
    }
    void Put(int index, const QString& text) override {
        // Splits at the first "=": "a=b=c" gives key "a" and value "b=c". Text without one becomes
        // a key with an empty value.
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        editor_.SetCell(0, index + 1, eq < 0 ? text : text.left(eq));
        editor_.SetCell(1, index + 1, eq < 0 ? QString() : text.mid(eq + 1));
    }
    void Insert(int index, const QString& text) override {
        editor_.insertRow(std::clamp(index, 0, editor_.rowCount()));
        // The row count has grown by one, so the upper bound drops by one to reach the same row:
        // appending to 2 rows inserts at 2 and sets the height of row 2.
        editor_.setRowHeight(std::clamp(index, 0, editor_.rowCount() - 1), editor_.DefaultRowHeight());
        Put(index, text);
    }
    void Delete(int index) override { editor_.removeRow(index); }
    // The title survives, because it is held in the header and not in a table row.
    void Clear() override { editor_.setRowCount(0); }

private:
    TValueListEditor& editor_;
};

TValueListEditor::TValueListEditor(QWidget* parent, const QString& name)
    : TStringGrid(parent, name), strings_(std::make_unique<RowStrings>(*this)) {
    // The fixed row and the columns must exist before the captions are set, since SetCell writes
    // row 0 to the header only then. A row count of 1 leaves just the title.
    SetFixedRows(1);
    SetColCount(2);
    SetRowCount(1);
    SetTitleCaptions(QStringLiteral("Key"), QStringLiteral("Value"));
    SetOptions(goEditing | goColSizing);
}

TValueListEditor::~TValueListEditor() = default;

TStrings& TValueListEditor::Strings() { return *strings_; }

void TValueListEditor::SetTitleCaptions(const QString& keyTitle, const QString& valueTitle) {
    SetCell(0, 0, keyTitle);
    SetCell(1, 0, valueTitle);
}

QString TValueListEditor::Values(const QString& key) const {
    // The first matching row wins and case matters. A missing key gives an empty string, just like
    // a key with an empty value.
    for (int row = 1; row < RowCount(); ++row) {
        if (Key(row) == key) return Value(row);
    }
    return QString();
}

int TValueListEditor::InsertRow(const QString& key, const QString& value, bool append) {
    // Without append, the new row goes in front of the current one: at row 3 the index is 2 and
    // the result is 3. With no current row, Row() is 0 and the new row goes to the top.
    const int index = append ? strings_->Count() : std::max(0, Row() - 1);
    // The pair passes through Put's split, so the key must not contain "=".
    strings_->Insert(index, key + QLatin1Char('=') + value);
    return index + 1;
}

void TValueListEditor::DeleteRow(int row) {
    // The title row and numbers past the end are ignored.
    if (row >= 1 && row < RowCount()) strings_->Delete(row - 1);
}

}  // namespace velmora::ui
