#pragma once
// Recording stand-ins for the system services, and a scope that installs them.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/Services.h"

namespace velmora::ui::testkit {

class RecordingSoundPlayer : public ISoundPlayer {
public:
    void Play(const QString& path) override { played << path; }
    void Stop() override { ++stops; }
    QStringList played;
    int stops = 0;
};

// Records every document; with Fails set, answers each open at once with a failure.
class RecordingShell : public IShell {
public:
    void Open(const QString& path, std::function<void()> failed) override {
        opened << path;
        if (Fails && failed) failed();
    }
    QStringList opened;
    bool Fails = false;
};

// Time moves only when told: by Advance, by Sleep, by RunTimers, and by AutoAdvance
// milliseconds on every reading (so code that polls the clock in a loop still finishes).
// Timers never fire on their own: RunTimers runs them.
class FakeClock : public IClock {
public:
    std::uint32_t Milliseconds() override {
        const std::uint32_t value = now;
        now += AutoAdvance;
        return value;
    }
    void Sleep(std::uint32_t milliseconds) override {
        sleeps.push_back(milliseconds);
        now += milliseconds;
    }
    void After(std::uint32_t milliseconds, QObject* context, std::function<void()> action) override;
    void Advance(std::uint32_t milliseconds) { now += milliseconds; }
    // Runs the pending timers in the order they fall due (timers started by them included) until
    // none is left, moving the clock to each one's time first; those whose context is gone are
    // dropped. Returns how many ran.
    int RunTimers();
    // The same for the timers that fall due within the next `milliseconds`; the clock then
    // stands at the end of that time.
    int RunTimersFor(std::uint32_t milliseconds);
    std::uint32_t now = 0;
    std::uint32_t AutoAdvance = 1;
    std::vector<std::uint32_t> sleeps;
    // The delay of every timer started, in order.
    std::vector<std::uint32_t> timers;

private:
    struct Pending {
        std::uint64_t due;
        std::uint64_t order;
        bool bound;  // started with a context, which must still exist when it falls due
        QPointer<QObject> context;
        std::function<void()> action;
    };
    int RunTimersUntil(std::uint64_t limit);
    std::vector<Pending> pending_;
    std::uint64_t started_ = 0;
};

// Records every message; MessageBox answers from Replies in order, then mrOk.
class RecordingMessageBoxes : public IMessageBoxes {
public:
    void ShowMessage(const QString& text) override {
        messages << text;
        shownCaptions << MessageCaption();
    }
    int MessageBox(const QString& text, const QString& caption, unsigned) override {
        messages << text;
        captions << caption;
        if (Replies.empty()) return mrOk;
        const int reply = Replies.front();
        Replies.pop_front();
        return reply;
    }
    void ShowException(const QString& message) override { exceptions << message; }
    QStringList messages;
    QStringList captions;
    // The caption the built-in box would carry, per ShowMessage.
    QStringList shownCaptions;
    QStringList exceptions;
    std::deque<int> Replies;
};

// Answers the common dialogs from queues; an empty queue answers "cancel".
class ScriptedDialogs : public IDialogs {
public:
    bool PickColor(TColor& color) override;
    bool PickOpenFile(QString& fileName, const QString& initialDir, const QString& filter) override;
    bool PickSaveFile(QString& fileName, const QString& initialDir, const QString& filter) override;
    bool SetUpPrinter(TPrinter& printer) override;

    std::deque<TColor> Colors;
    std::deque<QString> OpenFiles;
    std::deque<QString> SaveFiles;
    // Each true answer prints; with PrintToFile set the job goes to that PDF.
    std::deque<bool> PrintAnswers;
    QString PrintToFile;
    QStringList initialDirs;
    int printDialogs = 0;
};

// Installs one of each fake for its lifetime and puts the built-in services back after.
class FakeServices {
public:
    FakeServices();
    ~FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    RecordingSoundPlayer sound;
    RecordingShell shell;
    FakeClock clock;
    RecordingMessageBoxes messages;
    ScriptedDialogs dialogs;
};

}  // namespace velmora::ui::testkit
