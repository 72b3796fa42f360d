// Controls: events fired as the class library fires them, line and item models, the
// paint box that can be drawn on at any time, grids and popup menus.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/ClassLibrary.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::ui {
namespace {

using testkit::Click;
using testkit::Drag;
using testkit::RunModal;

// Gives each test a fresh form with a close button. Controls are created on the form and not freed
// by the tests, apart from one timer; freeing the form ends the test. The fake services are a
// member, so they exist before the form is built and outlast it.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::EnsureApplication();
        form = new TForm(QStringLiteral("Host"));
        form->SetClientSize(800, 600);
        btClose = new TButton(form, QStringLiteral("btClose"), QStringLiteral("終了"));
        // In the bottom right corner, clear of the places the tests give their own controls, so
        // that simulated clicks do not hit it by mistake.
        btClose->SetBounds(700, 560, 90, 30);
        // Clicking the button ends the modal run with this result, which is what the helper below
        // expects.
        btClose->ModalResult = mrOk;
    }
    void TearDown() override { form->Free(); }
    // Runs checks while the host form is shown, then closes it.
    void WhileShown(const std::function<void()>& checks) {
        // The checks run inside the modal loop, and clicking the button afterwards ends it. It can
        // be called more than once on the same form. A failed assertion here leaves only this
        // helper, not the test that called it.
        ASSERT_EQ(RunModal(*form,
                           [&] {
                               checks();
                               btClose->Click();
                           }),
                  mrOk);
    }
    testkit::FakeServices services;
    TForm* form = nullptr;
    TButton* btClose = nullptr;
};

TEST_F(ControlsTest, CheckBoxClickFiresForUsersAndForCodeThatChangesIt) {
    auto* cb = new TCheckBox(form, QStringLiteral("cbAsv"), QStringLiteral("自動保存"));
    cb->SetBounds(10, 10, 150, 24);
    std::vector<bool> seen;
    cb->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, cb);
        // Records the state as the handler sees it, so the change has to be made before the event
        // fires.
        seen.push_back(cb->Checked());
    };
    cb->SetChecked(true);
    cb->SetChecked(true);  // no change, no click
    cb->SetChecked(false);
    cb->Click();  // runs the handler, changes nothing
    EXPECT_FALSE(cb->Checked());
    // A mouse click, unlike the call above, toggles the box and so adds the last true.
    WhileShown([&] { Click(cb, {8, 12}); });
    // In order: true and false from the two real changes, false from the click in code that
    // changed nothing, true from the mouse.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true}));
}

TEST_F(ControlsTest, RadioButtonsOfOneParentAreExclusive) {
    auto* a = new TRadioButton(form, QStringLiteral("rbt1"), QStringLiteral("漢字→組み立て言葉"));
    auto* b = new TRadioButton(form, QStringLiteral("rbt2"), QStringLiteral("組み立て言葉→漢字を書く"));
    a->SetBounds(10, 10, 200, 24);
    b->SetBounds(10, 40, 200, 24);
    int clicks = 0, aClicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    a->OnClick = [&](TObject*) { ++aClicks; };
    a->SetChecked(true);
    EXPECT_TRUE(a->Checked());
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    // Only its own checking counted. Losing the check to another button fires nothing, and neither
    // did it for the first button.
    EXPECT_EQ(clicks, 1);
    WhileShown([&] {
        Click(a, {8, 12});
        Click(a, {8, 12});  // already checked: no change, no click
    });
    EXPECT_TRUE(a->Checked());
    EXPECT_FALSE(b->Checked());
    EXPECT_EQ(aClicks, 2);  // once from code, once from the first user click
}

