// The task screen's layout in units of its client height, its background, the ring and the
// model's line styles and start and end marks.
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

TEST_F(ScreenLayoutTest, ControlsArePlacedInHeightUnits) {
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        const auto S = [&](int v) { return form.S(v); };
        EXPECT_EQ(form.WindowState(), ui::wsMaximized);
        EXPECT_EQ(form.PN1->BoundsRect(), ui::Rect((form.ClientWidth() - S(720)) / 2, (form.ClientHeight() - S(720)) / 2,
                                                   (form.ClientWidth() - S(720)) / 2 + S(720),
                                                   (form.ClientHeight() - S(720)) / 2 + S(720)));
        // The paint box fills the panel inside its bevel of 3; the layers have its size.
        EXPECT_EQ(form.PB1->Width(), S(720) - 6);
        for (const ui::TBitmap* layer : {&form.backgroundBitmap, &form.modelBitmap, &form.inkBitmap, &form.markBitmap}) {
            EXPECT_EQ(layer->Width(), form.PB1->Width());
            EXPECT_EQ(layer->Height(), form.PB1->Height());
        }
        struct Case {
            ui::TControl* control;
            ui::TRect bounds;
        };
        const int gb = S(300);
        // Sums of separately scaled terms, each truncated on its own.
        const int repreTop = S(120) + S(10) + S(10);
        const int delTop = repreTop + S(120) + S(50);
        const Case cases[] = {
            {form.GB, ui::Rect(form.ClientWidth() - gb - S(5), S(5), form.ClientWidth() - S(5), S(5) + S(850))},
            {form.btStart, ui::Rect((gb - S(250)) / 2, S(10), (gb - S(250)) / 2 + S(250), S(10) + S(120))},
            {form.btCompl, ui::Rect((gb - S(250)) / 2, S(10), (gb - S(250)) / 2 + S(250), S(10) + S(120))},
            {form.btRepre, ui::Rect((gb - S(250)) / 2, repreTop, (gb - S(250)) / 2 + S(250), repreTop + S(120))},
            {form.btDel, ui::Rect((gb - S(200)) / 2, delTop, (gb - S(200)) / 2 + S(200), delTop + S(100))},
            {form.btPar, ui::Rect(S(5), S(5), S(5) + S(250), S(5) + S(120))},
        };
        for (const Case& c : cases) EXPECT_EQ(c.control->BoundsRect(), c.bounds) << c.control->Name().toStdString();
        EXPECT_EQ(form.btCor->Top(), form.Label2->Top() + form.Label2->Height() + S(20));
        EXPECT_EQ(form.btInc->Top(), form.btCor->Top() + S(100) + S(5));
        EXPECT_EQ(form.Label1->Left(), (gb - form.Label1->Width()) / 2);
        EXPECT_EQ(form.btStart->Font().Height(), S(-40));
        EXPECT_EQ(form.lbL->Left(), form.PN1->Left() + form.PN1->Width() + 40);
        EXPECT_EQ(form.lbL->Font().Height(), S(80));
        // The ring: red on white around the centre, white in the middle.
        const int m = form.markBitmap.Width();
        EXPECT_EQ(form.markBitmap.Canvas().Pixel(m / 2 - m / 3 + 2, m / 2), ui::clRed);
        EXPECT_EQ(form.markBitmap.Canvas().Pixel(m / 2, m / 2), ui::clWhite);
        EXPECT_EQ(form.markBitmap.Canvas().Pixel(2, 2), ui::clWhite);
        form.btEnd->Click();
    });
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
        const Case cases[] = {{BolventPar->sbS1, true, true}, {BolventPar->sbS3, true, false},
                              {BolventPar->sbS1, false, true}};
        bool firstItem = true;
        for (const Case& c : cases) {
            c.style->SetDown(true);
            BolventPar->cbSEP->SetChecked(c.marks);
            Present(firstItem ? form.btStart : form.btRepre);
            firstItem = false;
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
