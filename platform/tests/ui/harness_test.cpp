// The test kit driving a form built the way the task modules build theirs: layout on the
// first resize in units of the client height, ink captured by handlers bound only while
// an item accepts input, times from the clock, sounds, and a transparent ink layer.
#include <gtest/gtest.h>

#include "modules/shared/PenCapture.h"
#include "platform/ui/ClassLibrary.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::ui {
namespace {

using testkit::Click;
using testkit::Drag;

// The buttons btStart and btCompl share one place and take turns in front. Pressing the first
// opens an item and binds the pen handlers; pressing the second unbinds them, copies the strokes
// to the ink bitmap and brings the first back.
class TTraceForm : public TForm {
public:
    TTraceForm() : TForm(QStringLiteral("TraceForm")) {
        SetClientSize(1024, 700);
        PN1 = new TPanel(this, QStringLiteral("PN1"));
        PN1->SetBevelWidth(3);
        PN1->SetColor(clWhite);
        PB1 = new TPaintBox(PN1, QStringLiteral("PB1"));
        btStart = new TButton(this, QStringLiteral("btStart"), QStringLiteral("スタート"));
        btCompl = new TButton(this, QStringLiteral("btCompl"), QStringLiteral("こたえあわせ"));
        btEnd = new TButton(this, QStringLiteral("btEnd"), QStringLiteral("終了(&X)"));
        btEnd->ModalResult = 1;
        btEnd->Hide();
        btStart->OnClick = [this](TObject* s) { btStartClick(s); };
        btCompl->OnClick = [this](TObject* s) { btComplClick(s); };
        // Bound before the form is maximised, so the first resize cannot pass without a layout.
        OnResize = [this](TObject* s) { FormResize(s); };
        SetWindowState(wsMaximized);
    }

    // Lengths are given in 1/1024 of the current client height, and integer division cuts towards
    // zero. At a client height of 700, S(720) is 492 and S(-40) is -27. The result follows the
    // live height, so it is meaningful for layout only once the form has its final size.
    int S(int v) const { return v * ClientHeight() / 1024; }

    void FormResize(TObject*) {
        // The square panel is centred in both directions. In a client area of 1024 × 700 it is 492
        // wide and its corner lies at (266, 104).
        PN1->SetBounds((ClientWidth() - S(720)) / 2, (ClientHeight() - S(720)) / 2, S(720), S(720));
        PB1->SetAlign(alClient);
        // The ink bitmap copies the paint box's size, so this has to follow the panel's bounds and
        // the alignment. Stroke coordinates then mean the same point on both surfaces.
        ink.SetSize(PB1->Width(), PB1->Height());
        ink.Transparent = true;
        ink.SetTransparentColor(clWhite);
        btStart->SetBounds(S(5), S(5), S(250), S(120));
        btCompl->SetBounds(S(5), S(5), S(250), S(120));
        btStart->Font().SetHeight(S(-40));
        layouts += 1;
        // Comes last because it drops the handler that is running. A later resize no longer moves
        // the controls or resizes the ink bitmap.
        OnResize = nullptr;
    }

    void btStartClick(TObject*) {
        strokes.clear();
        times.clear();
        FlushMouseInput();
        // The start time is read after the old strokes are cleared and before the pen handlers are
        // bound, so captured points are never earlier than the item's start.
        itemStart = TimeGetTime();
        PB1->Canvas().Pen.Width = S(20);
        PB1->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
            pen.Press(PB1->Canvas(), b, x, y);
        };
        PB1->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) { pen.Move(PB1->Canvas(), shift, x, y); };
        PB1->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int, int) {
            // Release() may return nothing, for instance when there is no stroke to finish, and
            // then neither list grows. Otherwise both lists gain one entry, which keeps strokes[i]
            // and times[i] about the same stroke.
            std::optional<modules::CapturedStroke> stroke = pen.Release(b);
            if (!stroke) return;
            strokes.push_back(std::move(stroke->points));
            times.push_back(std::move(stroke->times));
            // Clock readings become milliseconds since the item began: 11500 less 10000 gives
            // 1500. The subtraction is unsigned, so it stays right even if the clock wraps between
            // the two readings.
            for (std::uint32_t& t : times.back()) t -= itemStart;
        };
        btCompl->BringToFront();
    }

    void btComplClick(TObject*) {
        // Unbinding comes first, so pointer input after the check can no longer add to the strokes
        // being drawn and counted below.
        PB1->OnMouseDown = nullptr;
        PB1->OnMouseMove = nullptr;
        PB1->OnMouseUp = nullptr;
        ink.Canvas().Pen.Width = S(20);
        for (const auto& stroke : strokes) modules::DrawStroke(ink.Canvas(), stroke);
        // Two strokes count as the right answer in this form; any other number, including none,
        // plays the second sound.
        PlaySoundAsync(strokes.size() == 2 ? QStringLiteral("snd1.wav") : QStringLiteral("snd2.wav"));
        // Only the caption changes. The button keeps its handler, so the next press starts a new
        // item and clears the lists.
        btStart->SetCaption(QStringLiteral("つぎのもんだい"));
        btStart->BringToFront();
    }

    TPanel* PN1;
    TPaintBox* PB1;
    TButton* btStart;
    TButton* btCompl;
    TButton* btEnd;
    TBitmap ink;
    modules::PenCapture pen;
    modules::StrokeList strokes;
    std::vector<std::vector<std::uint32_t>> times;
    std::uint32_t itemStart = 0;
    int layouts = 0;
};

