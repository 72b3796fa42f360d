#pragma once
// The line report's seed and random streams: the explainer draws the same lines from them.
#include <cstdint>

namespace velmora::report {

// Neither the line models' seed nor the recognition report's.
inline constexpr std::uint64_t kLineReportSeed = 0x4C494E45ull;
inline constexpr std::uint64_t kLineTextStream = 1;
inline constexpr std::uint64_t kFreeLineInkStream = 2;
inline constexpr std::uint64_t kBoxedLineInkStream = 3;

}  // namespace velmora::report
