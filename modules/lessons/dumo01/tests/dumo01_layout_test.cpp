// The lesson lays itself out once, when first shown, in units of its client height.
#include "Dumo01Fixture.h"

namespace velmora::lessons::testing {
namespace {

ui::TRect Bounds(int left, int top, int width, int height) { return ui::Rect(left, top, left + width, top + height); }

TEST_F(Dumo01Test, LaysOutOnceInUnitsOfTheClientHeight) {
    WriteIndex({"a"});
    WriteList("a", {"いぬ,い,ぬ"});
    Open();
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
    ASSERT_GT(height, 900) << "maximised on the test screen";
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

}  // namespace
}  // namespace velmora::lessons::testing
