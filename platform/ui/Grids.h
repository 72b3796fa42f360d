#pragma once
// The string grid (cells addressed column first, fixed rows counted in) and the value
// list editor built on it. A fixed first row is shown as the column header; cells can be
// drawn by the owner through OnDrawCell on the grid's canvas.
#include <QTableWidget>
#include <memory>

#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/Strings.h"

namespace velmora::ui {

// Left/Top to Right/Bottom, all inside (the class library's grid rectangle).
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

using TGridDrawState = unsigned;
constexpr TGridDrawState gdSelected = 1u << 0;
constexpr TGridDrawState gdFocused = 1u << 1;
constexpr TGridDrawState gdFixed = 1u << 2;

using TGridOptions = unsigned;
constexpr TGridOptions goRangeSelect = 1u << 0;
constexpr TGridOptions goEditing = 1u << 1;
constexpr TGridOptions goColSizing = 1u << 2;
constexpr TGridOptions goRowSelect = 1u << 3;

using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;

class TStringGrid : public QTableWidget, public TControl {
public:
    TStringGrid(QWidget* parent, const QString& name);
    ~TStringGrid() override;

    int ColCount() const { return columnCount() + fixedCols_; }
    void SetColCount(int count);
    int RowCount() const { return rowCount() + fixedRows_; }
    void SetRowCount(int count);
    // 0 or 1: a fixed first row is the column header, a fixed first column the row header.
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int cols);

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    QStringList RowTexts(int row) const;

    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int GridLineWidth() const { return 1; }

    int TopRow() const;
    void SetTopRow(int row);
    int VisibleRowCount() const;
    int Row() const { return currentRow() + fixedRows_; }
    int Col() const { return currentColumn() + fixedCols_; }
    // Makes the cell current and the whole selection.
    void SetCurrentCell(int col, int row);
    TGridRect Selection() const;
    void SetSelection(const TGridRect& rect);
    // Cell under a point of the control; -1, -1 outside the cells.
    void MouseToCell(int x, int y, int& col, int& row) const;

    void SetOptions(TGridOptions options);
    TGridOptions Options() const { return options_; }

    // The canvas owner drawing uses; its font sets the default text size too.
    TCanvas& Canvas();
    bool DefaultDrawing = true;
    TDrawCellEvent OnDrawCell;

protected:
    QTableWidgetItem* ItemAt(int col, int row, bool create);

private:
    class CellDelegate;
    class GridCanvas;
    int ToTableRow(int row) const { return row - fixedRows_; }
    int ToTableCol(int col) const { return col - fixedCols_; }
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    TGridOptions options_ = 0;
    std::unique_ptr<GridCanvas> canvas_;
};

// Rows of key = value under a title row; Strings holds "key=value" lines, one per row.
class TValueListEditor : public TStringGrid {
public:
    TValueListEditor(QWidget* parent, const QString& name);
    ~TValueListEditor() override;

    void SetTitleCaptions(const QString& keyTitle, const QString& valueTitle);
    TStrings& Strings();
    // Rows are numbered from 1 (row 0 is the title).
    QString Key(int row) const { return Cell(0, row); }
    QString Value(int row) const { return Cell(1, row); }
    QString Values(const QString& key) const;
    // Returns the new row's number.
    int InsertRow(const QString& key, const QString& value, bool append);
    void DeleteRow(int row);

private:
    class RowStrings;
    std::unique_ptr<RowStrings> strings_;
};

}  // namespace velmora::ui
