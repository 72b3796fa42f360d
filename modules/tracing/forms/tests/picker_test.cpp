// The character picker of the settings form driven headless: clicking and dragging over cells,
// the memo that collects the choice, the grade selector, the search and the clearing button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include "SettingsFolder.h"
#include "SettingsFormRun.h"
#include "modules/tracing/forms/Bolvent_setting.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::tracing {
namespace {

using namespace velmora::ui;
using testing::SettingsFolder;
namespace kit = velmora::ui::testkit;

// googletest builds a new fixture object for each test, so no test sees the settings or messages
// left by another. The members are constructed before SetUp() makes the application.
class PickerTest : public ::testing::Test {
protected:
    void SetUp() override { kit::EnsureApplication(); }

    // The form with an empty choice, shown modally while `script` runs.
    void Open(const std::function<void(TBolventPar&)>& script) {
        testing::RunSettingsForm([&](TBolventPar& form) {
            // The form may open with characters already chosen; clearing them lets the scripts
            // expect exact memo texts.
            kit::Click(form.btSlCl);
            script(form);
            // A fatal assertion in a script returns only from that script, so this click still
            // follows and the modal run can end.
            kit::Click(form.btCancel);
        });
    }

    // The point is in viewport coordinates and holds for the current scroll position only, so take
    // it after any scrolling. The model's index takes the row first, the reverse of this parameter
    // order.
    static TPoint CellCentre(TStringGrid& grid, int col, int row) {
        const QPoint centre = grid.visualRect(grid.model()->index(row, col)).center();
        return {centre.x(), centre.y()};
    }
    // Key presses carrying the characters, as an input method delivers them.
    static void Type(QWidget* widget, const QString& text) {
        // This steps through UTF-16 units, so a character stored as a surrogate pair would arrive
        // as two separate presses. sendEvent delivers at once, which lets the events live on the
        // stack.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &release);
        }
    }
    static void ClickCell(TStringGrid& grid, int col, int row) {
        kit::Click(grid.viewport(), CellCentre(grid, col, row));
    }
    static QColor CellColour(TStringGrid& grid, int col, int row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, col));
        // Two pixels in from the corner samples the background, away from the cell's edge and the
        // character in its middle.
        return kit::Grab(grid.viewport()).pixelColor(cell.topLeft() + QPoint(2, 2));
    }

    SettingsFolder folder;
    kit::FakeServices services;
};

TEST_F(PickerTest, TheGridHoldsEveryListInRowsOfTen) {
    Open([](TBolventPar& form) {
        EXPECT_EQ(form.SG->ColCount(), 10);
        EXPECT_EQ(form.SG->RowCount(), 107);
        EXPECT_EQ(form.SG->Cell(0, 0), QStringLiteral("あ"));
        // Column 5 of row 4 is index 4 * 10 + 5 = 45, the last hiragana. The rest of that row
        // stays blank and the next list starts on its own row, 5, leaving 102 of the 107 rows to
        // the kanji.
        EXPECT_EQ(form.SG->Cell(5, 4), QStringLiteral("ん"));
        EXPECT_EQ(form.SG->Cell(6, 4), QString());
        EXPECT_EQ(form.SG->Cell(0, 5), QStringLiteral("一"));
        EXPECT_EQ(form.SG->DefaultColWidth(), form.SG->DefaultRowHeight());
        EXPECT_EQ(form.cbGrad->Items().Count(), 7);
        EXPECT_EQ(form.cbGrad->Text(), QStringLiteral("ひらがな"));
    });
}

