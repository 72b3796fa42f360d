/*
 * Keeps fake time and scripted answers for tests. After queues a timer, and the RunTimers family
 * takes out the earliest one, moves the clock to its due time and runs it. The dialogs pop one
 * prepared answer per call. FakeServices registers its own members as the services in its
 * constructor, so it must outlive the code that uses them.
 */
#include "platform/ui/testkit/Fakes.h"

#include <algorithm>
#include <cstdint>

#include "platform/ui/Printer.h"

namespace velmora::ui::testkit {
namespace {

template <class T>
bool TakeFront(std::deque<T>& queue, T& out) {
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

}  // namespace

void FakeClock::After(std::uint32_t milliseconds, QObject* context, std::function<void()> action) {
    timers.push_back(milliseconds);
    // Summed in 64 bits, so a delay near the end of the 32-bit clock does not wrap round to an
    // early due time.
    pending_.push_back({std::uint64_t{now} + milliseconds, started_++, context != nullptr, context, std::move(action)});
}

int FakeClock::RunTimers() { return RunTimersUntil(UINT64_MAX); }

int FakeClock::RunTimersFor(std::uint32_t milliseconds) {
    const std::uint64_t end = std::uint64_t{now} + milliseconds;
    const int ran = RunTimersUntil(end);
    // An action may have slept past `end` already; the clock is not set back then.
    if (end > now) now = static_cast<std::uint32_t>(end);
    return ran;
}

int FakeClock::RunTimersUntil(std::uint64_t limit) {
    int ran = 0;
    while (!pending_.empty()) {
        const auto next = std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next->due > limit) break;
        // Taken out before it runs: the action may call After, and a growing vector would
        // invalidate `next`.
        Pending timer = std::move(*next);
        pending_.erase(next);
        if (timer.bound && timer.context.isNull()) continue;
        // An overdue timer leaves the clock alone: due at 50 with the clock at 80, it runs at 80.
        if (timer.due > now) now = static_cast<std::uint32_t>(timer.due);
        timer.action();
        ++ran;
    }
    return ran;
}

bool ScriptedDialogs::PickColor(TColor& color) { return TakeFront(Colors, color); }

bool ScriptedDialogs::PickOpenFile(QString& fileName, const QString& initialDir, const QString&) {
    initialDirs << initialDir;
    return TakeFront(OpenFiles, fileName);
}

bool ScriptedDialogs::PickSaveFile(QString& fileName, const QString& initialDir, const QString&) {
    initialDirs << initialDir;
    return TakeFront(SaveFiles, fileName);
}

bool ScriptedDialogs::SetUpPrinter(TPrinter& printer) {
    ++printDialogs;
    bool answer = false;
    if (!TakeFront(PrintAnswers, answer) || !answer) return false;
    if (!PrintToFile.isEmpty()) printer.SetOutputFileName(PrintToFile);
    return true;
}

FakeServices::FakeServices() {
    SetSoundPlayer(&sound);
    SetShell(&shell);
    SetClock(&clock);
    SetMessageBoxes(&messages);
    SetDialogs(&dialogs);
}

FakeServices::~FakeServices() {
    SetSoundPlayer(nullptr);
    SetShell(nullptr);
    SetClock(nullptr);
    SetMessageBoxes(nullptr);
    SetDialogs(nullptr);
}

}  // namespace velmora::ui::testkit
