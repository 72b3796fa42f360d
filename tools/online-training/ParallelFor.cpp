/*
 * Runs a body over an index range on several threads, waits for all of them and passes on a
 * failure.
 */
#include "ParallelFor.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace velmora::onlinetraining {

void ParallelFor(std::size_t count, int threads, std::size_t grain,
                 const std::function<void(std::size_t, std::size_t)>& body) {
    const std::size_t ranges = (count + std::max<std::size_t>(grain, 1) - 1) / std::max<std::size_t>(grain, 1);
    const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), ranges);
    if (workers <= 1) {
        if (count > 0) body(0, count);
        return;
    }
    std::vector<std::thread> pool;
    std::vector<std::exception_ptr> errors(workers);
    for (std::size_t w = 0; w < workers; ++w) {
        // Neighbouring ranges share their bound, so nothing is skipped or done twice: 10 indexes
        // on 3 workers give 0-3, 3-6 and 6-10, ends excluded.
        const std::size_t begin = count * w / workers;
        const std::size_t end = count * (w + 1) / workers;
        pool.emplace_back([&, w, begin, end] {
            try {
                body(begin, end);
            } catch (...) {
                // An exception that left the thread would end the process, so it is kept for the
                // caller.
                errors[w] = std::current_exception();
            }
        });
    }
    for (auto& thread : pool) thread.join();
    // With several failures, the one of the lowest range is raised.
    for (const auto& error : errors)
        if (error) std::rethrow_exception(error);
}

}  // namespace velmora::onlinetraining
