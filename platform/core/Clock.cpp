/*
 * Holds the current clock in one process-wide pointer, initially the steady clock. SetClock swaps
 * it and ScopedClock puts the former one back, so nested scopes must end in reverse order.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <thread>

namespace velmora::platform {
namespace {

class SteadyClock final : public SystemClock {
public:
    std::uint32_t Milliseconds() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void Sleep(std::uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

SteadyClock steadyClock;
SystemClock* currentClock = &steadyClock;

}  // namespace

SystemClock& Clock() { return *currentClock; }

void SetClock(SystemClock* clock) { currentClock = clock ? clock : &steadyClock; }

// previous_ is read before SetClock runs; afterwards it would hold the new clock.
ScopedClock::ScopedClock(SystemClock& clock) : previous_(&Clock()) { SetClock(&clock); }

ScopedClock::~ScopedClock() { SetClock(previous_); }

}  // namespace velmora::platform
