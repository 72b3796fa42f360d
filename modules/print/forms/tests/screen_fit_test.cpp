// Where the print window opens: sized and placed so that it and the frame the window system adds
// stand whole on the screen, whether or not that frame was reported when the window was sized.
#include <gtest/gtest.h>

#include <QRect>

#include "ScreenFit.h"
#include "platform/ui/testkit/LayoutCheck.h"

namespace velmora::print::testing {
namespace {

namespace kit = ui::testkit;

TEST(ScreenFit, TheWindowAndItsFrameStandWholeOnTheScreen) {
    // The print window's designed client area is 1264 × 986.
    constexpr int kDesignedHeight = 986;
    const struct {
        QMargins frame;  // what the window system turns out to add
        bool reported;   // whether it had said so when the window was sized and placed
    } frames[] = {
        {{1, 20, 1, 5}, false},                    // a light window manager, before the first showing
        {{4, kit::kTitleBarHeight, 4, 4}, false},  // a heavier one
        {{2, 2, 2, 2}, true},                      // a frame without a title bar, known
        {{1, 20, 1, 5}, true},                     // the light one, once shown
    };
    const ui::TRect areas[] = {ui::Rect(0, 0, 1280, 1024), ui::Rect(0, 0, 1366, 768), ui::Rect(0, 0, 1920, 1080),
                               ui::Rect(0, 28, 1366, 768)};  // a panel across the top
    for (const ui::TRect& area : areas) {
        for (const auto& f : frames) {
            const QSize reported =
                f.reported ? QSize(f.frame.left() + f.frame.right(), f.frame.top() + f.frame.bottom()) : QSize();
            // The form's outer size includes the frame once it is reported.
            const int wanted = kDesignedHeight + reported.height();
            const int height = FittedHeight(wanted, reported, area);
            const int width = height * 4 / 3;
            const QPoint at = PlaceAtTop(width, reported, area);
            // Known, the frame lies within the form's outer rectangle; else around its client area.
            const QRect outer =
                f.reported ? QRect(at, QSize(width, height)) : QRect(at, QSize(width, height)).marginsAdded(f.frame);
            const QRect screen = ToQRect(area);
            const auto label = [&] {
                return ::testing::Message() << area.Width() << "x" << area.Height() << "+" << area.Top << " frame "
                                            << f.frame.top() << (f.reported ? " reported" : " unreported");
            };
            EXPECT_TRUE(screen.contains(outer))
                << label() << ": " << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
            // As large as the screen leaves room for, up to the designed size.
            EXPECT_TRUE(height == wanted || outer.height() > screen.height() - 20 ||
                        outer.width() > screen.width() - 20)
                << label() << ": " << height;
            // Across the middle, at the top.
            EXPECT_NEAR(outer.center().x(), screen.center().x(), 2) << label();
            EXPECT_LE(outer.top() - screen.top(), 12) << label();
        }
    }
}

}  // namespace
}  // namespace velmora::print::testing
