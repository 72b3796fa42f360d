#pragma once
// Zero-filled tables of two to four dimensions whose indexes run over given integer ranges
// (lo..hi inclusive, any start), for the feature tables and search lists of the line
// segmentation. An index outside its range, or a range with hi < lo, raises the engine's
// internal failure; so does an allocation that fails (after its message on the diagnostics hook).
#include <array>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "Common/Diagnostics.h"
#include "Common/EngineException.h"

namespace velmora {

struct IndexRange {
    int lo = 0;
    int hi = -1;
    std::size_t Size() const { return static_cast<std::size_t>(static_cast<long long>(hi) - lo + 1); }
};

template <typename T, std::size_t Dimensions>
class IndexRangeTable {
public:
    // name is the table's kind ("matrix", "imatrix", "matrix3D", "matrix4D") for the messages.
    IndexRangeTable(const std::array<IndexRange, Dimensions>& ranges, const char* name) : ranges_(ranges) {
        std::size_t total = 1;
        for (const auto& r : ranges_) {
            if (r.hi < r.lo) VELMORA_THROW(RecognizerException, std::string("empty index range in ") + name + "()");
            total *= r.Size();
        }
        try {
            elements_.assign(total, T{});
        } catch (const std::exception&) {  // bad_alloc, or length_error for absurd ranges
            const std::string message = std::string("allocation failure 1 in ") + name + "()";
            ReportMessage("Numerical Recipes run-time error...\n" + message + "\n");
            VELMORA_THROW(RecognizerException, message);
        }
    }

    template <typename... Index>
    T& operator()(Index... index) {
        return elements_[Offset({static_cast<int>(index)...})];
    }
    template <typename... Index>
    const T& operator()(Index... index) const {
        return elements_[Offset({static_cast<int>(index)...})];
    }
    const IndexRange& Range(std::size_t dimension) const { return ranges_[dimension]; }

private:
    std::size_t Offset(const std::array<int, Dimensions>& index) const {
        std::size_t offset = 0;
        for (std::size_t d = 0; d < Dimensions; ++d) {
            const IndexRange& r = ranges_[d];
            if (index[d] < r.lo || index[d] > r.hi) VELMORA_THROW(RecognizerException, "table index out of range");
            offset = offset * r.Size() + static_cast<std::size_t>(index[d] - r.lo);
        }
        return offset;
    }

    std::array<IndexRange, Dimensions> ranges_;
    std::vector<T> elements_;
};

using FloatTable2 = IndexRangeTable<float, 2>;
using IntTable2 = IndexRangeTable<int, 2>;
using FloatTable3 = IndexRangeTable<float, 3>;
using FloatTable4 = IndexRangeTable<float, 4>;

inline FloatTable2 matrix(int rl, int rh, int cl, int ch) { return FloatTable2({{{rl, rh}, {cl, ch}}}, "matrix"); }
inline IntTable2 imatrix(int rl, int rh, int cl, int ch) { return IntTable2({{{rl, rh}, {cl, ch}}}, "imatrix"); }
inline FloatTable3 matrix3D(int rl, int rh, int cl, int ch, int dl, int dh) {
    return FloatTable3({{{rl, rh}, {cl, ch}, {dl, dh}}}, "matrix3D");
}
inline FloatTable4 matrix4D(int rl, int rh, int cl, int ch, int dl, int dh, int el, int eh) {
    return FloatTable4({{{rl, rh}, {cl, ch}, {dl, dh}, {el, eh}}}, "matrix4D");
}

}  // namespace velmora