TEST_F(PickerTest, ClickingACellChoosesItAndClickingAgainUnchoosesIt) {
    Open([](TBolventPar& form) {
        TStringGrid& grid = *form.SG;
        EXPECT_EQ(CellColour(grid, 0, 0), QColor(Qt::white));
        ClickCell(grid, 0, 0);
        ClickCell(grid, 2, 1);  // "す"
        EXPECT_EQ(form.MM1->Text(), QStringLiteral("あす"));
        EXPECT_EQ(form.currentChars, QStringLiteral("あす"));
        EXPECT_EQ(CellColour(grid, 0, 0), QColor(Qt::yellow));
        EXPECT_EQ(CellColour(grid, 1, 0), QColor(Qt::white));
        ClickCell(grid, 0, 0);
        EXPECT_EQ(form.MM1->Text(), QStringLiteral("す"));
        EXPECT_EQ(CellColour(grid, 0, 0), QColor(Qt::white));
        // Index 4 * 10 + 7 = 47 lies past the last hiragana at 45, so the click must leave the
        // memo alone.
        ClickCell(grid, 7, 4);  // an empty cell
        EXPECT_EQ(form.MM1->Text(), QStringLiteral("す"));
    });
}

TEST_F(PickerTest, DraggingOverCellsAddsTheUnchosenOnesInOrder) {
    Open([](TBolventPar& form) {
        TStringGrid& grid = *form.SG;
        ClickCell(grid, 1, 0);  // "い"
        // The drag crosses "い", which is already chosen. Unlike a second click, it must not remove
        // it: "い" keeps its first place, and "あ" and "う" are appended.
        kit::Drag(grid.viewport(), {CellCentre(grid, 0, 0), CellCentre(grid, 1, 0), CellCentre(grid, 2, 0)});
        EXPECT_EQ(form.MM1->Text(), QStringLiteral("いあう"));
        for (int col = 0; col < 3; ++col) EXPECT_EQ(CellColour(grid, col, 0), QColor(Qt::yellow)) << col;
    });
}

TEST_F(PickerTest, ListBordersAreDrawnInRed) {
    Open([](TBolventPar& form) {
        TStringGrid& grid = *form.SG;
        const QRect firstKanji = grid.visualRect(grid.model()->index(5, 3));
        // One image serves all the samples, so it and the cell rectangles must belong to the same
        // scroll position.
        const QImage shown = kit::Grab(grid.viewport());
        const QRect lastKana = grid.visualRect(grid.model()->index(4, 3));
        EXPECT_EQ(shown.pixelColor(firstKanji.center().x(), firstKanji.top()), QColor(Qt::red));
        // The border shows on both sides of the boundary: on the top pixel of row 5 and, two
        // pixels higher, inside row 4.
        EXPECT_EQ(shown.pixelColor(lastKana.center().x(), firstKanji.top() - 2), QColor(Qt::red));
        // Between two rows of the same list there is no border.
        const QRect inside = grid.visualRect(grid.model()->index(2, 3));
        EXPECT_NE(shown.pixelColor(inside.center().x(), inside.top()), QColor(Qt::red));
        EXPECT_NE(shown.pixelColor(inside.center().x(), inside.top() - 2), QColor(Qt::red));
    });
}

TEST_F(PickerTest, TheGradeSelectorScrollsAndFollowsTheGrid) {
    Open([](TBolventPar& form) {
        TStringGrid& grid = *form.SG;
        form.cbGrad->setFocus();
        // Three steps down from item 0, "ひらがな", reach item 3.
        for (int step = 0; step < 3; ++step) QTest::keyClick(form.cbGrad, Qt::Key_Down);
        EXPECT_EQ(form.cbGrad->Text(), QStringLiteral("第３学年"));
        EXPECT_EQ(grid.Cell(0, grid.TopRow()), QStringLiteral("悪"));
        // Grabbing paints the grid. The selector also follows the grid, so this checks that
        // painting does not move it off the item just picked.
        kit::Grab(grid.viewport());
        EXPECT_EQ(form.cbGrad->ItemIndex(), 3);

        grid.verticalScrollBar()->setValue(0);
        kit::Grab(grid.viewport());
        EXPECT_EQ(form.cbGrad->Text(), QStringLiteral("ひらがな"));
        // The selector names the list that the top row lies in, here reached by setting the row
        // instead of moving the scroll bar.
        grid.SetTopRow(70);
        kit::Grab(grid.viewport());
        EXPECT_EQ(form.cbGrad->Text(), QStringLiteral("第５学年"));
    });
}

