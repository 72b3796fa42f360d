// The character picker of the settings form: a grid of the picker lists in rows of ten, where a
// click chooses or unchooses a character, with a grade selector and a search that scroll it.
#include <QStringList>

#include "modules/tracing/CharacterPicker.h"
#include "modules/shared/PickerCharacters.h"
#include "modules/tracing/forms/Bolvent_setting.h"

namespace velmora::tracing {
using modules::kPickerLists;
namespace {

using namespace velmora::ui;

constexpr TColor kChosenColor = clYellow;
constexpr TColor kOfferedTextColor = clGray;
constexpr TColor kListBorderColor = clRed;

// One character of a text: the code point at `index`, a surrogate pair kept whole.
QString CharacterAt(const QString& text, qsizetype index) {
    if (index < 0 || index >= text.size()) return {};
    if (text[index].isHighSurrogate() && index + 1 < text.size()) return text.mid(index, 2);
    if (text[index].isLowSurrogate() && index > 0 && text[index - 1].isHighSurrogate()) return text.mid(index - 1, 2);
    return text.mid(index, 1);
}

QString FirstCharacter(const QString& text) { return CharacterAt(text, 0); }
QString LastCharacter(const QString& text) { return CharacterAt(text, text.size() - 1); }

}  // namespace

void TBolventPar::FillPicker() {
    for (std::size_t i = 0; i < charLists.size(); ++i) {
        charLists[i] = QString::fromUtf8(kPickerLists[i].characters.data(), kPickerLists[i].characters.size());
        cbGrad->Items().Add(QString::fromUtf8(kPickerLists[i].caption.data(), kPickerLists[i].caption.size()));
    }
    cbGrad->SetItemIndex(0);

    SG->DefaultDrawing = false;
    SG->SetOptions(goRangeSelect);
    SG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SG->Font().SetName(QStringLiteral("HG教科書体"));
    SG->Font().SetStyle(fsBold);
    SG->SetColCount(kPickerColumns);
    const int cell = (SG->ClientWidth() - (kPickerColumns + 1) * SG->GridLineWidth()) / kPickerColumns;
    SG->SetDefaultColWidth(cell);
    SG->SetDefaultRowHeight(cell);
    SG->Canvas().Font.Assign(SG->Font());
    SG->Canvas().Font.SetHeight(cell * 4 / 5);

    const std::vector<PickerRow> rows = PickerRows();
    SG->SetRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        for (int col = 0; col < kPickerColumns; ++col) SG->SetCell(col, row, QString::fromStdString(rows[row][col]));
}

void TBolventPar::SGDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
    TCanvas& canvas = SG->Canvas();
    const TPen savedPen = canvas.Pen;
    const TBrush savedBrush = canvas.Brush;

    const QString character = SG->Cell(ACol, ARow);
    const bool chosen = !character.isEmpty() && currentChars.contains(character);
    canvas.Pen.Color = chosen ? kChosenColor : clWhite;
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.Brush.Style = bsSolid;
    canvas.Rectangle(Rect);
    canvas.Font.SetColor(chosen ? clBlack : kOfferedTextColor);
    canvas.TextOut(Rect.Left + (SG->DefaultColWidth() - canvas.TextWidth(character)) / 2,
                   Rect.Top + (SG->DefaultRowHeight() - canvas.TextHeight(character)) / 2, character);

    // The grade selector follows the list shown at the top of the grid.
    const int topList = LastListContaining(SG->Cell(0, SG->TopRow()).toStdString());
    if (cbGrad->ItemIndex() != topList) cbGrad->SetItemIndex(topList);

    // List borders: this grid paints its grid lines after the cells, over the pixel rows just
    // outside a cell, so each side of a boundary marks it on its own edge row instead.
    canvas.Pen.Color = kListBorderColor;
    if (StartsPickerList(character.toStdString())) {
        canvas.MoveTo(Rect.Left - 1, Rect.Top);
        canvas.LineTo(Rect.Right + 1, Rect.Top);
    }
    if (ARow + 1 < SG->RowCount() && StartsPickerList(SG->Cell(ACol, ARow + 1).toStdString())) {
        canvas.MoveTo(Rect.Left - 1, Rect.Bottom - 1);
        canvas.LineTo(Rect.Right + 1, Rect.Bottom - 1);
    }

    canvas.Pen = savedPen;
    canvas.Brush = savedBrush;
}

void TBolventPar::SGMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    const TGridRect selection = SG->Selection();
    std::vector<std::string> cells;
    for (int col = selection.Left; col <= selection.Right; ++col)
        for (int row = selection.Top; row <= selection.Bottom; ++row) cells.push_back(SG->Cell(col, row).toStdString());
    const bool singleCell = selection.Left == selection.Right && selection.Top == selection.Bottom;
    std::string chosen = currentChars.toStdString();
    ApplyPickerSelection(chosen, cells, singleCell);
    currentChars = QString::fromStdString(chosen);
    MM1->SetText(currentChars);
    RepaintPicker();
}

void TBolventPar::MM1Change(TObject*) { currentChars = MM1->Text(); }

void TBolventPar::cbGradChange(TObject*) {
    const int list = cbGrad->ItemIndex();
    if (list < 0 || list >= static_cast<int>(charLists.size())) return;
    const QString first = FirstCharacter(charLists[list]);
    for (int row = SG->RowCount() - 1; row >= 0; --row) {
        if (SG->Cell(0, row) != first) continue;
        SG->SetTopRow(row);
        return;
    }
}

void TBolventPar::edSrchChange(TObject*) { FindInGrid(LastCharacter(edSrch->Text())); }

void TBolventPar::MM1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    const QString selected = MM1->SelText();
    if (!selected.isEmpty()) FindInGrid(FirstCharacter(selected));
}

void TBolventPar::btSlClClick(TObject*) {
    MM1->SetText(QString());
    RepaintPicker();
}

// The first row holding the character becomes the top row, and within it the last cell holding
// it is selected. An empty character finds the first empty cell's row, as an emptied search does.
void TBolventPar::FindInGrid(const QString& character) {
    for (int row = 0; row < SG->RowCount(); ++row) {
        int found = -1;
        for (int col = 0; col < SG->ColCount(); ++col)
            if (SG->Cell(col, row) == character) found = col;
        if (found < 0) continue;
        SG->SetTopRow(row);
        SG->SetCurrentCell(found, row);
        return;
    }
}

void TBolventPar::RepaintPicker() { SG->viewport()->update(); }

}  // namespace velmora::tracing