TEST_F(ControlsTest, RadioGroupItemIndexFromCodeAndClicks) {
    auto* rg = new TRadioGroup(form, QStringLiteral("RG"), QStringLiteral("選択肢数"));
    rg->SetBounds(10, 10, 200, 160);
    rg->SetItems({"4", "6", "8", "10", "12"});
    std::vector<int> clicks;
    rg->OnClick = [&](TObject*) { clicks.push_back(rg->ItemIndex()); };
    EXPECT_EQ(rg->ItemIndex(), -1);
    rg->SetItemIndex(4);
    rg->SetItemIndex(4);
    rg->SetItemIndex(9);  // out of range: no item
    WhileShown([&] {
        // A point near the left edge at mid height, measured from the button itself and not from
        // the group.
        Click(rg->Button(1), {6, rg->Button(1)->height() / 2});
        Click(rg->Button(1), {6, rg->Button(1)->height() / 2});
    });
    // Index 4 once, although it was set twice; nothing for 9, which only clears the choice; then 1
    // from the first mouse click. The second click finds the item already chosen.
    EXPECT_EQ(clicks, (std::vector<int>{4, 1}));
    // Index 1 is still valid among the four new items, so its new button has to come up checked.
    rg->SetItems({"0個", "1個", "2個", "3個"});  // rebuilding keeps the index, fires nothing
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(rg->ItemIndex(), 1);
    EXPECT_TRUE(rg->Button(1)->isChecked());
    EXPECT_EQ(rg->ItemIndex(), 1);
    EXPECT_TRUE(rg->Button(1)->isChecked());
}

// Radio buttons beside a radio group in the same parent are a set of their own.
TEST_F(ControlsTest, RadioGroupAndRadioButtonsOfOneParentKeepApart) {
    auto* rg = new TRadioGroup(form, QStringLiteral("RG"), QStringLiteral("選択肢数"));
    rg->SetItems({"4", "6"});
    rg->SetItemIndex(1);
    auto* on = new TRadioButton(form, QStringLiteral("rb1"), QStringLiteral("あり"));
    auto* off = new TRadioButton(form, QStringLiteral("rb2"), QStringLiteral("なし"));
    // The group's second button has to stay checked, though all of them belong to the same form.
    on->SetChecked(true);
    EXPECT_TRUE(rg->Button(1)->isChecked());
    off->SetChecked(true);
    EXPECT_FALSE(on->Checked());
    EXPECT_EQ(rg->ItemIndex(), 1);
    EXPECT_TRUE(rg->Button(1)->isChecked());
    // The reverse direction: a change in the group must not release the separate button.
    rg->SetItemIndex(0);
    EXPECT_TRUE(off->Checked());
    EXPECT_FALSE(rg->Button(1)->isChecked());
    // Choosing no item has to release the checked button too, leaving the group with none.
    rg->SetItemIndex(-1);
    EXPECT_FALSE(rg->Button(0)->isChecked());
    EXPECT_TRUE(off->Checked());
}

TEST_F(ControlsTest, SpeedButtonsOfAGroupReleaseEachOther) {
    auto* s1 = new TSpeedButton(form, QStringLiteral("sbS1"), QStringLiteral("太線"));
    auto* s2 = new TSpeedButton(form, QStringLiteral("sbS2"), QStringLiteral("点線"));
    auto* s3 = new TSpeedButton(form, QStringLiteral("sbS3"), QStringLiteral("細線"));
    auto* other = new TSpeedButton(form, QStringLiteral("sbC1"), QStringLiteral("なぞり書き"));
    int x = 10;
    for (TSpeedButton* b : {s1, s2, s3, other}) {
        b->SetBounds(x, 10, 60, 30);
        // Buttons are 60 wide and 70 apart, so they do not overlap and each click meets just one.
        x += 70;
    }
    // The shared number makes them exclusive: pressing one releases the others.
    for (TSpeedButton* b : {s1, s2, s3}) b->SetGroupIndex(1);
    other->SetGroupIndex(2);
    other->SetDown(true);
    int clicks = 0;
    s2->OnClick = [&](TObject*) { ++clicks; };
    s1->SetDown(true);
    EXPECT_EQ(clicks, 0);  // Down from code fires nothing
    WhileShown([&] {
        Click(s2);
        EXPECT_TRUE(s2->Down());
        EXPECT_FALSE(s1->Down());
        Click(s2);  // clicking the down button keeps it down
        EXPECT_TRUE(s2->Down());
    });
    // The second click left the button down but still fired, unlike a radio button that is already
    // checked.
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(s3->Down());
    EXPECT_TRUE(other->Down());  // another group is untouched
}

