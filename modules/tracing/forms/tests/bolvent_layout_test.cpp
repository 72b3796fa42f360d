// The task screen's layout in units of its client height, its background, the ring and the
// model's line styles and start and end marks.
#include <cstdlib>
#include <string>

#include "BolventFixture.h"

namespace velmora::tracing::testing {
namespace {

using ui::TPoint;

class ScreenLayoutTest : public BolventTest {
protected:
    void SetUp() override {
        BolventTest::SetUp();
        WriteTrace("あ", {{{800, 1000}, {3200, 1000}}});
    }
};

TEST_F(ScreenLayoutTest, TheTaskScreenOpensMaximisedWithTheWritingAreaCentred) {
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        EXPECT_EQ(form.WindowState(), ui::wsMaximized);
        const ui::TRect panel = form.PN1->BoundsRect();
        EXPECT_EQ(panel.Right - panel.Left, panel.Bottom - panel.Top);
        EXPECT_LE(std::abs(panel.Left + panel.Right - form.ClientWidth()), 1);
        EXPECT_LE(std::abs(panel.Top + panel.Bottom - form.ClientHeight()), 1);
        form.btEnd->Click();
    });
}

// The layout worked out by hand for three client sizes, S(v) = v × h / 1024 truncated toward
// zero, with each term of a sum scaled on its own; h is the client height unless the window is
// too narrow for it (the last case).
struct LayoutCase {
    int clientWidth;
    int clientHeight;
    ui::TRect panel;
    int paintBoxWidth;
    ui::TRect groupBox;
    ui::TRect start;  // also "こたえあわせ"
    ui::TRect repeat;
    ui::TRect erase;
    int label1Top;
    int label2Gap;     // S(3)
    int teacherGap;    // S(20), above "正解"
    int incorrectGap;  // S(100) + S(5), from "正解" to "不正解"
    int teacherLeft;
    int teacherWidth;
    int teacherHeight;
    ui::TRect settings;
    int buttonFont;  // S(-40)
    int labelFont;   // S(-20)
    int resultFont;  // S(80)
    int resultLeft;
    int penWidth;   // S(20)
    int ringLeft;   // w/2 - w/3 of the ring's bitmap
    int ringRight;  // w/2 + w/3
};

const LayoutCase kLayouts[] = {
    // S(v) = 3v/4: S(720) 540, S(300) 225, S(850) 637, S(250) 187, S(120) 90, S(200) 150,
    // S(100) 75, S(50) 37, S(10) 7, S(5) 3, S(3) 2, S(20) 15.
    {1366,
     768,
     {413, 114, 953, 654},
     534,
     {1138, 3, 1363, 640},
     {19, 7, 206, 97},
     {19, 104, 206, 194},
     {37, 231, 187, 306},
     396,
     2,
     15,
     78,
     37,
     150,
     75,
     {3, 3, 190, 93},
     -30,
     -15,
     60,
     993,
     15,
     89,
     445},
    // S(v) = 600v/1024: S(720) 421, S(300) 175, S(850) 498, S(250) 146, S(120) 70, S(200) 117,
    // S(100) 58, S(50) 29, S(10) 5, S(5) 2, S(3) 1, S(20) 11; S(-40) is -23, not -24.
    {1000,
     600,
     {289, 89, 710, 510},
     415,
     {823, 2, 998, 500},
     {14, 5, 160, 75},
     {14, 80, 160, 150},
     {29, 179, 146, 237},
     307,
     1,
     11,
     60,
     29,
     117,
     58,
     {2, 2, 148, 72},
     -23,
     -11,
     46,
     750,
     11,
     69,
     345},
    // Too narrow for the height: the unit comes from the width, h = (800/2 - 41) x 1024 / 755 = 486
    // (truncated), S(v) = 486v/1024: S(720) 341, S(300) 142, S(850) 403, S(250) 118, S(120) 56,
    // S(200) 94, S(100) 47, S(50) 23, S(10) 4, S(5) 2, S(3) 1, S(20) 9, S(-40) -18, S(80) 37.
    {800,
     600,
     {229, 129, 570, 470},
     335,
     {656, 2, 798, 405},
     {12, 4, 130, 60},
     {12, 64, 130, 120},
     {24, 143, 118, 190},
     246,
     1,
     9,
     49,
     24,
     94,
     47,
     {2, 2, 120, 58},
     -18,
     -9,
     37,
     610,
     9,
     56,
     278},
};