class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override { testkit::EnsureApplication(); }
    testkit::FakeServices services;
};

TEST_F(HarnessTest, DrivesAModuleFormFromInsideItsModalLoop) {
    // With no automatic advance the clock stands still between the assignments below, which makes
    // the expected times exact.
    services.clock.AutoAdvance = 0;
    TTraceForm form;
    const TModalResult result = testkit::RunModal(form, [&] {
        auto* start = testkit::Find<TButton>(&form, QStringLiteral("btStart"));
        auto* pb = testkit::Find<TPaintBox>(&form, QStringLiteral("PB1"));
        // A failed ASSERT leaves this lambda only, not the whole test, so the checks after
        // RunModal would still be reached once the loop ends.
        ASSERT_NE(start, nullptr);
        ASSERT_NE(pb, nullptr);
        // Laid out once, at the maximised size, in height units.
        EXPECT_EQ(form.layouts, 1);
        // The 6 is the panel's bevel of width 3, taken off on both sides.
        EXPECT_EQ(pb->Width(), form.S(720) - 6);
        EXPECT_EQ(form.btStart->Height(), form.S(120));

        Drag(pb, {{5, 5}, {50, 50}});  // before the item starts: no handler bound
        EXPECT_TRUE(form.strokes.empty());

        // The clock is set before each action because the start click and the strokes read it as
        // they happen. Starting at 10000, strokes at 11500 and 12000 give first times of 1500 and
        // 2000.
        services.clock.now = 10'000;
        Click(start);
        services.clock.now = 11'500;
        Drag(pb, {{100, 100}, {150, 120}, {200, 140}});
        services.clock.now = 12'000;
        Drag(pb, {{100, 200}, {300, 200}});
        // (150, 120) is the middle point of the first stroke. It is black on the shown paint box
        // before the check, so the ink is visible while writing and not just after the copy to the
        // bitmap.
        EXPECT_EQ(testkit::Shown(pb).pixelColor(150, 120), QColor(Qt::black));
        Click(testkit::Find<TButton>(&form, QStringLiteral("btCompl")), {10, 10});
        Drag(pb, {{10, 10}, {20, 20}});  // checked: unbound again
        form.btEnd->Click();
    });
    EXPECT_EQ(result, 1);
    // Four drags were made, and exactly two strokes show that the ones before the start and after
    // the check were ignored.
    ASSERT_EQ(form.strokes.size(), 2u);
    EXPECT_EQ(form.strokes[0], (modules::StrokePoints{{100, 100}, {150, 120}, {200, 140}}));
    EXPECT_EQ(form.times[0].front(), 1500u);
    EXPECT_EQ(form.times[1].front(), 2000u);
    EXPECT_EQ(services.sound.played, QStringList{"snd1.wav"});
    EXPECT_EQ(form.btStart->Caption(), QStringLiteral("つぎのもんだい"));
    // The ink layer holds the strokes and lets the background through elsewhere.
    TBitmap background(form.ink.Width(), form.ink.Height());
    // Yellow differs from both the black ink and the white transparent colour, so a white pixel
    // would reveal a layer that was drawn opaque.
    background.Canvas().Brush.Color = clYellow;
    background.Canvas().FillRect(Rect(0, 0, background.Width(), background.Height()));
    background.Canvas().Draw(0, 0, form.ink);
    // (200, 200) lies on the second stroke, which runs from (100, 200) to (300, 200). (20, 300) is
    // far from both strokes, so the background must show there.
    EXPECT_EQ(background.Canvas().Pixel(200, 200), clBlack);
    EXPECT_EQ(background.Canvas().Pixel(20, 300), clYellow);
}

TEST_F(HarnessTest, DroppedWaitsNeverRunButLaterOnesDo) {
    bool ready = false;
    int dropped = 0, later = 0;
    testkit::When([&] { return ready; }, [&] { ++dropped; });
    // This pass happens while the condition is still false, so the first wait is pending rather
    // than finished when it is dropped.
    testkit::ProcessEvents();
    testkit::DropPendingWaits();
    testkit::When([&] { return ready; }, [&] { ++later; });
    ready = true;
    // The condition stays true through all three passes, so a count of one also shows that a wait
    // runs its action once and is then gone.
    for (int pass = 0; pass < 3; ++pass) testkit::ProcessEvents();
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(later, 1);
}

// Counts the enter events a widget gets.
class EnterCounter : public QObject {
public:
    int enters = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter) ++enters;
        // Returning false lets the event go on to the widget, so counting does not change what is
        // being observed.
        return false;
    }
};

TEST_F(HarnessTest, AWidgetShownWhereThePointerWasParkedGetsNoEnter) {
    for (const bool park : {false, true}) {
        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        QWidget card(&window);
        card.setGeometry(10, 10, 80, 60);
        card.hide();
        EnterCounter counter;
        card.installEventFilter(&counter);
        window.show();
        testkit::ProcessEvents();
        // (30, 30) in the window falls inside the card's area, x 10 to 90 and y 10 to 70, but the
        // card is still hidden. The later show() is what puts it under the pointer.
        testkit::MoveTo(&window, {30, 30});
        // Parking has to come before show(), since an enter event is caused by the card appearing
        // where the pointer already rests.
        if (park) testkit::ParkPointer();
        card.show();
        testkit::ProcessEvents();
        // Without parking, the card appears under the pointer a previous step left there.
        EXPECT_EQ(counter.enters, park ? 0 : 1) << (park ? "parked" : "left over the card");
    }
}

}  // namespace
}  // namespace velmora::ui
