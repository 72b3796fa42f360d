/*
 * Supplies the built-in sound, shell, clock, message box and dialog services and the switch that
 * replaces them. Each service has a global Slot: the Set functions store a replacement there, and
 * the accessors return it or else the built-in instance. The convenience functions go through the
 * accessors, so a replacement catches their calls too. Sounds and documents are handed to child
 * processes; a sound is cut by the next one, while a document's process may outlive the
 * application.
 */
#include "platform/ui/Services.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/FileSystem.h"
#include "platform/ui/Printer.h"

namespace velmora::ui {
namespace {

class SteadyClock : public IClock {
public:
    std::uint32_t Milliseconds() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // Cutting to 32 bits makes the value wrap after about 49.7 days. Unsigned differences stay
        // right across the wrap: from 4294967290 to 5 is 11 ms.
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void Sleep(std::uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

QWidget* ActiveWindow() { return QApplication::activeWindow(); }

class QtMessageBoxes : public IMessageBoxes {
public:
    void ShowMessage(const QString& text) override {
        QMessageBox::information(ActiveWindow(), MessageCaption(), text);
    }
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override {
        // Only the low four bits select the buttons: flags 0x24 give 4, a Yes/No box. Button sets
        // without a case of their own get a plain OK box and mrOk.
        constexpr unsigned kButtonMask = 0xF;
        switch (flags & kButtonMask) {
            case 1:  // OK, Cancel
                return QMessageBox::question(ActiveWindow(), caption, text, QMessageBox::Ok | QMessageBox::Cancel) ==
                               QMessageBox::Ok
                           ? mrOk
                           : mrCancel;
            case 4:  // Yes, No
                return QMessageBox::question(ActiveWindow(), caption, text, QMessageBox::Yes | QMessageBox::No) ==
                               QMessageBox::Yes
                           ? mrYes
                           : mrNo;
            default:
                QMessageBox::information(ActiveWindow(), caption, text);
                return mrOk;
        }
    }
    void ShowException(const QString& message) override {
        QMessageBox::critical(ActiveWindow(), MessageCaption(), message);
    }
};

class QtDialogs : public IDialogs {
public:
    bool PickColor(TColor& color) override {
        const QColor picked = QColorDialog::getColor(ToQColor(color), ActiveWindow());
        // A cancelled dialog gives an invalid colour, and the caller's color then stays as it was.
        if (!picked.isValid()) return false;
        color = FromQColor(picked);
        return true;
    }
    bool PickOpenFile(QString& fileName, const QString& initialDir, const QString& filter) override {
        const QString picked = QFileDialog::getOpenFileName(ActiveWindow(), QString(), initialDir, filter);
        if (picked.isEmpty()) return false;
        fileName = picked;
        return true;
    }
    bool PickSaveFile(QString& fileName, const QString& initialDir, const QString& filter) override {
        // A suggested name is placed in the initial directory: "/home" and "a.jpg" start at
        // "/home/a.jpg". An absolute fileName is used as it is.
        const QString start = fileName.isEmpty() ? initialDir : QDir(initialDir).filePath(fileName);
        const QString picked = QFileDialog::getSaveFileName(ActiveWindow(), QString(), start, filter);
        if (picked.isEmpty()) return false;
        fileName = picked;
        return true;
    }
    bool SetUpPrinter(TPrinter& printer) override {
        QPrintDialog dialog(&printer.QtPrinter(), ActiveWindow());
        return dialog.exec() == QDialog::Accepted;
    }
};

// Holds one replaceable service. The built-in instance is created at the first Get that needs it,
// not at program start. current is not owned, so a replacement must outlive its use or be taken
// out with nullptr first.
template <class Interface, class BuiltIn>
struct Slot {
    Interface& Get() { return current ? *current : builtIn(); }
    static BuiltIn& builtIn() {
        static BuiltIn instance;
        return instance;
    }
    Interface* current = nullptr;
};

Slot<ISoundPlayer, ProcessSoundPlayer> g_sound;
Slot<IShell, ProcessShell> g_shell;
Slot<IClock, SteadyClock> g_clock;
Slot<IMessageBoxes, QtMessageBoxes> g_messages;
Slot<IDialogs, QtDialogs> g_dialogs;

}  // namespace

ProcessSoundPlayer::ProcessSoundPlayer(QString program) : program_(std::move(program)) {}

ProcessSoundPlayer::~ProcessSoundPlayer() { Stop(); }

// The previous sound is stopped before the checks, so a missing file or program still silences it.
void ProcessSoundPlayer::Play(const QString& path) {
    Stop();
    // Only a regular file: the player would wait on a FIFO, and a device would play for ever.
    if (!platform::FileExists(path.toStdString())) return;
    const QString program = QStandardPaths::findExecutable(program_);
    if (program.isEmpty()) return;
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->start(program, {QStringLiteral("-q"), path});
    // Blocks the caller for up to a second until the player has started.
    process_->waitForStarted(1000);
}

void ProcessSoundPlayer::Stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        // Waits for the killed process to end, because destroying a QProcess that still runs makes
        // Qt warn and wait itself.
        process_->waitForFinished(1000);
    }
    process_.reset();
}

bool ProcessSoundPlayer::IsPlaying() const { return process_ && process_->state() != QProcess::NotRunning; }

qint64 ProcessSoundPlayer::ProcessId() const { return IsPlaying() ? process_->processId() : 0; }

namespace {

// The opens under way, children of the application. When the application goes, they are let go
// unanswered instead of killed: the viewer a teacher still reads stays open.
class ShellProcesses : public QObject {
public:
    explicit ShellProcesses(QObject* application) : QObject(application) {}
    ~ShellProcesses() override {
        // Runs before the QObject destructor deletes the children, and deleting a running QProcess
        // would kill its program. Detaching a process from this parent spares it; finished ones
        // stay and are deleted as usual.
        for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
            if (process->state() == QProcess::NotRunning) continue;
            process->disconnect();
            process->setParent(nullptr);
        }
    }
    // Kept by pointer, not looked up among the application's children: a class without its own
    // meta-object cannot be told apart from them by type.
    static ShellProcesses* Of(QCoreApplication* application) {
        static QPointer<ShellProcesses> current;
        // The pointer clears itself when the application deletes the holder, so an application
        // created later gets a new one.
        if (current.isNull() || current->parent() != application) current = new ShellProcesses(application);
        return current.data();
    }
};

// A menu started by a program that ignores SIGCHLD inherits that: the kernel then reaps every
// child at once, and no exit status ever reaches us, so a viewer that opened the guide would
// read as a failure. The default disposition is restored before a child is started.
void HearChildrenExit() {
    struct sigaction current {};
    // Only an ignored signal is changed; a handler that someone installed is left in place.
    if (::sigaction(SIGCHLD, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(SIGCHLD, &fallback, nullptr);
    }
}

}  // namespace

ProcessShell::ProcessShell(QString program) : program_(std::move(program)) {}

// Starts the program and returns without waiting for its result. The outcome comes through one of
// two signals, finished or errorOccurred, and both lead to answer, which calls failed only for a
// bad outcome.
void ProcessShell::Open(const QString& path, std::function<void()> failed) {
    HearChildrenExit();
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        // No event loop to hear the answer on: start it and let it go.
        if (!QProcess::startDetached(program_, {path}) && failed) failed();
        return;
    }
    auto* process = new QProcess(ShellProcesses::Of(application));
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const auto answer = [process, failed](bool ok) {
        // Disconnecting first ensures that no second signal answers again. Deletion is deferred
        // because this runs inside a signal of the process itself.
        process->disconnect();
        process->deleteLater();
        if (!ok && failed) failed();
    };
    QObject::connect(process, &QProcess::finished, process, [answer](int code, QProcess::ExitStatus status) {
        answer(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [answer](QProcess::ProcessError error) {
        // Only a failed start is answered here, since no finished signal follows it. A crash also
        // reports an error, but finished comes after it and gives the answer.
        if (error == QProcess::FailedToStart) answer(false);
    });
    process->start(program_, {path});
}

bool ProcessShell::WaitForAnswers(int milliseconds) {
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application, opens are started detached and leave no answer to wait for.
    if (application == nullptr) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (QProcess* process : ShellProcesses::Of(application)->findChildren<QProcess*>()) {
        // All processes share one deadline: of 1000 ms, if the first takes 700, the second gets
        // 300. The remainder is held at 0 or more because waitForFinished takes -1 as no time
        // limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // One that fails to start ends the wait with false too, and is answered all the same.
        if (process->state() != QProcess::NotRunning) process->waitForFinished(std::max<int>(0, left.count()));
        if (process->state() != QProcess::NotRunning) return false;
    }
    return true;
}

ISoundPlayer& SoundPlayer() { return g_sound.Get(); }
void SetSoundPlayer(ISoundPlayer* player) { g_sound.current = player; }
IShell& Shell() { return g_shell.Get(); }
void SetShell(IShell* shell) { g_shell.current = shell; }
void IClock::After(std::uint32_t milliseconds, QObject* context, std::function<void()> action) {
    // The timer belongs to context: the action runs in its thread and is dropped if it is
    // destroyed first.
    QTimer::singleShot(static_cast<int>(milliseconds), Qt::PreciseTimer, context, std::move(action));
}

IClock& Clock() { return g_clock.Get(); }
void SetClock(IClock* clock) { g_clock.current = clock; }
IMessageBoxes& MessageBoxes() { return g_messages.Get(); }
void SetMessageBoxes(IMessageBoxes* boxes) { g_messages.current = boxes; }
IDialogs& Dialogs() { return g_dialogs.Get(); }
void SetDialogs(IDialogs* dialogs) { g_dialogs.current = dialogs; }

void PlaySoundAsync(const QString& path) { SoundPlayer().Play(path); }
void ShellOpenDocument(const QString& path, std::function<void()> failed) { Shell().Open(path, std::move(failed)); }
std::uint32_t TimeGetTime() { return Clock().Milliseconds(); }
void SleepMs(std::uint32_t milliseconds) { Clock().Sleep(milliseconds); }
void ShowMessage(const QString& text) { MessageBoxes().ShowMessage(text); }

namespace {

// The caption shared by all scopes; it is created on first use and starts empty.
QString& ScopedCaption() {
    static QString caption;
    return caption;
}

}  // namespace

QString MessageCaption() {
    // An empty caption counts as none, so a scope opened with an empty string shows the
    // application's name.
    return ScopedCaption().isEmpty() ? QApplication::applicationName() : ScopedCaption();
}

// Scopes nest by each remembering the caption it replaced: with "A" outside and "B" inside,
// leaving the inner one brings "A" back. They must therefore end in reverse order of their
// creation.
MessageCaptionScope::MessageCaptionScope(const QString& caption) : previous_(ScopedCaption()) {
    ScopedCaption() = caption;
}

MessageCaptionScope::~MessageCaptionScope() { ScopedCaption() = previous_; }

}  // namespace velmora::ui
