/*
 * Runs a body over indexes that one shared atomic counter hands out to a pool of threads and to
 * the calling thread, which works alongside them. A body that throws sets a shared flag that keeps
 * the other threads from starting further indexes, and the first exception is held until the pool
 * is joined. The range form cuts the indexes into pieces and passes each piece through the plain
 * form as a single index.
 */
#include "ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::tools {

int WorkerCount(std::size_t count, int threads) {
    // The inner max keeps the upper bound at 1 or more, as std::clamp requires, and stops a
    // negative thread count from turning into a huge size_t.
    return static_cast<int>(std::clamp<std::size_t>(count, 1, static_cast<std::size_t>(std::max(threads, 1))));
}

void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t, int)>& body) {
    if (count == 0) return;
    const int workers = WorkerCount(count, threads);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr firstError;
    std::mutex errorLock;
    const auto run = [&](int worker) {
        try {
            for (std::size_t i = next++; i < count && !failed; i = next++) body(i, worker);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(errorLock);
            if (!firstError) firstError = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(workers - 1));
    try {
        for (int w = 1; w < workers; ++w) pool.emplace_back(run, w);
    } catch (...) {
        // No thread to be had: the ones started finish what is left, then the error goes up.
        failed = true;
        for (auto& thread : pool) thread.join();
        throw;
    }
    run(0);
    for (auto& thread : pool) thread.join();
    if (firstError) std::rethrow_exception(firstError);
}

void ParallelForRanges(std::size_t count, int threads, std::size_t grain,
                       const std::function<void(std::size_t, std::size_t)>& body) {
    const std::size_t step = std::max<std::size_t>(grain, 1);
    // Rounded up, then capped by the threads: 10 indexes with grain 6 give 15 / 6 = 2 ranges, [0,
    // 5) and [5, 10). Zero indexes give zero ranges, so ParallelFor returns before the division by
    // ranges.
    const std::size_t ranges = std::min<std::size_t>((count + step - 1) / step, WorkerCount(count, threads));
    ParallelFor(ranges, static_cast<int>(ranges),
                [&](std::size_t r, int) { body(count * r / ranges, count * (r + 1) / ranges); });
}

}  // namespace velmora::tools
