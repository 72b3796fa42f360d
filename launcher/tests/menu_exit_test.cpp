// The menus and the module host, started from the program folder on a real X server, leave with
// exit status 0 on every way out: "終了", the close box (the window manager's close), and after a
// task's window has been opened and closed.
#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "XSession.h"

namespace {

using velmora::testing::ProgramRun;
using velmora::testing::TempFolder;
using velmora::testing::XSession;

const QString kMenuTitle = QStringLiteral("学習支援ソフト");

// The 終了 button of each menu, in client coordinates of its window.
QPoint FovelaCloseButton(const XSession::Geometry&) { return {232 + 277 / 2, 626 + 51 / 2}; }

QPoint FovelaMCloseButton(const XSession::Geometry& client) {
    // Laid out in S(v) = v × client height / 1024: five task tiles of S(120) with gaps of S(5)
    // from S(150) down, then the button S(40) below the last, S(300) × S(100), centred.
    const auto s = [&](int v) { return v * client.height / 1024; };
    const int lastTileBottom = s(150) + 4 * (s(5) + s(120)) + s(120);
    return {client.width / 2, lastTileBottom + s(40) + s(100) / 2};
}

struct Menu {
    const char* program;
    std::function<QPoint(const XSession::Geometry&)> closeButton;
    QPoint writingTask;  // the "漢字の書き" task in client coordinates (FovelaM: worked out below)
};

QPoint FovelaMWritingTile(const XSession::Geometry& client) {
    // Tile 7, the last task tile: S(500) × S(120), centred, its top S(150) + 4 × (S(5) + S(120)).
    const auto s = [&](int v) { return v * client.height / 1024; };
    return {client.width / 2, s(150) + 4 * (s(5) + s(120)) + s(120) / 2};
}

const Menu kMenus[] = {
    {"Fovela", FovelaCloseButton, {371 + 345 / 2, 507 + 89 / 2}},
    {"FovelaM", FovelaMCloseButton, {}},
};

void PrintTo(const Menu& menu, std::ostream* out) { *out << menu.program; }

class MenuExitTest : public ::testing::TestWithParam<Menu> {};

TEST_P(MenuExitTest, EndsWithStatusZeroFromTheCloseButtonWithAndWithoutAWindowManager) {
    for (const bool withWindowManager : {false, true}) {
        SCOPED_TRACE(withWindowManager ? "with openbox" : "without a window manager");
        XSession session(withWindowManager);
        ProgramRun menu(session, QString::fromLatin1(GetParam().program));
        const std::optional<QString> window = menu.ShownWindow(session, kMenuTitle);
        ASSERT_TRUE(window);
        const std::optional<XSession::Geometry> client = session.ClientGeometry(*window);
        ASSERT_TRUE(client);
        const QPoint button = GetParam().closeButton(*client);
        ASSERT_TRUE(session.Click(*window, button.x(), button.y()));
        EXPECT_EQ(menu.ExitStatus(), 0) << menu.Output();
    }
}

TEST_P(MenuExitTest, EndsWithStatusZeroFromTheWindowManagersClose) {
    XSession session(true);
    ProgramRun menu(session, QString::fromLatin1(GetParam().program));
    const std::optional<QString> window = menu.ShownWindow(session, kMenuTitle);
    ASSERT_TRUE(window);
    // openbox's close, as its close box gives: the window is asked to close.
    ASSERT_TRUE(session.PressKeys(*window, QStringLiteral("alt+F4")));
    EXPECT_EQ(menu.ExitStatus(), 0) << menu.Output();
}

TEST_P(MenuExitTest, EndsWithStatusZeroAfterATaskWasOpenedAndClosed) {
    XSession session(true);
    ProgramRun menu(session, QString::fromLatin1(GetParam().program));
    const std::optional<QString> window = menu.ShownWindow(session, kMenuTitle);
    ASSERT_TRUE(window);
    const std::optional<XSession::Geometry> client = session.ClientGeometry(*window);
    ASSERT_TRUE(client);
    const QPoint task = GetParam().writingTask.isNull() ? FovelaMWritingTile(*client) : GetParam().writingTask;
    ASSERT_TRUE(session.Click(*window, task.x(), task.y()));
    // The writing task is not part of the suite: its window says so and has "閉じる".
    const std::optional<QString> taskWindow = session.WaitForWindow(QStringLiteral("漢字の書き"));
    ASSERT_TRUE(taskWindow) << menu.Output();
    ASSERT_TRUE(session.Click(*taskWindow, 190 + 140 / 2, 130 + 40 / 2));
    const QPoint button = GetParam().closeButton(*client);
    ASSERT_TRUE(session.Click(*window, button.x(), button.y()));
    EXPECT_EQ(menu.ExitStatus(), 0) << menu.Output();
}

INSTANTIATE_TEST_SUITE_P(BothMenus, MenuExitTest, ::testing::ValuesIn(kMenus),
                         [](const ::testing::TestParamInfo<Menu>& info) { return std::string(info.param.program); });

TEST(ModuleHostExitTest, EndsWithStatusZeroWhenTheModulesWindowCloses) {
    struct Way {
        const char* name;
        std::function<bool(const XSession&, const QString&)> close;
    };
    const Way ways[] = {
        {"its own button", [](const XSession& s, const QString& w) { return s.Click(w, 190 + 140 / 2, 130 + 40 / 2); }},
        {"the close box", [](const XSession& s, const QString& w) { return s.PressKeys(w, QStringLiteral("alt+F4")); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        XSession session(true);
        ProgramRun host(session, QStringLiteral("module-host"), {QStringLiteral("./libwrite.so"), QStringLiteral("EvokeWrite")});
        const std::optional<QString> window = host.ShownWindow(session, QStringLiteral("漢字の書き"));
        ASSERT_TRUE(window);
        ASSERT_TRUE(way.close(session, *window));
        EXPECT_EQ(host.ExitStatus(), 0) << host.Output();
    }
}

// "スタート" of the tracing task, in client coordinates: the button column stands S(305) from the
// right edge, the button S(250) × S(120) centred in it, S(15) from the top; S(v) = v × unit / 1024
// with the unit the client height, or less where the width is short of about 3:2.
QPoint TracingStartButton(const XSession::Geometry& client) {
    const int unit = std::min(client.height, (client.width / 2 - 41) * 1024 / 755);
    const auto s = [&](int v) { return v * unit / 1024; };
    return {client.width - s(305) + s(150), s(15) + s(60)};
}

TEST(ModuleHostExitTest, EndsWithStatusZeroWhenTheTracingTaskClosesDuringAPresentation) {
    // The model fades in from 0.5 s after スタート: each close finds a step of it pending.
    for (const char* delay : {"0.05", "0.2", "0.35"}) {
        SCOPED_TRACE(delay);
        XSession session(true);
        ProgramRun host(session, QStringLiteral("module-host"),
                        {QStringLiteral("./libBolvent.so"), QStringLiteral("EvokeBolvent")});
        const std::optional<QString> window = host.ShownWindow(session, QStringLiteral("ひらがな・漢字のなぞり書き課題"));
        ASSERT_TRUE(window);
        const std::optional<XSession::Geometry> client = session.ClientGeometry(*window);
        ASSERT_TRUE(client);
        const QPoint start = TracingStartButton(*client);
        // One xdotool run, so that the delay between the click and the close is the one asked for.
        ASSERT_TRUE(session.Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), *window,
                                     QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
                                     *window, QString::number(start.x()), QString::number(start.y()),
                                     QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("sleep"),
                                     QString::fromLatin1(delay), QStringLiteral("key"), QStringLiteral("alt+F4")}));
        EXPECT_EQ(host.ExitStatus(), 0) << host.Output();
    }
}

