/*
 * Packs int16 prototype tables into bytes: means by one linear offset and scale, eigenvector
 * components by an index into a 256-level codebook. QuantizeMqdfBase does both,
 * MakeMeanLayoutTables only the means. Either can take its range from separate grid values instead
 * of the table itself; values outside that grid are then clipped to its ends, and
 * CountOutsideRange tells how many there are. Tables of the wrong size, or means that span too
 * much, raise std::invalid_argument.
 */
#include "DictionaryQuantizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionary.h"
#include "LatticeManager/VelmoraCharacterRecognizer/MQDFDictionaryEdits.h"

namespace velmora::modelbuilder {

namespace {

constexpr int kLevels = 256;

std::pair<std::int16_t, std::int16_t> Range(std::span<const std::int16_t> values) {
    // An empty table leads to offset 0 and scale 1.
    if (values.empty()) return {0, 0};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return {*low, *high};
}

// One offset and scale over the values; the scale is at least 1 and fits int16.
std::pair<std::int32_t, std::int32_t> OffsetAndScale(std::span<const std::int16_t> values) {
    const auto [low, high] = Range(values);
    // Widened before subtracting, since the span of two int16 values can exceed int16: -20000 to
    // 20000 is 40000 and is refused below. The minimum of 1 avoids a division by zero when all
    // values are equal.
    const std::int32_t scale = std::max<std::int32_t>(1, std::int32_t{high} - low);
    if (scale > 32767) throw std::invalid_argument("means span more than the int16 scale can hold");
    return {low, scale};
}

}  // namespace

// Returns 256 levels in ascending order, which NearestLevel needs for its binary search. Empty
// input gives all zeros.
std::vector<std::int16_t> ScalarCodebook(std::span<const std::int16_t> values) {
    std::vector<std::int16_t> codebook(kLevels, 0);
    if (values.empty()) return codebook;
    const auto [low, high] = Range(values);
    const int span = int{high} - low + 1;
    // One bin for each integer between the extremes, at most 65536, so the steps below cost the
    // same however many values there are.
    std::vector<double> histogram(static_cast<std::size_t>(span), 0.0);
    for (auto v : values) histogram[static_cast<std::size_t>(v - low)] += 1;

    std::vector<double> levels;
    for (int b = 0; b < span; ++b)
        if (histogram[b] > 0) levels.push_back(low + b);
    if (levels.size() <= static_cast<std::size_t>(kLevels)) {  // every value gets its own level
        // Padding with the largest value keeps the order: 3, 3, 7 gives 3, 7, 7 and so on, and no
        // value loses precision.
        levels.resize(kLevels, levels.back());
        for (int i = 0; i < kLevels; ++i) codebook[i] = static_cast<std::int16_t>(levels[i]);
        return codebook;
    }

    // Start at the quantiles with both extremes, then Lloyd steps: each level moves to the mean
    // of the values nearest to it; a level that no value chooses moves to the value that is
    // worst served, so that rare large components keep a level of their own.
    levels.assign(kLevels, 0);
    const double total = static_cast<double>(values.size());
    double seen = 0;
    int bin = 0;
    for (int i = 0; i < kLevels; ++i) {
        // Each level aims at the middle of its share of the values: with 2560 values the targets
        // are 5, 15, 25 and so on.
        const double target = (i + 0.5) * total / kLevels;
        while (bin < span - 1 && seen + histogram[bin] < target) seen += histogram[bin++];
        levels[i] = low + bin;
    }
    levels.front() = low;
    levels.back() = high;
    for (int step = 0; step < 40; ++step) {
        // The sweep below only moves forward through the levels, so they must be in order again
        // after a level was moved to a distant value.
        std::sort(levels.begin(), levels.end());
        std::vector<double> sum(kLevels, 0.0), weight(kLevels, 0.0);
        double worstError = -1;
        int worstBin = 0;
        int level = 0;
        for (int b = 0; b < span; ++b) {
            if (histogram[b] == 0) continue;
            const double value = low + b;
            // Bins and levels both rise, so the nearest level never lies behind the current one.
            // Ties go to the higher level; of several equal levels the last takes the values,
            // which leaves the others empty and free to move.
            while (level + 1 < kLevels && std::fabs(levels[level + 1] - value) <= std::fabs(levels[level] - value))
                ++level;
            sum[level] += histogram[b] * value;
            weight[level] += histogram[b];
            const double error = std::fabs(levels[level] - value);
            if (error > worstError) {
                worstError = error;
                worstBin = b;
            }
        }
        // Only one empty level moves in a step, because there is one worst bin and a second would
        // land on the same value. If no value is more than 0.5 from its level, empty levels stay
        // put.
        bool moved = false;
        for (int i = 0; i < kLevels; ++i) {
            if (weight[i] > 0) {
                levels[i] = sum[i] / weight[i];
            } else if (!moved && worstError > 0.5) {
                levels[i] = low + worstBin;
                moved = true;
            }
        }
    }
    // The last step may have moved a level out of order. Rounding keeps the order, and the levels
    // lie between the extremes, so they fit int16.
    std::sort(levels.begin(), levels.end());
    for (int i = 0; i < kLevels; ++i) codebook[i] = static_cast<std::int16_t>(std::lround(levels[i]));
    return codebook;
}

// Expects an ascending codebook of at most 256 levels. Values beyond the ends get the first or
// last level, and a tie takes the lower one: 15 between 10 and 20 goes to 10.
std::uint8_t NearestLevel(std::span<const std::int16_t> codebook, std::int16_t value) {
    const auto it = std::lower_bound(codebook.begin(), codebook.end(), value);
    if (it == codebook.begin()) return 0;
    if (it == codebook.end()) return static_cast<std::uint8_t>(codebook.size() - 1);
    const auto above = static_cast<std::size_t>(it - codebook.begin());
    return static_cast<std::uint8_t>(std::abs(value - *(it - 1)) <= std::abs(*it - value) ? above - 1 : above);
}

MqdfQuantizedBase QuantizeMqdfBase(std::span<const std::int16_t> means, std::span<const std::int16_t> eigenvectors,
                                   int classCount, int dimension, int eigenvectorCount, QuantizationGrid grid) {
    const std::size_t c = static_cast<std::size_t>(classCount), d = static_cast<std::size_t>(dimension);
    if (means.size() != c * d || eigenvectors.size() != c * d * static_cast<std::size_t>(eigenvectorCount)) {
        throw std::invalid_argument("prototype tables of the wrong size");
    }
    MqdfQuantizedBase q;
    q.leading = static_cast<std::int16_t>(dimension);
    q.subVectorLength = 1;
    const auto [offset, scale] = OffsetAndScale(grid.means.empty() ? means : grid.means);
    // An offset of -100 is stored as 65436.
    q.meanOffset = static_cast<std::uint16_t>(offset);  // negative offsets wrap, as the reader cuts to 16 bits
    q.meanScale = static_cast<std::int16_t>(scale);
    q.means.reserve(means.size());
    for (auto mean : means) {
        // A first estimate: with offset -100 and scale 200, mean 0 gives 127.5 and so 128. The
        // clamp matters when the grid is narrower than the table.
        int best = std::clamp(static_cast<int>(std::lround((mean - offset) * 255.0 / scale)), 0, 255);
        // The estimate may be one off from the byte that DequantizeMean brings closest to the
        // mean, so both neighbours are tried. The pair is fixed before the loop changes best, and
        // a tie keeps the earlier choice.
        for (int b : {best - 1, best + 1}) {
            if (b < 0 || b > 255) continue;
            if (std::abs(q.DequantizeMean(static_cast<std::uint8_t>(b)) - mean) <
                std::abs(q.DequantizeMean(static_cast<std::uint8_t>(best)) - mean)) {
                best = b;
            }
        }
        q.means.push_back(static_cast<std::uint8_t>(best));
    }
    q.codebook = ScalarCodebook(grid.eigenvectors.empty() ? eigenvectors : grid.eigenvectors);
    q.codebookIndices.reserve(eigenvectors.size());
    // One index for each component, in the order of the input table.
    for (auto component : eigenvectors) q.codebookIndices.push_back(NearestLevel(q.codebook, component));
    q.residualComponents.assign(c, 0);
    return q;
}

MqdfTables MakeMeanLayoutTables(std::span<const std::int16_t> means, int classCount, int dimension,
                                std::span<const std::int16_t> gridMeans) {
    if (means.size() != static_cast<std::size_t>(classCount) * static_cast<std::size_t>(dimension)) {
        throw std::invalid_argument("mean table of the wrong size");
    }
    MqdfTables t;
    t.meanLayout = true;
    t.classCount = classCount;
    t.dimension = dimension;
    const auto [offset, scale] = OffsetAndScale(gridMeans.empty() ? means : gridMeans);
    // Kept signed here, unlike the offset in QuantizeMqdfBase.
    t.meanOffset = static_cast<std::int16_t>(offset);
    t.meanScale = static_cast<std::int16_t>(scale);
    t.base.byteMeans.reserve(means.size());
    for (auto mean : means) t.base.byteMeans.push_back(QuantizeMean(mean, t.meanOffset, t.meanScale));
    t.indexMap.resize(static_cast<std::size_t>(classCount));
    // The identity map: entry c refers to class c.
    std::iota(t.indexMap.begin(), t.indexMap.end(), 0);
    return t;
}

std::size_t CountOutsideRange(std::span<const std::int16_t> values, std::span<const std::int16_t> grid) {
    // Without a grid the table sets its own range, so nothing can fall outside it.
    if (grid.empty()) return 0;
    const auto [low, high] = Range(grid);
    // The ends count as inside: for a grid from -5 to 5, the values -6, 0 and 5 give 1.
    return static_cast<std::size_t>(
        std::ranges::count_if(values, [&](std::int16_t v) { return v < low || v > high; }));
}

}  // namespace velmora::modelbuilder
