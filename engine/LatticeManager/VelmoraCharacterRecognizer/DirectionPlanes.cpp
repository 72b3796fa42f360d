#include "LatticeManager/VelmoraCharacterRecognizer/DirectionPlanes.h"

#include <algorithm>

namespace velmora {

DirectionPlanes::DirectionPlanes(int gridSize)
    : gridSize_(gridSize),
      values_(static_cast<std::size_t>(kDirectionPlaneCount) * gridSize * gridSize, 0),
      inked_((values_.size() + 63) / 64, 0) {}

void DirectionPlanes::AddPixel(int plane, int x, int y, int amount) {
    if (x < 0 || y < 0 || x >= gridSize_ || y >= gridSize_) return;
    const std::size_t index = Index(plane, x, y);
    values_[index] += amount;
    inked_[index / 64] |= std::uint64_t{1} << (index % 64);
}

void DirectionPlanes::AddMove(int plane, int xa, int ya, int xb, int yb, int amount) {
    AddPixel(plane, xa, ya, amount);
    AddPixel(plane, xb, yb, amount);
}

void DirectionPlanes::DrawSegment(int x0, int y0, int x1, int y1) {
    if (x0 == x1 && y0 == y1) return;
    // A vertical segment walks with xs = -1; the slope then carries the sign for it.
    const int xs = x0 < x1 ? 1 : -1;
    const int ys = y0 < y1 ? 1 : -1;
    const int horizontalPlane = xs > 0 ? 0 : 4;
    const int verticalPlane = ys > 0 ? 2 : 6;
    const int diagonalPlane = xs > 0 ? (ys > 0 ? 1 : 7) : (ys > 0 ? 3 : 5);
    const float k = static_cast<float>(y1 - y0 + ys) / static_cast<float>(x1 - x0 + xs);
    const float intercept = static_cast<float>(y0 - x0 * k + 0.5);
    int x = x0, y = y0;
    // Every step moves x toward x1; the walk ends at the latest in column x1, so the bound only
    // guards against arithmetic surprises.
    for (int steps = std::abs(x1 - x0) + 2; steps > 0; --steps, x += xs) {
        int row = static_cast<int>(intercept + k * (x + xs));
        row = ys > 0 ? std::min(row, y1) : std::max(row, y1);
        if (x == x1 && y == y1) return;
        if ((row - y) * ys <= 0) {
            AddMove(horizontalPlane, x, y, x + xs, y, kMoveValue);
            continue;
        }
        for (int r = y; r != row; r += ys) AddMove(verticalPlane, x, r, x, r + ys, kMoveValue);
        if (x == x1 && row == y1) return;
        // The last vertical step becomes a diagonal one into the next column.
        AddMove(verticalPlane, x, row - ys, x, row, -kMoveValue);
        AddMove(diagonalPlane, x, row - ys, x + xs, row, kMoveValue);
        y = row;
    }
}

void DirectionPlanes::Clear() {
    ForEachInkedPixel([&](int plane, int x, int y, std::int32_t) { values_[Index(plane, x, y)] = 0; });
    std::fill(inked_.begin(), inked_.end(), 0);
}

void DirectionPlanes::Cap() {
    ForEachInkedPixel(
        [&](int plane, int x, int y, std::int32_t value) { values_[Index(plane, x, y)] = std::min(value, kPlaneCap); });
}

}  // namespace velmora
