// The application object's exception display, mouse flushing, the system services and
// their fakes, JPEG pictures, the printer and the common dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <csignal>

#include <sys/stat.h>

#include "TempFolderQt.h"
#include "platform/ui/ClassLibrary.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::ui {
namespace {

using testkit::Click;
using testkit::RunModal;

// gtest builds a new fixture object for each test, so every test starts with its own fakes and an
// empty folder. Both members are constructed before SetUp runs. Tests call the ordinary functions
// of the library and then read from `services` what reached the fakes.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::EnsureApplication();
    }
    QString PathOf(const QString& name) const { return velmora::testing::QtFile(dir, name); }
    // A stand-in program: the shell script `text` at `path`, executable by its owner.
    static void WriteScript(const QString& path, const QByteArray& text) {
        // The ASSERT macros only return from this helper and cannot end the calling test. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, so that no test goes on with a
        // script that is missing or half written.
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(script.write(text), text.size());
        // Closing writes out the buffered text, which has to be in the file before a player or
        // opener runs it.
        script.close();
        ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    testkit::FakeServices services;
    velmora::testing::TempFolder dir;
};

// Four failures of different kinds pass through the handlers: the library's exception, a standard
// one, a thrown int that carries no text, and one from a mouse handler instead of a click. Each
// must leave one message, in this order, and none may end the modal loop.
TEST_F(ApplicationTest, ExceptionsInHandlersAreShownAndTheLoopGoesOn) {
    TForm form;
    auto* bt = new TButton(&form, QStringLiteral("btStart"), QStringLiteral("スタート"));
    bt->SetBounds(10, 10, 100, 40);
    auto* pb = new TPaintBox(&form, QStringLiteral("PB1"));
    pb->SetBounds(10, 60, 100, 100);
    int clicks = 0;
    bt->OnClick = [&](TObject*) {
        // Only this test increments, and it does so on every click; the later ones compare the
        // value it left. Clicks 1 to 3 throw, so only click 4 reaches SetModalResult, which lets
        // RunModal return mrOk.
        if (++clicks == 1) throw EFOpenError(QStringLiteral("Cannot open file \"a.jpg\""));
        if (clicks == 2) throw std::runtime_error("plain failure");
        if (clicks == 3) throw 42;
        form.SetModalResult(mrOk);
    };
    pb->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        throw Exception(QStringLiteral("'x' is not a valid integer value"));
    };
    const TModalResult result = RunModal(form, [&] {
        Click(bt);
        Click(bt);
        Click(bt);
        Click(pb, {5, 5});
        EXPECT_TRUE(form.InModalLoop());  // still running after four failures
        Click(bt);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(services.messages.exceptions, (QStringList{"Cannot open file \"a.jpg\"", "plain failure",
                                                         "Unknown exception", "'x' is not a valid integer value"}));
}

TEST_F(ApplicationTest, GuardedShowsTheMessageOfAnyException) {
    Guarded([] { throw EInvalidGraphic(QStringLiteral("JPEG error")); });
    // A call that throws nothing must add no message, so the list below holds just the one from
    // the call before.
    Guarded([] {});
    EXPECT_EQ(services.messages.exceptions, QStringList{"JPEG error"});
}

// Three mouse events and a timer are waiting when the flush comes. The handlers count every press,
// move and release, so a total of 1 means that the three were dropped and only the later press
// arrived. The timer count shows that other waiting work survived.
TEST_F(ApplicationTest, FlushMouseInputDropsQueuedMouseEventsOnly) {
    TForm form;
    auto* pb = new TPaintBox(&form, QStringLiteral("PB1"));
    pb->SetBounds(0, 0, 200, 200);
    int mouseEvents = 0;
    pb->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouseEvents; };
    pb->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouseEvents; };
    pb->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++mouseEvents; };
    int timerRuns = 0;
    RunModal(form, [&] {
        // Input given while the program was busy presenting an item.
        testkit::PostMouseEvent(pb, QEvent::MouseButtonPress, {10, 10});
        testkit::PostMouseEvent(pb, QEvent::MouseMove, {20, 20});
        testkit::PostMouseEvent(pb, QEvent::MouseButtonRelease, {20, 20});
        // Queued before the flush on purpose: a flush that emptied the whole event queue, or ran
        // it, could not be told from a correct one by the mouse count alone.
        QTimer::singleShot(0, [&] { ++timerRuns; });
        FlushMouseInput();
        // Delivers whatever the flush left behind; a mouse event that survived would raise the
        // count above 1.
        QCoreApplication::processEvents();
        // Input given after the flush is delivered as usual.
        testkit::PostMouseEvent(pb, QEvent::MouseButtonPress, {30, 30});
        QCoreApplication::processEvents();
        form.SetModalResult(mrOk);
    });
    EXPECT_EQ(mouseEvents, 1);
    EXPECT_EQ(timerRuns, 1);
}

