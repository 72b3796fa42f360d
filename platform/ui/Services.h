#pragma once
// System services the modules call, each behind an interface that tests replace with a
// recording fake (see platform/ui/testkit). The Set* functions take no ownership and
// restore the built-in service when given nullptr.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QProcess;
class QWidget;

#include "platform/ui/Types.h"

namespace velmora::ui {

class TPrinter;

// Asynchronous playback: a new sound cuts the one still playing.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void Play(const QString& path) = 0;
    virtual void Stop() = 0;
};

// The shell's "open" verb for documents. `failed` (may be empty) runs later, from the event
// loop, when the shell answers that it could not open the document (no viewer for it, say).
class IShell {
public:
    virtual ~IShell() = default;
    virtual void Open(const QString& path, std::function<void()> failed) = 0;
};

// Millisecond clock (wraps at 2^32 like the multimedia timer), a blocking sleep, and one-shot
// timers on the same time line.
class IClock {
public:
    virtual ~IClock() = default;
    virtual std::uint32_t Milliseconds() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    // Runs `action` once from this thread's event loop when `milliseconds` have passed; nothing
    // runs when `context` is destroyed first. The built-in clock uses a precise Qt timer.
    virtual void After(std::uint32_t milliseconds, QObject* context, std::function<void()> action);
};

// Message boxes and the exception display.
class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    virtual void ShowMessage(const QString& text) = 0;
    // Returns the button's result (mrOk, mrYes, …); flags as the Windows MB_* values.
    virtual int MessageBox(const QString& text, const QString& caption, unsigned flags) = 0;
    virtual void ShowException(const QString& message) = 0;
};

// The common dialogs; each returns false when the user cancels.
class IDialogs {
public:
    virtual ~IDialogs() = default;
    virtual bool PickColor(TColor& color) = 0;
    virtual bool PickOpenFile(QString& fileName, const QString& initialDir, const QString& filter) = 0;
    virtual bool PickSaveFile(QString& fileName, const QString& initialDir, const QString& filter) = 0;
    virtual bool SetUpPrinter(TPrinter& printer) = 0;
};

// The built-in player: runs `program -q file` (aplay) per sound and kills the process of
// the previous sound first. A missing file or program plays nothing.
class ProcessSoundPlayer : public ISoundPlayer {
public:
    explicit ProcessSoundPlayer(QString program = QStringLiteral("aplay"));
    ~ProcessSoundPlayer() override;
    void Play(const QString& path) override;
    void Stop() override;
    bool IsPlaying() const;
    qint64 ProcessId() const;  // 0 when nothing plays

private:
    QString program_;
    std::unique_ptr<QProcess> process_;
};

// The built-in shell: hands the document to `program file` (xdg-open). A program that cannot be
// started, or that ends with a status other than 0, is a failure. xdg-open may wait for the
// viewer it started; when the application ends first, both are left running.
class ProcessShell : public IShell {
public:
    explicit ProcessShell(QString program = QStringLiteral("xdg-open"));
    void Open(const QString& path, std::function<void()> failed) override;
    // Waits up to `milliseconds` for every open still under way to answer, and delivers the
    // answers; false when one is still running.
    bool WaitForAnswers(int milliseconds);

private:
    QString program_;
};

ISoundPlayer& SoundPlayer();
void SetSoundPlayer(ISoundPlayer* player);
IShell& Shell();
void SetShell(IShell* shell);
IClock& Clock();
void SetClock(IClock* clock);
IMessageBoxes& MessageBoxes();
void SetMessageBoxes(IMessageBoxes* boxes);
IDialogs& Dialogs();
void SetDialogs(IDialogs* dialogs);

// Convenience calls in the modules' vocabulary.
void PlaySoundAsync(const QString& path);  // sndPlaySound with the asynchronous flag
void ShellOpenDocument(const QString& path, std::function<void()> failed = {});
std::uint32_t TimeGetTime();
void SleepMs(std::uint32_t milliseconds);
void ShowMessage(const QString& text);

// The caption of the built-in message and exception boxes: the application's name, or while a
// MessageCaptionScope lives its caption (a module started from a host names its boxes after its
// own window, not after the host).
QString MessageCaption();
class MessageCaptionScope {
public:
    explicit MessageCaptionScope(const QString& caption);
    ~MessageCaptionScope();
    MessageCaptionScope(const MessageCaptionScope&) = delete;
    MessageCaptionScope& operator=(const MessageCaptionScope&) = delete;

private:
    QString previous_;
};

// Drops every mouse press, release, move, double click and wheel event that is queued
// for this thread, so input given while an item was being presented is not acted on.
void FlushMouseInput();

// While it lives, the user's mouse and keyboard input to `window` and the controls inside it is
// dropped as it arrives; the window still repaints, and its close box still closes it.
class InputBlock {
public:
    explicit InputBlock(QWidget* window);
    ~InputBlock();
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

}  // namespace velmora::ui