// Text is split at CR LF, at a lone CR and at a lone LF. A final break ends the last line and does
// not begin another: "a\r\n" is one line, "\r\n" is one empty line, and empty text is no line at
// all.
TEST_F(ControlsTest, MemoLinesFollowStringListRules) {
    auto* memo = new TMemo(form, QStringLiteral("Memo1"));
    struct Case {
        QString text;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        memo->Lines().SetText(c.text);
        EXPECT_EQ(memo->Lines().ToStringList(), c.lines);
        EXPECT_EQ(memo->Lines().Count(), c.lines.size());
    }
    memo->Lines().Clear();
    memo->Lines().Add("月");
    memo->Lines().Add("火");
    memo->Lines().Insert(1, "水");
    memo->Lines().Put(0, "日");
    // The list ends every line with a break, the last one too, while the memo's own text leaves
    // out the final break.
    EXPECT_EQ(memo->Lines().Text(), QStringLiteral("日\r\n水\r\n火\r\n"));
    EXPECT_EQ(memo->Text(), QStringLiteral("日\r\n水\r\n火"));
    memo->Lines().Delete(1);
    EXPECT_EQ(memo->Lines().ToStringList(), (QStringList{"日", "火"}));
    // Moved up from 2 when the line before it was deleted.
    EXPECT_EQ(memo->Lines().IndexOf("火"), 1);
}

TEST_F(ControlsTest, MemoAndEditChangeEventsFireAlsoForCode) {
    auto* memo = new TMemo(form, QStringLiteral("MM1"));
    auto* edit = new TEdit(form, QStringLiteral("edSrch"));
    int memoChanges = 0, editChanges = 0;
    memo->OnChange = [&](TObject*) { ++memoChanges; };
    edit->OnChange = [&](TObject*) { ++editChanges; };
    memo->SetText("あい");
    memo->Lines().Add("う");
    edit->SetText("か");
    edit->SetText("か");
    // Only a lower bound, as one change of a memo may fire more than once. The edit is exact:
    // setting the same text again fires nothing.
    EXPECT_GE(memoChanges, 2);
    EXPECT_EQ(editChanges, 1);
    // Start and length, counted from 0: one character from position 1 is the second one.
    memo->SetSelection(1, 1);
    EXPECT_EQ(memo->SelText(), QStringLiteral("い"));
}

TEST_F(ControlsTest, ListBoxMultiSelectKeepsCurrentItemApartAndClicksOnlyFromUsers) {
    auto* lb = new TListBox(form, QStringLiteral("LB1"));
    lb->SetBounds(10, 10, 200, 200);
    lb->SetMultiSelect(true);
    lb->Items().Assign({"list1", "list2", "list3"});
    int clicks = 0;
    lb->OnClick = [&](TObject*) { ++clicks; };
    lb->SelectAll();
    EXPECT_EQ(lb->SelCount(), 3);
    // The current item and the selection are separate: this moves the first without touching the
    // second, and with all three selected the count stays 3.
    lb->SetItemIndex(2);
    EXPECT_EQ(lb->ItemIndex(), 2);
    EXPECT_EQ(lb->SelCount(), 3);  // moving the current item keeps the selection
    lb->SetSelected(0, false);
    EXPECT_FALSE(lb->Selected(0));
    // Selecting all, moving the current item and deselecting were all done from code, so none
    // counts as a click.
    EXPECT_EQ(clicks, 0);
    WhileShown([&] {
        // Measured while the form is shown, just before the click, so the point fits the list as
        // laid out on screen.
        const QRect second = lb->visualItemRect(lb->item(1));
        Click(lb, {second.center().x(), second.center().y()});
    });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lb->ItemIndex(), 1);
    EXPECT_EQ(lb->SelCount(), 1);  // an extended-select click selects just that item
    EXPECT_TRUE(lb->Selected(1));
    WhileShown([&] {
        // Keys go to the focused control. The first Down moves from item 1 to 2 and counts as a
        // click; the second has nowhere to go and fires nothing.
        lb->setFocus();
        QTest::keyClick(lb, Qt::Key_Down);
        QTest::keyClick(lb, Qt::Key_Down);  // already on the last item: nothing moves
    });
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(lb->ItemIndex(), 2);
}

TEST_F(ControlsTest, ComboBoxChangeFiresOnlyForTheUser) {
    auto* cb = new TComboBox(form, QStringLiteral("cbGrad"));
    cb->SetStyle(csDropDownList);
    cb->Items().Assign({"ひらがな", "第１学年", "第２学年"});
    int changes = 0;
    cb->OnChange = [&](TObject*) { ++changes; };
    cb->SetItemIndex(2);
    EXPECT_EQ(cb->Text(), QStringLiteral("第２学年"));
    // Setting text that matches an item also selects it, so index and text stay in step.
    cb->SetText("第１学年");
    EXPECT_EQ(cb->ItemIndex(), 1);
    EXPECT_EQ(changes, 0);
    WhileShown([&] {
        cb->setFocus();
        // Moves from index 1 to 2, the only change here made by the user and so the only event.
        QTest::keyClick(cb, Qt::Key_Down);
    });
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(cb->ItemIndex(), 2);
}

