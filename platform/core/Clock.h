#pragma once
// The millisecond clock and the sleep of the modules, behind an interface so that tests can run
// time forward without waiting.
#include <cstdint>

namespace velmora::platform {

class SystemClock {
public:
    virtual ~SystemClock() = default;
    // Milliseconds since an arbitrary start, wrapping at 2^32 like the system's multimedia timer;
    // differences of two readings taken as uint32_t stay right across the wrap.
    virtual std::uint32_t Milliseconds() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
};

// The clock in use: the steady system clock unless a test installed another.
SystemClock& Clock();

// Installs clock (not owned; it must outlive its use) or, with nullptr, the system clock again.
void SetClock(SystemClock* clock);

// Installs a clock for the lifetime of a scope and restores the previous one afterwards.
class ScopedClock {
public:
    explicit ScopedClock(SystemClock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    SystemClock* previous_;
};

}  // namespace velmora::platform