TEST_F(PickerTest, SearchingBringsTheCharactersRowToTheTopAndSelectsIt) {
    struct Case {
        QString typed;
        int col, row;
    };
    // For "あ川" the last character typed decides, giving the cell of "川" and not (0, 0). The empty
    // case expects the last blank cell after the hiragana, (9, 4).
    const Case cases[] = {
        {QStringLiteral("か"), 5, 0}, {QStringLiteral("悪"), 0, 29}, {QStringLiteral("あ川"), 9, 9}, {QString(), 9, 4}};
    Open([&](TBolventPar& form) {
        TStringGrid& grid = *form.SG;
        for (const Case& c : cases) {
            // Row 50 is no case's answer, so a search that does nothing fails.
            grid.SetTopRow(50);
            form.edSrch->clear();
            form.edSrch->setFocus();
            if (c.typed.isEmpty()) {
                // Typing and erasing a character makes the field change to empty, which merely
                // leaving it empty would not.
                Type(form.edSrch, QStringLiteral("あ"));
                QTest::keyClick(form.edSrch, Qt::Key_Backspace);
            } else {
                Type(form.edSrch, c.typed);
            }
            EXPECT_EQ(grid.TopRow(), c.row) << c.typed.toStdString();
            EXPECT_EQ(grid.Selection(), (TGridRect{c.col, c.row, c.col, c.row})) << c.typed.toStdString();
        }
        EXPECT_EQ(form.MM1->Text(), QString());  // searching chooses nothing
    });
}

TEST_F(PickerTest, SelectingTextInTheMemoFindsItsFirstCharacter) {
    Open([](TBolventPar& form) {
        TStringGrid& grid = *form.SG;
        ClickCell(grid, 0, 0);
        grid.SetTopRow(6);
        // Row 7 is chosen before row 6, so the memo's order differs from the grid's and the search
        // must go by the text.
        ClickCell(grid, 7, 7);
        ClickCell(grid, 3, 6);
        ASSERT_EQ(form.MM1->Text(), QStringLiteral("あ") + grid.Cell(7, 7) + grid.Cell(3, 6));
        grid.SetTopRow(40);
        // textCursor() returns a copy; moving it only measures positions and leaves the memo's own
        // cursor alone. Positions 1 and 3 enclose the second and third characters.
        QTextCursor cursor = form.MM1->textCursor();
        cursor.setPosition(1);
        const QRect from = form.MM1->cursorRect(cursor);
        cursor.setPosition(3);
        const QRect to = form.MM1->cursorRect(cursor);
        kit::Drag(form.MM1->viewport(), {{from.center().x(), from.center().y()}, {to.center().x(), to.center().y()}});
        EXPECT_EQ(form.MM1->SelText(), grid.Cell(7, 7) + grid.Cell(3, 6));
        EXPECT_EQ(grid.TopRow(), 7);
        EXPECT_EQ(grid.Selection(), (TGridRect{7, 7, 7, 7}));
    });
}

TEST_F(PickerTest, ClearingEmptiesTheChoice) {
    Open([](TBolventPar& form) {
        ClickCell(*form.SG, 0, 0);
        ClickCell(*form.SG, 1, 0);
        // Open() clicks this button too, but only here is the memo known to hold a choice
        // beforehand.
        kit::Click(form.btSlCl);
        EXPECT_EQ(form.MM1->Text(), QString());
        EXPECT_EQ(form.currentChars, QString());
        EXPECT_EQ(CellColour(*form.SG, 0, 0), QColor(Qt::white));
    });
}

// The task screen saves after "設定完了"; the choice goes into the default record when no saved
// list is selected.
TEST_F(PickerTest, TheChoiceIsSavedWithTheSettings) {
    Open([](TBolventPar& form) {
        ClickCell(*form.SG, 2, 0);
        ClickCell(*form.SG, 0, 0);
        // Saved inside the script because Open() leaves through btCancel afterwards; the record
        // must survive that.
        form.SaveParList();
    });
    EXPECT_EQ(folder.Lines().at(3), "default,うあ");
}

}  // namespace
}  // namespace velmora::tracing