TEST_F(ScreenLayoutTest, ControlsArePlacedInHeightUnits) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(std::to_string(c.clientWidth) + "x" + std::to_string(c.clientHeight));
        TBolvent& form = Open(QStringLiteral("あ"));
        form.SetWindowState(ui::wsNormal);
        form.SetClientSize(c.clientWidth, c.clientHeight);
        Run([&] {
            ASSERT_EQ(form.ClientWidth(), c.clientWidth);
            ASSERT_EQ(form.ClientHeight(), c.clientHeight);
            EXPECT_EQ(form.PN1->BoundsRect(), c.panel);
            // The paint box fills the panel inside its bevel of 3; the layers have its size.
            EXPECT_EQ(form.PB1->Width(), c.paintBoxWidth);
            EXPECT_EQ(form.PB1->Height(), c.paintBoxWidth);
            for (const ui::TBitmap* layer :
                 {&form.backgroundBitmap, &form.modelBitmap, &form.inkBitmap, &form.markBitmap}) {
                EXPECT_EQ(layer->Width(), c.paintBoxWidth);
                EXPECT_EQ(layer->Height(), c.paintBoxWidth);
            }
            EXPECT_EQ(form.GB->BoundsRect(), c.groupBox);
            EXPECT_EQ(form.btStart->BoundsRect(), c.start);
            EXPECT_EQ(form.btCompl->BoundsRect(), c.start);
            EXPECT_EQ(form.btRepre->BoundsRect(), c.repeat);
            EXPECT_EQ(form.btDel->BoundsRect(), c.erase);
            EXPECT_EQ(form.btPar->BoundsRect(), c.settings);

            // The labels take the size of their text; each is centred in the group box.
            const int gbWidth = c.groupBox.Right - c.groupBox.Left;
            EXPECT_EQ(form.Label1->Top(), c.label1Top);
            EXPECT_EQ(form.Label1->Left(), (gbWidth - form.Label1->Width()) / 2);
            EXPECT_EQ(form.Label2->Top(), c.label1Top + form.Label1->Height() + c.label2Gap);
            EXPECT_EQ(form.Label2->Left(), (gbWidth - form.Label2->Width()) / 2);
            const int correctTop = form.Label2->Top() + form.Label2->Height() + c.teacherGap;
            EXPECT_EQ(form.btCor->BoundsRect(), ui::Rect(c.teacherLeft, correctTop, c.teacherLeft + c.teacherWidth,
                                                         correctTop + c.teacherHeight));
            const int incorrectTop = correctTop + c.incorrectGap;
            EXPECT_EQ(form.btInc->BoundsRect(), ui::Rect(c.teacherLeft, incorrectTop, c.teacherLeft + c.teacherWidth,
                                                         incorrectTop + c.teacherHeight));

            for (ui::TButton* b :
                 {form.btStart, form.btCompl, form.btRepre, form.btDel, form.btCor, form.btInc, form.btPar}) {
                EXPECT_EQ(b->Font().Height(), c.buttonFont) << b->Name().toStdString();
            }
            EXPECT_EQ(form.Label1->Font().Height(), c.labelFont);
            EXPECT_EQ(form.Label2->Font().Height(), c.labelFont);
            EXPECT_EQ(form.lbL->Font().Height(), c.resultFont);
            EXPECT_EQ(form.lbL->Left(), c.resultLeft);
            EXPECT_EQ(form.PB1->Canvas().Pen.Width, c.penWidth);
            EXPECT_EQ(form.inkBitmap.Canvas().Pen.Width, c.penWidth);

            // The ring: red on white around the centre, white in the middle and the corners.
            const int m = c.paintBoxWidth;
            const ui::TCanvas& mark = form.markBitmap.Canvas();
            EXPECT_EQ(mark.Pixel(c.ringLeft + 2, m / 2), ui::clRed);
            EXPECT_EQ(mark.Pixel(c.ringRight - 3, m / 2), ui::clRed);
            EXPECT_EQ(mark.Pixel(m / 2, c.ringLeft + 2), ui::clRed);
            EXPECT_EQ(mark.Pixel(c.ringLeft - 12, m / 2), ui::clWhite);
            EXPECT_EQ(mark.Pixel(m / 2, m / 2), ui::clWhite);
            EXPECT_EQ(mark.Pixel(2, 2), ui::clWhite);
            form.btEnd->Click();
        });
        FreeForms();
    }
}

