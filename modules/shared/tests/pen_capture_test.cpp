// The pen capture that every writing area uses, driven by the mouse events its form hands on:
// what makes a stroke, the times of its points, and the line that follows the pen.
#include <gtest/gtest.h>

#include "PenCapture.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::modules {
namespace {

using ui::mbLeft;
using ui::mbRight;
using ui::ssLeft;
using ui::ssRight;

class PenCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::testkit::EnsureApplication();
        services.clock.AutoAdvance = 0;
        canvas.Pen = ui::TPen{ui::clBlack, 5, ui::psSolid};
    }

    ui::TColor At(int x, int y) { return canvas.Pixel(x, y); }

    ui::testkit::FakeServices services;
    ui::TBitmap area{200, 200};
    ui::TCanvas& canvas = area.Canvas();
    PenCapture pen;
};

TEST_F(PenCaptureTest, AStrokeRunsFromThePressThroughEveryMoveWithItsTimes) {
    services.clock.now = 1000;
    pen.Press(canvas, mbLeft, 10, 20);
    services.clock.now = 1040;
    pen.Move(canvas, ssLeft, 60, 20);
    services.clock.now = 1055;
    pen.Move(canvas, ssLeft, 60, 90);
    EXPECT_TRUE(pen.PenIsDown());
    // The line follows the pen at once.
    EXPECT_EQ(At(35, 20), ui::clBlack);
    EXPECT_EQ(At(60, 50), ui::clBlack);

    const std::optional<CapturedStroke> stroke = pen.Release(mbLeft);
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(stroke->points, (StrokePoints{{10, 20}, {60, 20}, {60, 90}}));
    EXPECT_EQ(stroke->times, (std::vector<std::uint32_t>{1000, 1040, 1055}));
    EXPECT_FALSE(pen.PenIsDown());

    // The next stroke starts afresh.
    pen.Press(canvas, mbLeft, 100, 100);
    pen.Move(canvas, ssLeft, 120, 100);
    const std::optional<CapturedStroke> second = pen.Release(mbLeft);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->points, (StrokePoints{{100, 100}, {120, 100}}));
}

TEST_F(PenCaptureTest, OnlyTheLeftButtonWritesAndAClickWritesNothing) {
    pen.Press(canvas, mbLeft, 10, 10);
    EXPECT_FALSE(pen.Release(mbLeft).has_value());  // no movement

    pen.Press(canvas, mbRight, 10, 10);
    pen.Move(canvas, ssRight, 50, 50);
    EXPECT_FALSE(pen.PenIsDown());
    EXPECT_FALSE(pen.Release(mbRight).has_value());

    // Moves without the left button held, and a release of the other button, leave the stroke
    // under way alone; a second press does not restart it.
    pen.Press(canvas, mbLeft, 30, 30);
    pen.Move(canvas, 0, 90, 90);
    pen.Move(canvas, ssLeft, 40, 30);
    pen.Press(canvas, mbLeft, 150, 150);
    EXPECT_FALSE(pen.Release(mbRight).has_value());
    pen.Move(canvas, ssLeft, 50, 30);
    const std::optional<CapturedStroke> stroke = pen.Release(mbLeft);
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(stroke->points, (StrokePoints{{30, 30}, {40, 30}, {50, 30}}));
    EXPECT_EQ(At(70, 70), ui::clWhite);
}

TEST_F(PenCaptureTest, CancelDropsTheStrokeUnderWay) {
    pen.Press(canvas, mbLeft, 10, 10);
    pen.Move(canvas, ssLeft, 50, 10);
    pen.Cancel();
    EXPECT_FALSE(pen.PenIsDown());
    EXPECT_FALSE(pen.Release(mbLeft).has_value());
    pen.Move(canvas, ssLeft, 90, 10);
    EXPECT_EQ(At(70, 10), ui::clWhite);
}

TEST_F(PenCaptureTest, ARepaintDrawsTheStrokeUnderWayAgainAndTheLineGoesOn) {
    pen.Press(canvas, mbLeft, 20, 40);
    pen.RedrawCurrent(canvas);  // pressed, not moved yet: only the pen's place
    EXPECT_EQ(canvas.PenPos, (ui::TPoint{20, 40}));
    pen.Move(canvas, ssLeft, 80, 40);

    // The area is painted over, as a repaint does, and the pen was moved elsewhere meanwhile.
    canvas.Brush = ui::TBrush{ui::clWhite, ui::bsSolid};
    canvas.FillRect(ui::Rect(0, 0, 200, 200));
    canvas.MoveTo(190, 190);
    pen.RedrawCurrent(canvas);
    EXPECT_EQ(At(50, 40), ui::clBlack);
    pen.Move(canvas, ssLeft, 80, 120);
    EXPECT_EQ(At(80, 80), ui::clBlack);
    EXPECT_EQ(At(150, 150), ui::clWhite);

    // With the pen up there is nothing to redraw.
    ASSERT_TRUE(pen.Release(mbLeft).has_value());
    canvas.FillRect(ui::Rect(0, 0, 200, 200));
    pen.RedrawCurrent(canvas);
    EXPECT_EQ(At(50, 40), ui::clWhite);
}

TEST(DrawStroke, ALineThroughThePointsInOrder) {
    ui::testkit::EnsureApplication();
    ui::TBitmap area(100, 100);
    ui::TCanvas& canvas = area.Canvas();
    canvas.Pen = ui::TPen{ui::clBlack, 3, ui::psSolid};
    DrawStroke(canvas, {{10, 10}, {90, 10}, {90, 90}});
    DrawStroke(canvas, {});
    EXPECT_EQ(canvas.Pixel(50, 10), ui::clBlack);
    EXPECT_EQ(canvas.Pixel(90, 50), ui::clBlack);
    EXPECT_EQ(canvas.Pixel(50, 50), ui::clWhite);  // no closing line back to the start
}

}  // namespace
}  // namespace velmora::modules
