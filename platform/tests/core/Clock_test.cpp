/*
 * Swaps the global clock for a fake one, through a scope object or SetClock, and checks that the
 * system clock is back afterwards. The fake's Sleep records the request and advances its own
 * counter, so no real time passes.
 */
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::platform {
namespace {

class FakeClock final : public SystemClock {
public:
    std::uint32_t Milliseconds() override { return now; }
    void Sleep(std::uint32_t milliseconds) override {
        sleeps.push_back(milliseconds);
        now += milliseconds;
    }
    std::uint32_t now = 0xFFFFFF00u;  // just before the wrap
    std::vector<std::uint32_t> sleeps;
};

TEST(Clock, ATestClockReplacesTheSystemClockForItsScope) {
    SystemClock* const system = &Clock();
    FakeClock fake;
    {
        ScopedClock scope(fake);
        EXPECT_EQ(&Clock(), &fake);
        const std::uint32_t start = Clock().Milliseconds();
        Clock().Sleep(500);
        Clock().Sleep(50);
        EXPECT_EQ(fake.sleeps, (std::vector<std::uint32_t>{500, 50}));
        // The start lies 256 ms below the 32-bit wrap, so 550 ms of sleep leave the counter at
        // 294, and the unsigned difference is still 550.
        EXPECT_EQ(static_cast<std::uint32_t>(Clock().Milliseconds() - start), 550u);  // across the wrap
    }
    EXPECT_EQ(&Clock(), system);
}

TEST(Clock, SetClockWithNullRestoresTheSystemClock) {
    SystemClock* const system = &Clock();
    FakeClock fake;
    SetClock(&fake);
    EXPECT_EQ(&Clock(), &fake);
    SetClock(nullptr);
    EXPECT_EQ(&Clock(), system);
}

TEST(Clock, TheSystemClockDoesNotRunBackwards) {
    const std::uint32_t first = Clock().Milliseconds();
    Clock().Sleep(1);
    const std::uint32_t second = Clock().Milliseconds();
    // A difference below half the range means forward, even if the counter wraps between the two
    // reads.
    EXPECT_LT(static_cast<std::uint32_t>(second - first), 0x80000000u);
}

}  // namespace
}  // namespace velmora::platform