// A program folder of its own: module-host copied (it finds the folder from its own path), every
// other entry of the program folder linked, and the lesson folder of dumo06 without `missing`.
void MakeProgramFolderWithout(const std::filesystem::path& folder, const std::string& missing) {
    namespace fs = std::filesystem;
    const fs::path dist(VELMORA_DIST_DIR);
    for (const fs::directory_entry& entry : fs::directory_iterator(dist)) {
        const fs::path name = entry.path().filename();
        if (name == "module-host") {
            fs::copy_file(entry.path(), folder / name);
        } else if (name != "_Dumohub") {
            fs::create_directory_symlink(entry.path(), folder / name);
        }
    }
    fs::create_directories(folder / "_Dumohub" / "dumo06");
    for (const fs::directory_entry& entry : fs::directory_iterator(dist / "_Dumohub")) {
        const fs::path name = entry.path().filename();
        if (name != "dumo06") fs::create_directory_symlink(entry.path(), folder / "_Dumohub" / name);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(dist / "_Dumohub" / "dumo06")) {
        const fs::path name = entry.path().filename();
        if (name != missing) fs::copy(entry.path(), folder / "_Dumohub" / "dumo06" / name, fs::copy_options::recursive);
    }
}

TEST(ModuleHostExitTest, EndsWithStatusZeroAfterTheKanjiPartsLessonSaysAFileIsMissing) {
    for (const char* missing : {"qlist.txt", "KJBlock.txt"}) {
        SCOPED_TRACE(missing);
        const TempFolder folder;
        MakeProgramFolderWithout(folder.Path(), missing);
        XSession session(true);
        QProcess host;
        host.setProcessEnvironment(session.Environment());
        host.setWorkingDirectory(QString::fromStdString(folder.Path()));
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(QString::fromStdString(folder.File("module-host")),
                   {QStringLiteral("./libdumo06.so"), QStringLiteral("EvokeDumo06")});
        ASSERT_TRUE(host.waitForStarted(XSession::kStartMs));
        // The message box is titled with the application's name.
        const std::optional<QString> box = session.WaitForWindow(QStringLiteral("module-host"));
        ASSERT_TRUE(box) << host.readAll().toStdString();
        ASSERT_TRUE(session.PressKeys(*box, QStringLiteral("Return")));
        // The lesson may still show its window; it is closed as the close box closes it.
        const auto ended = [&](int waitMs) { return host.state() == QProcess::NotRunning || host.waitForFinished(waitMs); };
        for (int attempt = 0; attempt < 3 && !ended(1000); ++attempt) {
            const std::optional<QString> lesson = session.Xdotool(
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(host.processId())});
            if (lesson && !lesson->trimmed().isEmpty())
                session.PressKeys(lesson->split(QLatin1Char('\n'), Qt::SkipEmptyParts).constLast(), QStringLiteral("alt+F4"));
        }
        ASSERT_TRUE(ended(XSession::kWindowMs)) << host.readAll().toStdString();
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << host.readAll().toStdString();
        EXPECT_EQ(host.exitCode(), 0) << host.readAll().toStdString();
    }
}

}  // namespace