TEST_F(ScreenLayoutTest, BackgroundFollowsTheSettingsWhenTheyAreDone) {
    struct Case {
        bool leftArea;
        bool cross;
        ui::TColor colour;
    };
    const Case cases[] = {{true, true, 0xE0E0E0}, {false, true, 0x40C0FF}, {true, false, 0x40C0FF}, {false, false, 0}};
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        for (const Case& c : cases) {
            BolventPar->cbBGC->SetChecked(c.leftArea);
            BolventPar->cbCrs->SetChecked(c.cross);
            BolventPar->ColorDialog1->Color = c.colour;
            ui::testkit::WhenModal(*BolventPar, [] { ClickOn(BolventPar->btSettings); });
            ClickOn(form.btPar);
            ui::TCanvas& background = form.backgroundBitmap.Canvas();
            const int w = form.backgroundBitmap.Width();
            EXPECT_EQ(form.areaColor, c.colour);
            EXPECT_EQ(background.Pixel(w / 4, w / 3), c.leftArea ? c.colour : ui::clWhite);
            EXPECT_EQ(background.Pixel(3 * w / 4, w / 3), ui::clWhite);
            EXPECT_EQ(background.Pixel(3 * w / 4, w / 2), c.cross ? ui::clGray : ui::clWhite);
            EXPECT_EQ(background.Pixel(w / 2, 3 * w / 4), c.cross ? ui::clGray : ui::clWhite);
            EXPECT_EQ(ui::FromQColor(form.PB1->Image().pixelColor(w / 4, w / 3)), c.leftArea ? c.colour : ui::clWhite);
        }
        form.btEnd->Click();
    });
}

TEST_F(ScreenLayoutTest, LineStylesAndStartEndMarks) {
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        const int w = form.PB1->Width();
        const int y = 1000 * w / 4000;
        const TPoint first{800 * w / 4000, y};
        const TPoint last{3200 * w / 4000, y};
        const TPoint middle{2000 * w / 4000, y};
        // Off the line by a little more than half the thin pen, well inside the thick one.
        const TPoint besideLine{middle.X, y + form.S(10) / 2 + 2};
        struct Case {
            ui::TSpeedButton* style;
            bool marks;
            bool besideDrawn;
        };
        const Case cases[] = {
            {BolventPar->sbS1, true, true}, {BolventPar->sbS3, true, false}, {BolventPar->sbS1, false, true}};
        for (const Case& c : cases) {
            ChangeSettings([&c](TBolventPar& settings) {
                c.style->SetDown(true);
                settings.cbSEP->SetChecked(c.marks);
            });
            // "設定完了" starts the list again from its first item.
            Present(form.btStart);
            ui::TCanvas& model = form.modelBitmap.Canvas();
            EXPECT_EQ(model.Pixel(middle.X, middle.Y), 0x96C8FFu);
            EXPECT_EQ(model.Pixel(besideLine.X, besideLine.Y) == 0x96C8FFu, c.besideDrawn);
            EXPECT_EQ(model.Pixel(first.X, first.Y), c.marks ? ui::clRed : 0x96C8FFu);
            EXPECT_EQ(model.Pixel(last.X, last.Y), c.marks ? ui::clBlack : 0x96C8FFu);
            ClickOn(form.btCompl);
        }
        form.btEnd->Click();
    });
}

}  // namespace
}  // namespace velmora::tracing::testing
