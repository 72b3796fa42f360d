#pragma once
// Splits [0, count) into contiguous ranges, one per thread but at least `grain` indexes each (a
// thread costs more than a few thousand cheap steps), and runs body(begin, end) on each. Callers
// keep results deterministic by writing each index's result to its own place and combining them
// afterwards in index order.
#include <cstddef>
#include <functional>

namespace velmora::onlinetraining {

void ParallelFor(std::size_t count, int threads, std::size_t grain,
                 const std::function<void(std::size_t, std::size_t)>& body);

}  // namespace velmora::onlinetraining
