// The lesson lays itself out once, when first shown, in units of its client height.
#include "Dumo01Fixture.h"
#include "testing/LessonLayout.h"

namespace velmora::lessons::testing {
namespace {

ui::TRect Bounds(int left, int top, int width, int height) { return ui::Rect(left, top, left + width, top + height); }

TEST_F(Dumo01Test, LaysOutOnceInUnitsOfTheClientHeight) {
    WriteIndex({"a"});
    WriteList("a", {"いぬ,い,ぬ"});
    OpenOn(kWideWidth, kWideHeight);
    ui::TRect pnt, btRep, gb, panel1, lb, btPrint, btClose;
    int label2Bottom = 0, height = 0, width = 0;
    Run([&] {
        TDumo01& f = *Dumo01;
        height = f.ClientHeight();
        width = f.ClientWidth();
        pnt = f.PNT->BoundsRect();
        btRep = f.btRep->BoundsRect();
        gb = f.GB->BoundsRect();
        panel1 = f.Panel1->BoundsRect();
        lb = f.LB->BoundsRect();
        btPrint = f.btPrint->BoundsRect();
        btClose = f.btClose->BoundsRect();
        label2Bottom = f.Label2->Top() + f.Label2->Height();
        EXPECT_EQ(f.btPar->BoundsRect(), Bounds(S(5), S(5), S(250), S(120)));
        EXPECT_EQ(f.btPar->Font().Height(), S(40));
        EXPECT_EQ(f.btStart->Font().Height(), S(-40));
        EXPECT_EQ(f.PNSettings->BoundsRect(), ui::Rect(0, 0, S(820), S(850)));
        EXPECT_EQ(f.PBT->BoundsRect(), ui::Rect(0, 0, pnt.Width(), pnt.Height()));
        f.SetClientSize(width - 100, height - 100);
        ui::testkit::ProcessEvents();
        EXPECT_EQ(f.PNT->BoundsRect(), pnt) << "laid out only once";
        ClickOn(f.btClose);
    });
    ASSERT_EQ(height, kWideHeight);
    const auto s = [&](int v) { return modules::ScaleToHeight(v, height); };
    EXPECT_EQ(gb, Bounds(width - s(300) - s(5), s(5), s(300), s(800)));
    EXPECT_EQ(btRep.Top, s(10) + s(120) + s(10) + s(120) + s(50));
    EXPECT_EQ(btRep.Left, (s(300) - s(250)) / 2);
    EXPECT_EQ(pnt, Bounds((width - s(250) - s(300) - s(1100)) / 2 + s(250), s(75), s(1100), s(900)));
    EXPECT_EQ(panel1, Bounds((s(1100) - s(300)) / 2, s(20), s(300), s(300)));
    EXPECT_EQ(lb, Bounds(s(350), label2Bottom + s(10), s(400), s(500)));
    EXPECT_EQ(btPrint, Bounds(s(5), lb.Bottom - s(100), s(250), s(100)));
    EXPECT_EQ(btClose, Bounds(s(5), s(5) + s(120) + s(5), s(250), s(100)));
}

// The task screen with twelve cards dealt and the settings panel, on every classroom screen.
TEST_F(Dumo01Test, WholeOnEveryClassroomScreenWithCardsDealtAndInTheSettings) {
    WriteIndex({"a"});
    WriteList("a", {"かたつむり,か,た,つ,む,り,い,ぬ,ね,こ,さ,る,と"});
    WritePicture("かたつむり", QColor(0, 120, 0));
    // The cards lie on the task area; the picture frame stands on it too.
    std::vector<IntendedOverlap> task{{QStringLiteral("Panel1"), QStringLiteral("PBT")}};
    for (int k = 0; k < 12; ++k) task.push_back({QStringLiteral("card%1").arg(k), QStringLiteral("PBT")});
    // The open settings panel covers the task screen's button; the title hides with the task panel.
    const std::vector<IntendedOverlap> settings = {{QStringLiteral("PNSettings"), QStringLiteral("btPar")}};
    for (const ui::testkit::ScreenSize screen : ui::testkit::kClassroomScreens) {
        SCOPED_TRACE(ScreenName(screen));
        TDumo01& form = Open();
        EXPECT_TRUE(ui::testkit::ShowOnScreen(form, screen).isEmpty());
        ClickOn(form.btStart);
        ASSERT_EQ(DealtLetters().size(), 12u);
        ExpectWhole(form, "task", task);
        ClickOn(form.btPar);
        ExpectWhole(form, "settings", settings);
        EXPECT_EQ(form.rb1->Font().Height(), form.rb2->Font().Height()) << "the two choices alike";
        ClickOn(form.btSettings);
        EXPECT_TRUE(form.Label1->Visible());
        Discard();
    }
}

// A 5:4 screen is narrower than the layout for its height: the unit follows the width, and the
// task panel stands centred between the settings button and the button column, close to both.
TEST_F(Dumo01Test, OnAScreenNarrowerThanTheLayoutTheUnitFollowsTheWidth) {
    WriteIndex({"a"});
    WriteList("a", {"いぬ,い,ぬ"});
    TDumo01& form = Open();
    EXPECT_TRUE(ui::testkit::ShowOnScreen(form, {1280, 1024}).isEmpty());
    const int left = form.PNT->Left() - (form.btPar->Left() + form.btPar->Width());
    const int right = form.GB->Left() - (form.PNT->Left() + form.PNT->Width());
    EXPECT_GE(left, 0);
    EXPECT_GE(right, 0);
    EXPECT_LE(std::abs(left - right), 1);
    // Close to both: the unit is no smaller than the width needs.
    EXPECT_LE(left, form.btPar->Width() / 10);
    EXPECT_EQ(form.GB->Left() + form.GB->Width(), form.ClientWidth() - form.btPar->Left());
    Discard();
}

}  // namespace
}  // namespace velmora::lessons::testing
