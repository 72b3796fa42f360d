#pragma once
// Eight direction planes of a G x G grid (y grows downward): 0 rightward, 1 right and down,
// 2 down, 3 left and down, 4 leftward, 5 left and up, 6 up, 7 right and up. A segment is drawn as
// a chain of unit moves; each move adds 100 to both of its end pixels in the plane of its
// direction, and the planes are capped at 170 before sampling.
#include <cstdint>
#include <vector>

namespace velmora {

constexpr int kDirectionPlaneCount = 8;
constexpr int kMoveValue = 100;
constexpr int kPlaneCap = 170;

class DirectionPlanes {
public:
    explicit DirectionPlanes(int gridSize);

    int GridSize() const { return gridSize_; }
    // Draws the segment; nothing when both ends are equal. Pixels outside the grid are ignored.
    void DrawSegment(int x0, int y0, int x1, int y1);
    void Cap();
    // Back to empty planes of the same size, keeping the storage.
    void Clear();
    // Values are kept in 32 bits so that heavily overdrawn pixels cannot wrap before the cap.
    std::int32_t At(int plane, int x, int y) const { return values_[Index(plane, x, y)]; }
    // Calls visit(plane, x, y, value) for every pixel drawn on since the last Clear, plane by
    // plane in raster order; every other pixel is 0. The cost follows the ink, not the grid.
    template <typename Visit>
    void ForEachInkedPixel(Visit&& visit) const {
        const std::size_t area = static_cast<std::size_t>(gridSize_) * gridSize_;
        for (std::size_t word = 0; word < inked_.size(); ++word) {
            for (std::uint64_t bits = inked_[word]; bits != 0; bits &= bits - 1) {
                const std::size_t index = word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
                const std::size_t inPlane = index % area;
                visit(static_cast<int>(index / area), static_cast<int>(inPlane % gridSize_),
                      static_cast<int>(inPlane / gridSize_), values_[index]);
            }
        }
    }

private:
    std::size_t Index(int plane, int x, int y) const {
        return (static_cast<std::size_t>(plane) * gridSize_ + static_cast<std::size_t>(y)) * gridSize_ +
               static_cast<std::size_t>(x);
    }
    void AddMove(int plane, int xa, int ya, int xb, int yb, int amount);
    void AddPixel(int plane, int x, int y, int amount);

    int gridSize_;
    std::vector<std::int32_t> values_;
    std::vector<std::uint64_t> inked_;  // one bit per value: drawn on since the last Clear
};

}  // namespace velmora