TEST_F(ApplicationTest, ConvenienceCallsGoToTheInstalledServices) {
    PlaySoundAsync(QStringLiteral("snd1.wav"));
    PlaySoundAsync(QStringLiteral("snd2.wav"));
    ShellOpenDocument(QStringLiteral("/opt/app/pdfdata/a.pdf"));
    ShowMessage(QStringLiteral("No file: /opt/app/_Dumohub/dumo04/qlist.txt"));
    // With automatic advance off, reading the clock does not move it. The difference of 500 then
    // comes from SleepMs alone, and the test does not really wait.
    services.clock.AutoAdvance = 0;
    services.clock.now = 1000;
    const std::uint32_t before = TimeGetTime();
    SleepMs(500);
    EXPECT_EQ(TimeGetTime() - before, 500u);
    EXPECT_EQ(services.sound.played, (QStringList{"snd1.wav", "snd2.wav"}));
    EXPECT_EQ(services.shell.opened, QStringList{"/opt/app/pdfdata/a.pdf"});
    EXPECT_EQ(services.messages.messages, QStringList{"No file: /opt/app/_Dumohub/dumo04/qlist.txt"});
    EXPECT_EQ(services.clock.sleeps, std::vector<std::uint32_t>{500});
}

TEST_F(ApplicationTest, FakeClockAdvancesOnReadingSoPollingLoopsEnd) {
    // Each reading moves the clock by 1 ms, so the readings in the loop are 1, 2, 3 and so on past
    // `start`. Readings 1 to 49 are below 50 and count as polls; the 50th ends the loop, which
    // gives 49. With an advance of 0 the loop would never end.
    services.clock.AutoAdvance = 1;
    const std::uint32_t start = TimeGetTime();
    int polls = 0;
    while (TimeGetTime() - start < 50) ++polls;
    EXPECT_EQ(polls, 49);
}

TEST_F(ApplicationTest, ANewSoundKillsTheSoundStillPlaying) {
    // A stand-in for the player program that plays "forever".
    const QString player = PathOf(QStringLiteral("fakeplay"));
    // `exec` turns the shell into `sleep` under the same process id. Without it, killing the shell
    // could leave a separate `sleep` running.
    ASSERT_NO_FATAL_FAILURE(WriteScript(player, "#!/bin/sh\nexec sleep 30\n"));
    const QString wav = PathOf(QStringLiteral("snd1.wav"));
    QFile(wav).open(QIODevice::WriteOnly);

    ProcessSoundPlayer sound(player);
    sound.Play(wav);
    ASSERT_TRUE(sound.IsPlaying());
    // Kept now because the second Play replaces the process that ProcessId reports.
    const qint64 first = sound.ProcessId();
    sound.Play(wav);
    ASSERT_TRUE(sound.IsPlaying());
    EXPECT_NE(sound.ProcessId(), first);
    // Signal 0 sends nothing and only asks whether the process exists. A process that was killed
    // but not yet waited for would still be found, so this also requires the player to have reaped
    // it.
    EXPECT_NE(::kill(static_cast<pid_t>(first), 0), 0);  // the first player is gone
    sound.Stop();
    EXPECT_FALSE(sound.IsPlaying());
    // Playback was stopped just before, so a running player here could only come from the missing
    // file.
    sound.Play(PathOf(QStringLiteral("missing.wav")));
    EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(ApplicationTest, OnlyARegularSoundFileIsHandedToThePlayer) {
    // A player that would stand for every sound handed to it.
    const QString player = PathOf(QStringLiteral("fakeplay"));
    ASSERT_NO_FATAL_FAILURE(WriteScript(player, "#!/bin/sh\nexec sleep 30\n"));
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a player
    // given this one could hang.
    ASSERT_EQ(::mkfifo(PathOf(QStringLiteral("fifo.wav")).toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(velmora::testing::QtPath(dir)).mkdir(QStringLiteral("folder.wav")));
    // The link's own name looks like a sound file, but it leads to a device that delivers bytes
    // without end. The check must therefore judge the target of the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), PathOf(QStringLiteral("noise.wav"))));
    ProcessSoundPlayer sound(player);
    for (const char* name : {"fifo.wav", "folder.wav", "noise.wav"}) {
        sound.Play(PathOf(QString::fromLatin1(name)));
        EXPECT_FALSE(sound.IsPlaying()) << name;
    }
    // The counterpart to the loop above: the same player does start for a regular file, so the
    // refusals were not caused by a script that cannot run.
    QFile(PathOf(QStringLiteral("snd2.wav"))).open(QIODevice::WriteOnly);
    sound.Play(PathOf(QStringLiteral("snd2.wav")));
    EXPECT_TRUE(sound.IsPlaying());
    sound.Stop();
}

TEST_F(ApplicationTest, ShellHandsTheDocumentToTheOpener) {
    const QString opener = PathOf(QStringLiteral("fakeopen"));
    const QString record = PathOf(QStringLiteral("opened.txt"));
    // `arg` fills in only `%1`, the path of the record file. The `%s` of printf and the `$1` of
    // the shell stay as they are, so the script writes its first argument without a trailing
    // newline and the comparison below can be exact.
    ASSERT_NO_FATAL_FAILURE(
        WriteScript(opener, QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(record).toUtf8()));
    ProcessShell shell(opener);
    int failures = 0;
    shell.Open(QStringLiteral("/opt/app/pdfdata/b.pdf"), [&] { ++failures; });
    // The opener runs as a separate process, so its record can be read only after it has answered.
    ASSERT_TRUE(shell.WaitForAnswers(5000));
    QFile result(record);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), QByteArray("/opt/app/pdfdata/b.pdf"));
    EXPECT_EQ(failures, 0);
}

