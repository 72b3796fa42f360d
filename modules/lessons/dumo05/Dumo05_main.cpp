/*
 * Shows kanji questions in one of two directions and lets their three fields be edited in a grid.
 * PaintQuestion asks the radio buttons which side to show each time it paints, so changing the
 * mode needs nothing but a repaint. FillEditor reads the current list's file into the grid. Edits
 * stay in the grid until Button6Click has checked them; it then rebuilds steps.questions from the
 * rows and writes the grid again from that result.
 */
#include "Dumo05_main.h"

#include "LessonEntry.h"
#include "SavableText.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PlatformErrors.h"
#include "platform/core/StringList.h"

namespace velmora::lessons {
namespace {

using namespace velmora::ui;

// The grid column number doubles as the index into LineFields, so the column order must stay
// kanji, usage, composition.
constexpr int kColumns = 3;

}  // namespace

TDumo05::TDumo05() : FieldLessonForm(QStringLiteral("Dumo05"), Dumo05Policy()) {
    rbt1 = new TRadioButton(this, QStringLiteral("rbt1"), QStringLiteral("漢字→組み立て言葉"));
    // In the title row: the column left of the task area is too narrow for their captions.
    rbt1->SetBounds(620, 6, 200, 28);
    rbt2 = new TRadioButton(this, QStringLiteral("rbt2"), QStringLiteral("組み立て言葉→漢字を書く"));
    rbt2->SetBounds(830, 6, 260, 28);
    // Checked before the click handlers are assigned, so this first choice cannot start a repaint.
    rbt1->SetChecked(true);
    // The mode is read when the area is painted.
    rbt1->OnClick = [this](TObject*) { PB->Repaint(); };
    rbt2->OnClick = [this](TObject*) { PB->Repaint(); };

    SG = new TStringGrid(this, QStringLiteral("SG"));
    SG->Font().SetName(QStringLiteral("Tahoma"));
    SG->Font().SetHeight(-19);
    SG->SetColCount(kColumns);
    SG->SetRowCount(2);
    SG->SetFixedRows(1);
    SG->SetOptions(goEditing | goColSizing);
    // The width is the sum of the three column widths set below plus 24, 683 in all; a changed
    // column width has to be changed here too.
    SG->SetBounds(372, 40, 64 + 164 + 431 + 24, 450);
    SG->SetColWidth(0, 64);
    SG->SetColWidth(1, 164);
    SG->SetColWidth(2, 431);
    Button5->OnClick = [this](TObject* sender) { Button5Click(sender); };
    Button6->OnClick = [this](TObject* sender) { Button6Click(sender); };
    FinishControls();
}

void TDumo05::PaintQuestion(TCanvas& canvas, const LineFields& question, int W, int H) {
    if (rbt1->Checked()) {
        CentredText(canvas, Kanji(question), -H / 8, W, H / 4);
        // The usage stands to the right of the large kanji.
        canvas.Font.SetHeight(-H / 20);
        // Measured after the font was made small, so k is the kanji's width at H/20. With H = 800
        // a square kanji gives k = 40; the large one, 100 wide and centred, ends at W/2 + 50, and
        // the usage starts at W/2 + 80.
        const int k = canvas.TextWidth(Kanji(question));
        Text(canvas, Usage(question), -H / 20, (W + 4 * k) / 2, H / 4 + H / 8 - H / 15);
        PromptAndFrame(canvas, QStringLiteral("組み立てを言葉で言って下さい！"), W, H, W / 5, 4 * W / 5);
        return;
    }
    CentredText(canvas, Composition(question), -H / 8, W, H / 4);
    CentredText(canvas, Usage(question), -H / 20, W, H / 40 + H / 4 + H / 8);
    PromptAndFrame(canvas, QStringLiteral("漢字を書いて下さい！"), W, H, W / 3, 2 * W / 3);
}

// Only the current list fills the grid, and only while it is selected.
void TDumo05::FillEditor(const std::vector<LineFields>&) {
    // The questions handed in go unused because they can mix several selected lists.
    std::vector<LineFields> rows;
    const int current = LB1->ItemIndex();
    if (current >= 0 && LB1->Selected(current)) {
        const std::string path = shell.ListPath(LB1->Items()[current]);
        platform::StringList list;
        try {
            if (platform::FileExists(path)) list.LoadFromFile(path);
        } catch (const platform::FileOpenError&) {
            // Reported by the list click as a missing list; the grid stays empty.
        }
        // Lines that do not parse are dropped, so a grid row number is not a line number of the
        // file.
        for (const std::string& line : list.Lines()) {
            if (std::optional<LineFields> fields = ParseLineFields(line)) rows.push_back(*fields);
        }
    }
    FillGrid(rows);
}

void TDumo05::FillGrid(const std::vector<LineFields>& rows) {
    // One row more than the questions, for the header; with no questions just the header is left.
    SG->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < kColumns; ++c)
            SG->SetCell(c, r + 1, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    }
}

// Writes to row 0, which FillGrid leaves alone because it fills from row 1.
void TDumo05::AfterFirstListClick() {
    SG->SetCell(0, 0, QStringLiteral("漢字"));
    SG->SetCell(1, 0, QStringLiteral("使い方"));
    SG->SetCell(2, 0, QStringLiteral("漢字の組み立て"));
}

void TDumo05::Button5Click(TObject*) { SG->SetRowCount(SG->RowCount() + 1); }

// A refused row returns before steps.questions is touched, so the old questions stay in use.
void TDumo05::Button6Click(TObject*) {
    // No increment here: after a deletion the next row has moved up into this number and must be
    // checked too.
    for (int row = 1; row < SG->RowCount();) {
        const bool empty = SG->Cell(0, row).isEmpty() && SG->Cell(1, row).isEmpty() && SG->Cell(2, row).isEmpty();
        if (empty) {
            // For the last row this loop does nothing and the smaller row count alone removes it.
            for (int below = row; below + 1 < SG->RowCount(); ++below) {
                for (int c = 0; c < kColumns; ++c) SG->SetCell(c, below, SG->Cell(c, below + 1));
            }
            SG->SetRowCount(SG->RowCount() - 1);
            continue;
        }
        for (int c = 0; c < kColumns; ++c) {
            if (const QString refused = UnsavableTextMessage(SG->Cell(c, row)); !refused.isEmpty()) {
                ShowMessage(refused);
                return;
            }
        }
        const QString usage = SG->Cell(1, row);
        if (!usage.contains(QStringLiteral("「")) || !usage.contains(QStringLiteral("」"))) {
            ShowMessage(QStringLiteral("ふりがなを「」で入力してください→ ") + SG->Cell(0, row));
            return;
        }
        ++row;
    }
    // Reached once the remaining rows have passed; if they were all empty, the lesson is left with
    // no questions.
    steps.questions.clear();
    for (int row = 1; row < SG->RowCount(); ++row) {
        steps.questions.push_back(LineFields{SG->Cell(0, row), SG->Cell(1, row), SG->Cell(2, row)});
    }
    FillGrid(steps.questions);
}

}  // namespace velmora::lessons

velmora::lessons::TDumo05* Dumo05 = nullptr;

// C linkage keeps the exported name unmangled, so it can be looked up by name.
extern "C" VELMORA_MODULE_EXPORT int EvokeDumo05() {
    return velmora::lessons::RunLessonEntry("dumo05", Dumo05);
}
