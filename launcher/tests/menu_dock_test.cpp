// The tile menu, started from the program folder on a real X server, docks at the left edge of
// the work area at its full height with its whole frame (title bar and borders) inside it, from
// the moment its window first appears; without a window manager the frame is the client itself.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "ProgramRun.h"
#include "XSession.h"

namespace {

using velmora::testing::ProgramRun;
using velmora::testing::XSession;

struct Screen {
    bool windowManager;
    int width;
    int height;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.width << "x" << screen.height << (screen.windowManager ? " with openbox" : " bare");
}

std::string Describe(const XSession::Geometry& g) {
    return std::to_string(g.left) + "," + std::to_string(g.top) + " " + std::to_string(g.width) + "x" +
           std::to_string(g.height);
}

class TileMenuDockTest : public ::testing::TestWithParam<Screen> {};

TEST_P(TileMenuDockTest, FirstShowPutsTheWholeFrameAtTheLeftOfTheWorkAreaAtFullHeight) {
    const Screen& screen = GetParam();
    XSession session(screen.windowManager, screen.width, screen.height);
    ProgramRun menu(session, QStringLiteral("FovelaM"));
    ASSERT_TRUE(menu.Started());
    const std::optional<QString> window = session.WaitForWindow(QStringLiteral("学習支援ソフト"));
    ASSERT_TRUE(window) << menu.Output();

    const std::optional<XSession::Geometry> client = session.ClientGeometry(*window);
    const std::optional<XSession::Geometry> frame = session.FrameGeometry(*window);
    ASSERT_TRUE(client && frame);
    // Without a window manager nothing announces a work area: it is the whole screen.
    const std::optional<XSession::Geometry> announced = session.WorkArea();
    ASSERT_EQ(announced.has_value(), screen.windowManager);
    const XSession::Geometry work = announced.value_or(XSession::Geometry{0, 0, screen.width, screen.height});
    SCOPED_TRACE("client " + Describe(*client) + ", frame " + Describe(*frame) + ", work area " + Describe(work));

    if (screen.windowManager) {
        // openbox draws a title bar above the client and borders around it.
        EXPECT_GT(frame->height, client->height);
        EXPECT_LT(frame->top, client->top);
    } else {
        EXPECT_EQ(frame->left, client->left);
        EXPECT_EQ(frame->top, client->top);
        EXPECT_EQ(frame->width, client->width);
        EXPECT_EQ(frame->height, client->height);
    }
    EXPECT_GE(frame->left, work.left);
    EXPECT_GE(frame->top, work.top);
    EXPECT_LE(frame->right(), work.right());
    EXPECT_LE(frame->bottom(), work.bottom());
    // Docked: the left edge and the full height of the work area.
    EXPECT_EQ(frame->left, work.left);
    EXPECT_EQ(frame->top, work.top);
    EXPECT_EQ(frame->height, work.height);
    // The outer width is 600 in the layout unit of the client height (v × height / 1024).
    EXPECT_EQ(frame->width, 600 * client->height / 1024);
}

const Screen kScreens[] = {
    {true, 1280, 1024},
    {true, 1366, 768},
    {false, 1280, 1024},
};

INSTANTIATE_TEST_SUITE_P(Screens, TileMenuDockTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.windowManager ? "WithOpenbox" : "Bare");
                         });

}  // namespace
