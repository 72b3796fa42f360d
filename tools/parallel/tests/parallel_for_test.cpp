/*
 * Checks the parallel loops by counting what their bodies see: each index visited once, worker
 * numbers in range, errors passed to the caller, and ranges that join up without gaps. The bodies
 * run on several threads, so shared counters are atomic, while the plain array of the range test
 * is written at separate places. The assertions on the results come after the call has joined its
 * threads.
 */
#include "ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velmora::tools {
namespace {

TEST(ParallelForTest, VisitsEveryIndexOnceWithWorkersInRange) {
    for (const int threads : {1, 3, 8}) {
        std::vector<std::atomic<int>> visits(1000);
        std::atomic<int> worstWorker{-1};
        ParallelFor(visits.size(), threads, [&](std::size_t i, int worker) {
            ++visits[i];
            int seen = worstWorker;
            // Keeps the highest worker number: a failed exchange reloads seen, so the loop ends
            // once this worker is stored or an equal or higher one is already there.
            while (worker > seen && !worstWorker.compare_exchange_weak(seen, worker)) {
            }
        });
        for (std::size_t i = 0; i < visits.size(); ++i) ASSERT_EQ(visits[i], 1) << "index " << i << ", " << threads;
        EXPECT_LT(worstWorker, threads);
        EXPECT_GE(worstWorker, 0);
    }
    EXPECT_EQ(WorkerCount(2, 8), 2);
    EXPECT_EQ(WorkerCount(0, 8), 1);
    EXPECT_EQ(WorkerCount(100, 0), 1);
    bool called = false;
    ParallelFor(0, 4, [&](std::size_t, int) { called = true; });
    EXPECT_FALSE(called);
}

TEST(ParallelForTest, ErrorOfOneWorkerReachesTheCallerAfterEveryThreadStopped) {
    // Index 0 throws once the other workers are inside their bodies; they finish only after the
    // throw. When the call returns, no body may still run.
    constexpr int kThreads = 4;
    std::atomic<int> running{0}, entered{0};
    std::atomic<bool> thrown{false};
    std::atomic<int> finishedAfterThrow{0};
    const auto call = [&] {
        // As many indexes as threads, and no body can finish before all four have entered, so each
        // thread must hold exactly one index.
        ParallelFor(kThreads, kThreads, [&](std::size_t i, int) {
            ++running;
            ++entered;
            if (i == 0) {
                while (entered < kThreads) std::this_thread::yield();
                thrown = true;
                // Counted down before the throw, since the decrement at the end of the body is not
                // reached on this path.
                --running;
                throw std::runtime_error("worker failed");
            }
            while (!thrown) std::this_thread::yield();
            // Keeps these bodies busy for a while after the throw, so that a call returning
            // without joining them would likely be caught with running above 0.
            for (int spin = 0; spin < 1000; ++spin) std::this_thread::yield();
            ++finishedAfterThrow;
            --running;
        });
    };
    try {
        call();
        FAIL() << "the worker's error was swallowed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "worker failed");
    }
    EXPECT_EQ(running, 0);
    EXPECT_EQ(finishedAfterThrow, kThreads - 1);
}

TEST(ParallelForTest, NoIndexIsHandedOutAfterAnError) {
    std::atomic<int> calls{0};
    EXPECT_THROW(ParallelFor(100, 1,
                             [&](std::size_t i, int) {
                                 ++calls;
                                 if (i == 2) throw std::invalid_argument("bad item");
                             }),
                 std::invalid_argument);
    // A single worker takes the indexes in order, so the bodies of 0, 1 and 2 ran and index 3
    // never started.
    EXPECT_EQ(calls, 3);
}

TEST(ParallelForTest, RangesCoverTheIndexesInContiguousPieces) {
    struct Case {
        std::size_t count, grain;
        int threads;
        std::size_t pieces;
    };
    // The first case is limited by threads: its four pieces start at 0, 2, 5 and 7. In the third
    // the grain exceeds the count, (5 + 99) / 100 = 1, so one piece holds everything.
    for (const Case& c : {Case{10, 1, 4, 4}, Case{10, 6, 4, 2}, Case{5, 100, 8, 1}, Case{7, 1, 1, 1}}) {
        std::vector<int> owner(c.count, -1);
        std::atomic<int> pieces{0};
        ParallelForRanges(c.count, c.threads, c.grain, [&](std::size_t begin, std::size_t end) {
            // Numbers follow the order in which pieces start, not their position, so the checks
            // below look at where the owner changes and not at its value.
            const int piece = pieces++;
            for (std::size_t i = begin; i < end; ++i) owner[i] = piece;
        });
        EXPECT_EQ(static_cast<std::size_t>(pieces), c.pieces) << c.count << "/" << c.grain;
        for (std::size_t i = 0; i < c.count; ++i) ASSERT_GE(owner[i], 0) << i;
        // Contiguous: the owner changes exactly once between two pieces.
        std::size_t changes = 0;
        for (std::size_t i = 1; i < c.count; ++i) changes += owner[i] != owner[i - 1] ? 1 : 0;
        EXPECT_EQ(changes + 1, c.pieces) << c.count << "/" << c.grain;
    }
    std::atomic<int> calls{0};
    ParallelForRanges(0, 4, 1, [&](std::size_t, std::size_t) { ++calls; });
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace velmora::tools