TEST_F(ControlsTest, ScrollBarChangeFiresForEveryNewPosition) {
    auto* sb = new TScrollBar(form, QStringLiteral("Scrl"));
    std::vector<int> positions;
    sb->OnChange = [&](TObject*) { positions.push_back(sb->Position()); };
    sb->SetMax(0);
    sb->SetMax(3);
    sb->SetPosition(3);
    sb->SetPosition(3);
    sb->SetMax(1);  // clamps the position
    // Changing the maximum fires nothing while the position stays at 0. Then 3 is recorded once
    // for two identical calls, and lowering the maximum to 1 pulls the position to 1 and records
    // that.
    EXPECT_EQ(positions, (std::vector<int>{3, 1}));
}

TEST_F(ControlsTest, AutoSizeLabelTakesTheSizeOfItsText) {
    auto* label = new TLabel(form, QStringLiteral("lbL"), QStringLiteral("あ"));
    label->Font().SetName("HG教科書体");
    label->Font().SetHeight(-40);
    // Read after the font is set, so the label must already have taken the size of the larger
    // text.
    const int oneWidth = label->Width();
    label->SetCaption("ああ");
    // Two equal characters should be twice as wide; the one pixel of slack allows for rounding.
    EXPECT_GE(label->Width(), 2 * oneWidth - 1);
    EXPECT_GE(label->Height(), 40);
    // From here the given bounds hold: the longer caption no longer widens the label.
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 10, 10);
    label->SetCaption("あああ");
    EXPECT_EQ(label->Width(), 10);
}

TEST_F(ControlsTest, PaintBoxShowsWhatIsDrawnAtOnceAndRunsOnPaintOnRepaint) {
    auto* panel = new TPanel(form, QStringLiteral("PN1"));
    panel->SetBounds(20, 20, 206, 206);
    panel->SetBevelWidth(3);
    panel->SetColor(clWhite);
    auto* pb = new TPaintBox(panel, QStringLiteral("PB1"));
    pb->SetAlign(alClient);
    // The bevel takes 3 pixels on each side of the panel: 206 - 2 * 3 = 200, starting at 3.
    EXPECT_EQ(pb->Width(), 200);
    EXPECT_EQ(pb->Left(), 3);
    int paints = 0;
    WhileShown([&] {
        // Drawn before there is a paint handler, so the pixels can only come from this direct
        // drawing.
        pb->Canvas().Brush.Color = clBlue;
        pb->Canvas().FillRect(Rect(0, 0, 50, 50));
        // No event loop pass between drawing and looking at what the window shows.
        EXPECT_EQ(testkit::Shown(pb).pixelColor(10, 10), QColor(0, 0, 255));
        pb->OnPaint = [&](TObject* sender) {
            ++paints;
            // The handler finds its box through the sender, the way one handler can serve several
            // controls.
            auto* box = static_cast<TPaintBox*>(AsControl(sender));
            box->Canvas().Brush.Color = clRed;
            box->Canvas().FillRect(box->ClientRect());
        };
        pb->Repaint();
        EXPECT_EQ(testkit::Grab(pb).pixelColor(10, 10), QColor(255, 0, 0));
        panel->SetBounds(20, 20, 306, 306);
        // The box follows its panel: 306 less the two bevels.
        EXPECT_EQ(pb->Width(), 300);
    });
    // Only a lower bound, since showing, grabbing and resizing may add paints of their own.
    EXPECT_GE(paints, 1);
}

