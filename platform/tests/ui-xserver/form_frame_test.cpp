// A form's outer bounds on a real X server (an Xvfb of the test's own): under openbox the frame it
// draws, title bar and borders, lies exactly where the form was placed from its first show, and
// the form's Left, Top, Width and Height read that frame; without a window manager the frame is
// the client. Run as `platform_ui_frame_tests --openbox` or `--bare`.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstring>
#include <optional>
#include <string>

#include "XSession.h"
#include "platform/ui/Form.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace {

using velmora::testing::XSession;
using velmora::ui::TForm;

const XSession* session = nullptr;
bool withWindowManager = false;

std::string Describe(const XSession::Geometry& g) {
    return std::to_string(g.left) + "," + std::to_string(g.top) + " " + std::to_string(g.width) + "x" +
           std::to_string(g.height);
}

// A form with a title of its own, freed at the end of the test.
class ShownForm {
public:
    explicit ShownForm(const QString& title) : form_(new TForm(QStringLiteral("FrameForm"))), title_(title) {
        form_->SetCaption(title);
    }
    ~ShownForm() { form_->Free(); }
    ShownForm(const ShownForm&) = delete;
    ShownForm& operator=(const ShownForm&) = delete;

    TForm& operator*() const { return *form_; }
    TForm* operator->() const { return form_; }

    // Shows the form and waits (outside this process) until the server shows it.
    std::optional<QString> ShowAndFind() {
        form_->Show();
        // Hands the map request to the server.
        QCoreApplication::processEvents();
        return session->WaitForWindow(title_);
    }

private:
    TForm* form_;
    QString title_;
};

struct Bounds {
    const char* name;
    int left, top, width, height;
};

// Outer bounds within the 1280 × 1024 screen: docked at full height, inside, at the right edge.
const Bounds kBounds[] = {
    {"docked at the left, full height", 0, 0, 600, 1024},
    {"inside the screen", 100, 50, 400, 300},
    {"at the right edge", 960, 102, 320, 500},
};

TEST(FormFrame, FirstShowPutsTheWholeFrameWhereTheOuterBoundsWereSet) {
    int number = 0;
    for (const Bounds& bounds : kBounds) {
        SCOPED_TRACE(bounds.name);
        ShownForm form(QStringLiteral("枠の位置 %1").arg(++number));
        form->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
        const std::optional<QString> window = form.ShowAndFind();
        ASSERT_TRUE(window);
        const std::optional<XSession::Geometry> frame = session->FrameGeometry(*window);
        const std::optional<XSession::Geometry> client = session->ClientGeometry(*window);
        ASSERT_TRUE(frame && client);
        SCOPED_TRACE("frame " + Describe(*frame) + ", client " + Describe(*client));

        EXPECT_EQ(frame->left, bounds.left);
        EXPECT_EQ(frame->top, bounds.top);
        EXPECT_EQ(frame->width, bounds.width);
        EXPECT_EQ(frame->height, bounds.height);
        if (withWindowManager) {
            EXPECT_LT(frame->top, client->top);  // the title bar
            EXPECT_GT(frame->height, client->height);
        } else {
            EXPECT_EQ(client->left, frame->left);
            EXPECT_EQ(client->top, frame->top);
            EXPECT_EQ(client->width, frame->width);
            EXPECT_EQ(client->height, frame->height);
        }
        // The form reads the frame the server shows, and its client area the window's own.
        EXPECT_EQ(form->Left(), frame->left);
        EXPECT_EQ(form->Top(), frame->top);
        EXPECT_EQ(form->Width(), frame->width);
        EXPECT_EQ(form->Height(), frame->height);
        EXPECT_EQ(form->ClientWidth(), client->width);
        EXPECT_EQ(form->ClientHeight(), client->height);
    }
}

TEST(FormFrame, AFormShownWhereverTheWindowManagerPutsItReadsItsFrameSize) {
    ShownForm form(QStringLiteral("枠の大きさ"));
    form->SetClientSize(300, 200);
    const std::optional<QString> window = form.ShowAndFind();
    ASSERT_TRUE(window);
    const std::optional<XSession::Geometry> frame = session->FrameGeometry(*window);
    ASSERT_TRUE(frame);
    SCOPED_TRACE("frame " + Describe(*frame));
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->ClientHeight(), 200);
    EXPECT_EQ(form->Width(), frame->width);
    EXPECT_EQ(form->Height(), frame->height);
    if (withWindowManager) {
        EXPECT_GT(frame->height, 200);
    }
}

TEST(FormFrame, TheOuterBoundsReadBackAsSetBeforeTheFirstShow) {
    // What a form lays out from in its creation handler, before it appears.
    ShownForm form(QStringLiteral("表示前"));
    form->SetBounds(40, 30, 500, 400);
    EXPECT_EQ(form->Left(), 40);
    EXPECT_EQ(form->Top(), 30);
    EXPECT_EQ(form->Width(), 500);
    EXPECT_EQ(form->Height(), 400);
    form->SetWidth(450);
    EXPECT_EQ(form->Left(), 40);
    EXPECT_EQ(form->Width(), 450);
    EXPECT_EQ(form->Height(), 400);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    bool known = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--openbox") == 0) withWindowManager = known = true;
        if (std::strcmp(argv[i], "--bare") == 0) known = true;
    }
    if (!known) {
        std::fprintf(stderr, "usage: platform_ui_frame_tests --openbox | --bare [gtest options]\n");
        return 2;
    }
    XSession server(withWindowManager);
    session = &server;
    qputenv("DISPLAY", server.Display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    velmora::ui::testkit::EnsureApplication();
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::fprintf(stderr, "platform_ui_frame_tests: not on the X platform\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