TEST_F(ApplicationTest, ShellReportsAnOpenerThatFailsOrIsMissing) {
    // As xdg-open answers: 0 when a viewer took the document, 3 when it has no method for it.
    struct Case {
        const char* name;
        const char* script;  // nullptr: no such program
        int failures;
    };
    // The failures cover three different paths: a nonzero exit code, an end by signal, which has
    // no ordinary exit code, and a program that cannot be started at all. Each must call the
    // failure handler exactly once.
    const Case cases[] = {
        {"viewer opened it", "#!/bin/sh\nexit 0\n", 0},
        {"no method available", "#!/bin/sh\necho \"xdg-open: no method available\" >&2\nexit 3\n", 1},
        {"viewer crashed", "#!/bin/sh\nkill -SEGV $$\n", 1},
        {"no opener installed", nullptr, 1},
    };
    for (const Case& c : cases) {
        // The case name becomes the file name, for example "viewer opened it" becomes
        // "viewer-opened-it". Each case has a path of its own, so the one without a script finds
        // no program left by an earlier case.
        const QString opener = PathOf(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        if (c.script != nullptr) {
            ASSERT_NO_FATAL_FAILURE(WriteScript(opener, c.script));
        }
        // A menu may be started by a program that ignores SIGCHLD, which it then inherits; the
        // answers must be the same.
        for (const auto disposition : {SIG_DFL, SIG_IGN}) {
            // While SIGCHLD is ignored, the system discards the exit status of children, and
            // waiting for one cannot return it. The disposition must be set before the shell
            // starts the opener.
            std::signal(SIGCHLD, disposition);
            ProcessShell shell(opener);
            int failures = 0;
            shell.Open(QStringLiteral("/opt/app/pdfdata/c.pdf"), [&] { ++failures; });
            ASSERT_TRUE(shell.WaitForAnswers(5000)) << c.name;
            // Lets late notifications arrive, so that a failure reported twice would show in the
            // count.
            QCoreApplication::processEvents();
            EXPECT_EQ(failures, c.failures) << c.name << (disposition == SIG_IGN ? ", SIGCHLD ignored" : "");
        }
        // The disposition belongs to the whole process and would otherwise carry over into the
        // tests that follow.
        std::signal(SIGCHLD, SIG_DFL);
    }
}

TEST_F(ApplicationTest, JpegRoundTripKeepsThePicture) {
    TBitmap bitmap(64, 48);
    bitmap.Canvas().Brush.Color = clRed;
    bitmap.Canvas().FillRect(Rect(0, 0, 32, 48));
    bitmap.Canvas().Brush.Color = clBlue;
    bitmap.Canvas().FillRect(Rect(32, 0, 64, 48));
    TJPEGImage jpeg;
    jpeg.Assign(bitmap);
    const QString path = PathOf(QStringLiteral("record.jpg"));
    jpeg.SaveToFile(path);
    EXPECT_EQ(QDir(velmora::testing::QtPath(dir)).entryList(QDir::Files), QStringList{"record.jpg"});  // no temporary left

    TJPEGImage loaded;
    loaded.LoadFromFile(path);
    ASSERT_EQ(loaded.Width(), 64);
    ASSERT_EQ(loaded.Height(), 48);
    TBitmap back;
    back.Assign(loaded);
    // JPEG is lossy, so the colours are checked against limits and not for equality. Both points
    // lie well inside their halves, 22 and 18 pixels from the border at x = 32, where the colours
    // may bleed into each other.
    const TColor left = back.Canvas().Pixel(10, 20), right = back.Canvas().Pixel(50, 20);
    EXPECT_GT(RedOf(left), 200);
    EXPECT_LT(BlueOf(left), 50);
    EXPECT_GT(BlueOf(right), 200);
    EXPECT_LT(RedOf(right), 50);
}

TEST_F(ApplicationTest, ImagesLoadJpegAndBitmapFilesByContent) {
    TBitmap tile(8, 6);
    tile.Canvas().SetPixel(1, 1, clRed);
    const QString bmp = PathOf(QStringLiteral("0.bmp"));
    tile.SaveToFile(bmp);
    TBitmap fromBmp;
    fromBmp.LoadFromFile(bmp);
    EXPECT_EQ(fromBmp.Width(), 8);
    // The bitmap format keeps pixels exactly, so equality is right here, unlike for the JPEG
    // below. The pixel at (2, 2) was never drawn and must read as the white of a new bitmap.
    EXPECT_EQ(fromBmp.Canvas().Pixel(1, 1), clRed);
    EXPECT_EQ(fromBmp.Canvas().Pixel(2, 2), clWhite);

    TBitmap picture(40, 30);
    picture.Canvas().Brush.Color = clBlue;
    picture.Canvas().FillRect(Rect(0, 0, 40, 30));
    TJPEGImage jpeg;
    jpeg.Assign(picture);
    const QString jpg = PathOf(QStringLiteral("word.jpg"));
    jpeg.SaveToFile(jpg);

    TForm form;
    auto* image = new TImage(&form, QStringLiteral("Img"));
    image->LoadFromFile(jpg);
    EXPECT_EQ(image->Picture().Width(), 40);
    EXPECT_GT(BlueOf(image->Picture().Canvas().Pixel(20, 15)), 200);
    // Loading into the same image again must replace the picture: its width goes from 40 to 8.
    image->LoadFromFile(bmp);
    EXPECT_EQ(image->Picture().Width(), 8);
    EXPECT_THROW(image->LoadFromFile(PathOf(QStringLiteral("none.jpg"))), EFOpenError);
}

TEST_F(ApplicationTest, BrokenOrMissingJpegFilesRaiseTheirErrors) {
    TJPEGImage jpeg;
    EXPECT_THROW(jpeg.LoadFromFile(PathOf(QStringLiteral("none.jpg"))), EFOpenError);
    const QString broken = PathOf(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The data begins with genuine JPEG markers but holds no picture, so it gets past a check of
    // the first bytes and must fail in decoding.
    file.write("\xFF\xD8\xFF\xE0 truncated");
    file.close();
    EXPECT_THROW(jpeg.LoadFromFile(broken), EInvalidGraphic);
    EXPECT_THROW(DecodeJpeg(QByteArray()), EInvalidGraphic);
    // Neither failed load left a picture behind, so there is nothing to save, and the error is
    // about the graphic and not the file.
    EXPECT_THROW(jpeg.SaveToFile(PathOf(QStringLiteral("empty.jpg"))), EInvalidGraphic);
    TBitmap bitmap(4, 4);
    // With a picture assigned, the next save can fail only because of its folder, which separates
    // EFOpenError from the error above.
    jpeg.Assign(bitmap);
    EXPECT_THROW(jpeg.SaveToFile(PathOf(QStringLiteral("no/such/folder/x.jpg"))), EFOpenError);
}

TEST_F(ApplicationTest, PrinterWritesPagesToPdf) {
    TPrinter printer;
    const QString pdf = PathOf(QStringLiteral("sheets.pdf"));
    printer.SetOutputFileName(pdf);
    printer.SetOrientation(poLandscape);
    EXPECT_EQ(printer.Orientation(), poLandscape);
    EXPECT_GT(printer.PageWidth(), printer.PageHeight());
    EXPECT_GT(printer.PageWidthMm(), printer.PageHeightMm());
    // Pixels per millimetre agree across the two axes.
    EXPECT_NEAR(printer.PageWidth() / printer.PageWidthMm(), printer.PageHeight() / printer.PageHeightMm(), 0.5);
    // There is no page to draw on before BeginDoc, so asking for the canvas is an error.
    EXPECT_THROW(printer.Canvas(), Exception);
    printer.BeginDoc();
    TBitmap preview(10, 10);
    EXPECT_TRUE(printer.IsCanvas(printer.Canvas()));
    EXPECT_FALSE(printer.IsCanvas(preview.Canvas()));
    for (int page = 0; page < 3; ++page) {
        // BeginDoc already opens page 1, so NewPage is needed only before pages 2 and 3. Calling
        // it on every pass would give four pages.
        if (page > 0) printer.NewPage();
        printer.Canvas().Font.SetName("HGPｺﾞｼｯｸM");
        printer.Canvas().Font.SetHeight(-100);
        printer.Canvas().TextOut(100, 100, QStringLiteral("■ことば・さがしに挑戦！"));
        printer.Canvas().Rectangle(0, 0, printer.PageWidth(), printer.PageHeight());
    }
    EXPECT_EQ(printer.PageNumber(), 3);
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.startsWith("%PDF"));
    // The character after "/Page" is part of the search, since the page tree's own "/Type /Pages"
    // entry would otherwise be counted as a page.
    EXPECT_EQ(content.count("/Type /Page\n") + content.count("/Type /Page\r") + content.count("/Type /Page "), 3);
}

TEST_F(ApplicationTest, DialogsAnswerThroughTheDialogService) {
    // The fake dialogs take their answers from these lists. One colour and one file name are
    // queued, so the second colour dialog and the open dialog find none and count as cancelled.
    services.dialogs.Colors.push_back(RGBColor(224, 224, 224));
    services.dialogs.SaveFiles.push_back(PathOf("user/collection"));
    TColorDialog colour;
    EXPECT_TRUE(colour.Execute());
    EXPECT_EQ(colour.Color, RGBColor(224, 224, 224));
    EXPECT_FALSE(colour.Execute());  // cancelled: the colour stays
    EXPECT_EQ(colour.Color, RGBColor(224, 224, 224));

    TSaveDialog save;
    save.InitialDir = PathOf("user");
    save.DefaultExt = "dat";
    EXPECT_TRUE(save.Execute());
    // The queued name has no extension, so DefaultExt is added: "collection" becomes
    // "collection.dat".
    EXPECT_EQ(save.FileName, PathOf("user/collection.dat"));
    TOpenDialog open;
    EXPECT_FALSE(open.Execute());
    // The save dialog ran before the open dialog, so the first recorded folder is its own.
    EXPECT_EQ(services.dialogs.initialDirs.first(), PathOf("user"));

    services.dialogs.PrintAnswers = {false};
    TPrintDialog print;
    EXPECT_FALSE(print.Execute());
    EXPECT_EQ(services.dialogs.printDialogs, 1);
    // The input alternates labels and patterns between bars. Each pattern goes in parentheses
    // after its label, and the pairs are joined by ";;". The label "Data (*.dat)" already names
    // its pattern, which is why it appears twice.
    EXPECT_EQ(ToQtFilter("Data (*.dat)|*.dat|All (*.*)|*.*"), QStringLiteral("Data (*.dat) (*.dat);;All (*.*) (*.*)"));
}

TEST_F(ApplicationTest, CreateFormRunsCreationAndRunEndsWhenTheMainFormCloses) {
    struct TForm1 : TForm {
        TForm1() : TForm(QStringLiteral("Form1")) {
            btClose = new TButton(this, QStringLiteral("btClose"), QStringLiteral("終了"));
            btClose->OnClick = [this](TObject*) { Close(); };
            // The handler is assigned in the constructor, so it can run only after that point; the
            // count of 1 shows that CreateForm called it once.
            OnCreate = [this](TObject*) {
                SetBounds(0, 0, Width(), Height());
                ++created;
            };
        }
        TButton* btClose;
        int created = 0;
    };
    TForm1* Form1 = nullptr;
    Application().CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(Form1->created, 1);
    EXPECT_EQ(Application().MainForm(), Form1);
    // Must be arranged before Run, which does not return until the main form closes. The click
    // waits until the form is visible, and its handler then closes the form.
    testkit::When([&] { return Form1->isVisible(); }, [&] { Click(Form1->btClose); });
    EXPECT_EQ(Application().Run(), 0);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(Form1->Left(), 0);
    EXPECT_EQ(Form1->Top(), 0);
}

TEST_F(ApplicationTest, ScreenHasTheFixedTestSize) {
    // The fixed size holds for the offscreen platform only; on a real display the screen has
    // whatever size it has.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) GTEST_SKIP();
    EXPECT_EQ(Screen().Width(), testkit::kScreenWidth);
    EXPECT_EQ(Screen().Height(), testkit::kScreenHeight);
    EXPECT_EQ(Screen().WorkAreaRect().Width(), testkit::kScreenWidth);
}

}  // namespace
}  // namespace velmora::ui