TEST_F(ControlsTest, PaintBoxMouseEventsCarryButtonShiftAndPosition) {
    auto* pb = new TPaintBox(form, QStringLiteral("PB1"));
    pb->SetBounds(50, 50, 300, 300);
    std::vector<std::string> log;
    // Logs the button number, whether the left button is held, and the position within the box.
    // Left is 0 and right is 1.
    pb->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        log.push_back("down " + std::to_string(static_cast<int>(b)) + " " + std::to_string((s & ssLeft) != 0) + " " +
                      std::to_string(x) + "," + std::to_string(y));
    };
    pb->OnMouseMove = [&](TObject*, TShiftState s, int x, int y) {
        log.push_back("move " + std::to_string((s & ssLeft) != 0) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    pb->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        log.push_back("up " + std::to_string(static_cast<int>(b)) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    int clicks = 0;
    pb->OnClick = [&](TObject*) { ++clicks; };
    WhileShown([&] {
        // Points are relative to the form and the box starts at (50, 50), so (60, 70) arrives as
        // 10,20 and (40, 30) as -10,-20. While the button is held, the box keeps getting events
        // from outside its area.
        Drag(form, {{60, 70}, {80, 90}, {40, 30}});  // the last point lies outside the box
        Click(pb, {5, 5}, Qt::RightButton);
    });
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 1 10,20", "move 1 30,40", "move 1 -10,-20", "up 0 -10,-20",
                                             "down 1 0 5,5", "up 1 5,5"}));
    EXPECT_EQ(clicks, 0);  // released outside, and the right button does not click
}

TEST_F(ControlsTest, UnboundMouseHandlersReceiveNothing) {
    auto* pb = new TPaintBox(form, QStringLiteral("PB1"));
    pb->SetBounds(0, 0, 200, 200);
    int downs = 0;
    pb->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    WhileShown([&] {
        Click(pb, {10, 10});
        // Clearing the handler while the form is shown takes effect at once; the second, identical
        // click must be harmless and uncounted.
        pb->OnMouseDown = nullptr;
        Click(pb, {10, 10});
    });
    EXPECT_EQ(downs, 1);
}

TEST_F(ControlsTest, StringGridCellsTopRowSelectionAndOwnerDrawing) {
    auto* sg = new TStringGrid(form, QStringLiteral("SG"));
    sg->SetBounds(10, 10, 500, 420);
    sg->SetColCount(10);
    sg->SetRowCount(1);
    sg->SetDefaultColWidth(47);
    sg->SetDefaultRowHeight(47);
    sg->SetOptions(goRangeSelect);
    const QString kana = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ");
    for (int i = 0; i < kana.size(); ++i) {
        // Adds a row just before its first cell is written: at i = 10 the row is 1 and only one
        // exists. The 30 characters therefore end in 3 rows.
        if (i / 10 >= sg->RowCount()) sg->SetRowCount(sg->RowCount() + 1);
        sg->SetCell(i % 10, i / 10, kana.mid(i, 1));
    }
    EXPECT_EQ(sg->RowCount(), 3);
    // Column comes first: column 2 of row 1 is character 12, counted from 0.
    EXPECT_EQ(sg->Cell(2, 1), QStringLiteral("す"));
    std::vector<std::pair<int, int>> drawn;
    sg->OnDrawCell = [&](TObject*, int c, int r, TRect rect, TGridDrawState) {
        drawn.emplace_back(c, r);
        // The handler paints on the grid's own canvas, inside the rectangle it is given.
        TCanvas& canvas = sg->Canvas();
        canvas.Brush.Color = clYellow;
        canvas.FillRect(rect);
    };
    // Brings the grid to 23 rows of 47 pixels, far more than its 420 pixels of height, so that it
    // can scroll row 2 to the top.
    for (int i = 0; i < 20; ++i) sg->SetRowCount(sg->RowCount() + 1);
    WhileShown([&] {
        EXPECT_EQ(testkit::Grab(sg).pixelColor(20, 20), QColor(255, 255, 0));
        EXPECT_FALSE(drawn.empty());
        sg->SetTopRow(2);
        EXPECT_EQ(sg->TopRow(), 2);
        // With columns 47 wide the points fall into columns 0, 1 and 2.
        Drag(sg, {{10, 10}, {60, 10}, {110, 10}});  // three cells of the top row
        const TGridRect sel = sg->Selection();
        // Left, top, right and bottom, all inclusive. The row is 2 and not 0 because the grid is
        // scrolled.
        EXPECT_EQ(sel, (TGridRect{0, 2, 2, 2}));
        int col = -1, row = -1;
        // Also counts from the scrolled position: a point near the top belongs to row 2.
        sg->MouseToCell(60, 10, col, row);
        EXPECT_EQ(col, 1);
        EXPECT_EQ(row, 2);
    });
}

