#pragma once
// Work spread over threads for the model and data builders. Indexes are handed out one at a
// time, so uneven items (classes with more samples) balance themselves; callers keep results
// deterministic by writing each index's result to its own place and combining them in index
// order afterwards.
//
// Every thread is joined before the call returns, also when a body throws: the first exception
// is rethrown to the caller once all threads have stopped, and no index is handed out after it.
#include <cstddef>
#include <functional>

namespace velmora::tools {

// The number of threads ParallelFor runs for count indexes: min(threads, count), at least 1.
int WorkerCount(std::size_t count, int threads);

// Runs body(index, worker) for every index in [0, count); worker lies in [0, WorkerCount) and
// names the thread, for per-thread scratch space. The calling thread is worker 0.
void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t index, int worker)>& body);

// Splits [0, count) into contiguous ranges of at least `grain` indexes, one per thread (a thread
// costs more than a few thousand cheap steps), and runs body(begin, end) on each.
void ParallelForRanges(std::size_t count, int threads, std::size_t grain,
                       const std::function<void(std::size_t begin, std::size_t end)>& body);

}  // namespace velmora::tools
