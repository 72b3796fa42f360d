#pragma once
// The one-character recognizer's input: the points of all strokes of one character in writing
// order, each marked as the first point of a stroke, its last point, or neither.
#include <cstdint>
#include <span>

namespace velmora {

enum RawPointState : std::uint8_t {
    kRawPointInside = 0,       // neither first nor last point of its stroke
    kRawPointStrokeStart = 2,  // first point of a stroke
    kRawPointStrokeEnd = 4,    // last point of a stroke of two or more points (or the repeat of a one-point stroke)
};

// Coordinates are the low 16 bits of the caller's 32-bit ink coordinates.
struct RawPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint8_t state = kRawPointInside;
};

// A view of points owned elsewhere (the recognizer's reusable point buffer, a test's array).
struct RawPointList {
    const RawPoint* points = nullptr;
    std::int32_t count = 0;

    std::span<const RawPoint> Points() const {
        return {points, count > 0 && points ? static_cast<std::size_t>(count) : 0};
    }
    bool Empty() const { return Points().empty(); }
};

}  // namespace velmora