TEST_F(ControlsTest, StringGridWithFixedHeaderRow) {
    auto* sg = new TStringGrid(form, QStringLiteral("SG"));
    sg->SetColCount(3);
    // The header is counted among the rows, so a count of 3 leaves two rows for data, and row 0 is
    // read and written like the others.
    sg->SetFixedRows(1);
    sg->SetRowCount(3);
    sg->SetCell(0, 0, "漢字");
    sg->SetCell(1, 0, "使い方");
    sg->SetCell(0, 1, "山");
    sg->SetCell(2, 2, "組み立て");
    EXPECT_EQ(sg->RowCount(), 3);
    EXPECT_EQ(sg->RowTexts(0), (QStringList{"漢字", "使い方", ""}));
    EXPECT_EQ(sg->Cell(0, 1), QStringLiteral("山"));
    EXPECT_EQ(sg->Cell(2, 2), QStringLiteral("組み立て"));
    sg->SetRowCount(4);
    // A row added later starts with empty cells.
    EXPECT_EQ(sg->Cell(0, 3), QString());
}

TEST_F(ControlsTest, ValueListEditorRowsAndStrings) {
    auto* vle = new TValueListEditor(form, QStringLiteral("VLE"));
    vle->SetTitleCaptions("単語（ふりがな）", "見本の例文");
    vle->InsertRow("山（やま）", "山に登る。", true);
    vle->InsertRow("川（かわ）", "川で遊ぶ。", true);
    // The title row counts as row 0, so two entries make three rows and entries are numbered from
    // 1.
    EXPECT_EQ(vle->RowCount(), 3);
    // Each entry appears as key=value, in the order of insertion, without the titles.
    EXPECT_EQ(vle->Strings().ToStringList(), (QStringList{"山（やま）=山に登る。", "川（かわ）=川で遊ぶ。"}));
    EXPECT_EQ(vle->Key(2), QStringLiteral("川（かわ）"));
    EXPECT_EQ(vle->Values("山（やま）"), QStringLiteral("山に登る。"));
    EXPECT_EQ(vle->Cell(0, 0), QStringLiteral("単語（ふりがな）"));
    // Removes the first entry, so the second moves up to row 1 in both the grid and the strings.
    vle->DeleteRow(1);
    EXPECT_EQ(vle->Strings().Count(), 1);
    EXPECT_EQ(vle->Key(1), QStringLiteral("川（かわ）"));
    vle->Strings().Clear();
    // Clearing the strings leaves the title row.
    EXPECT_EQ(vle->RowCount(), 1);
}

TEST_F(ControlsTest, PopupMenuRunsTheChosenItemThenItsCloseHandler) {
    auto* menu = new TPopupMenu(form, QStringLiteral("PUM"));
    TMenuItem* n1 = menu->Add("N1", "このプリントのみを印刷");
    TMenuItem* n2 = menu->Add("N2", "このプリントを全て印刷");
    std::vector<std::string> log;
    n1->OnClick = [&](TObject*) { log.push_back("N1"); };
    n2->OnClick = [&](TObject*) { log.push_back("N2"); };
    menu->OnClose = [&](TObject*) { log.push_back("close"); };
    n2->SetVisible(false);
    WhileShown([&] {
        // Set up before the menu opens, because the callback has to act on the menu while it is
        // open.
        testkit::WhenPopup([](QMenu& m) { testkit::ChooseMenuItem(m, "N1"); });
        menu->Popup(100, 100);
        testkit::WhenPopup([](QMenu& m) { m.close(); });
        menu->Popup(100, 100);
    });
    // The item's handler runs before the close handler. The second menu is closed without a choice
    // and still reports its closing.
    EXPECT_EQ(log, (std::vector<std::string>{"N1", "close", "close"}));
}

TEST_F(ControlsTest, TimerFiresItsHandlerUntilDisabled) {
    auto* timer = new TTimer(form);
    timer->SetInterval(1);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) {
        // The timer stops itself from inside its own handler, on the third tick, although 1000
        // intervals of 1 ms are run.
        if (++ticks == 3) timer->SetEnabled(false);
    };
    services.clock.RunTimersFor(1000);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(services.clock.RunTimers(), 0) << "a disabled timer leaves no tick behind";
}

TEST_F(ControlsTest, TimerTicksOncePerIntervalFromItsLastStart) {
    // Milliseconds on the clock after the timer's start and the ticks counted by then.
    struct Step {
        // Time since the start of the timer, not since the previous step; the tick counts are
        // running totals too.
        std::uint32_t after;
        int ticks;
    };
    struct Case {
        const char* what;
        std::function<void(TTimer&)> change;  // done at 0 ms; the fresh timer runs 1000 ms ticks
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"as created", [](TTimer&) {}, {{999, 0}, {1000, 1}, {1999, 1}, {3000, 3}}},
        {"a new interval", [](TTimer& t) { t.SetInterval(300); }, {{299, 0}, {300, 1}, {1200, 4}}},
        {"disabled", [](TTimer& t) { t.SetEnabled(false); }, {{5000, 0}}},
        {"interval 0", [](TTimer& t) { t.SetInterval(0); }, {{5000, 0}}},
    };
    for (const Case& c : cases) {
        // Has to happen before the timer is created, so that the times in the steps count from its
        // start.
        services.clock.now = 0;
        auto* timer = new TTimer(form);
        int ticks = 0;
        timer->OnTimer = [&](TObject* sender) {
            EXPECT_EQ(sender, static_cast<TObject*>(timer)) << c.what;
            ++ticks;
        };
        // Applied before any time passes, so a changed interval counts in full from 0 ms: with 300
        // ms, four ticks by 1200.
        c.change(*timer);
        for (const Step& step : c.steps) {
            // Runs just the time still missing: 999, 1, 999 and 1001 ms for the first case. The
            // steps therefore have to be in rising order.
            services.clock.RunTimersFor(step.after - services.clock.now);
            EXPECT_EQ(ticks, step.ticks) << c.what << " at " << step.after << " ms";
        }
        // Destroyed here and not left to the form, so that the next line can see whether a tick is
        // still waiting.
        delete timer;
        EXPECT_EQ(services.clock.RunTimers(), 0) << c.what << ": a destroyed timer ticks no more";
    }
}

TEST_F(ControlsTest, TimerEnabledAgainCountsAFreshInterval) {
    auto* timer = new TTimer(form);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    services.clock.RunTimersFor(600);
    timer->SetEnabled(false);
    timer->SetEnabled(true);  // at 600 ms: the next tick at 1600, not at 1000
    // Brings the clock to 1599 ms, past the 1000 ms at which the first start would have ticked,
    // and 1 ms short of the new tick.
    services.clock.RunTimersFor(999);
    EXPECT_EQ(ticks, 0);
    services.clock.RunTimersFor(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(ControlsTest, ScrollBoxKeepsDesignedPlacesAndScrollsToTheRest) {
    auto* box = new TScrollBox(form, QStringLiteral("VertScroll"));
    box->SetBounds(0, 0, 800, 500);
    box->SetContentSize(780, 730);
    // Placed on the content, not on the box itself, so it scrolls along with it.
    auto* bt = new TButton(box->Content(), QStringLiteral("btEd"), QStringLiteral("変更を反映して戻る"));
    bt->SetBounds(298, 620, 216, 49);
    int clicks = 0;
    bt->OnClick = [&](TObject*) { ++clicks; };
    WhileShown([&] {
        EXPECT_EQ(bt->Top(), 620);  // designed place inside the content
        box->SetVertPosition(300);
        // The limit is 730 - 500 = 230. The button then appears at 620 - 230 = 390, inside the
        // visible 500 pixels, where the click can reach it; unscrolled it would lie below them.
        EXPECT_EQ(box->VertPosition(), 230);  // clamped to content height - visible height
        Click(bt);
    });
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ImageShowsItsPictureAndItsCanvas) {
    auto* image = new TImage(form, QStringLiteral("Im"));
    image->SetBounds(0, 0, 100, 80);
    image->Canvas().Brush.Color = clRed;
    image->Canvas().FillRect(Rect(0, 0, 100, 80));
    // The picture takes its size from the control when it is drawn on through the canvas.
    EXPECT_EQ(image->Picture().Width(), 100);
    TBitmap big(200, 160);
    big.Canvas().Brush.Color = clBlue;
    big.Canvas().FillRect(Rect(0, 0, 200, 160));
    image->Assign(big);
    image->Stretch = true;
    // The last pixel of the 100 by 80 control, which must now show the assigned picture in place
    // of the red drawn before.
    WhileShown([&] { EXPECT_EQ(testkit::Grab(image).pixelColor(99, 79), QColor(0, 0, 255)); });
}

}  // namespace
}  // namespace velmora::ui
