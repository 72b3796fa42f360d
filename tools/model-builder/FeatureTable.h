#pragma once
// Feature vectors of many samples with their classes, one vector after the other.
#include <cstdint>
#include <span>
#include <vector>

namespace velmora::modelbuilder {

struct FeatureTable {
    int dimension = 0;
    std::vector<std::int16_t> values;  // Count() x dimension
    std::vector<int> labels;           // class of every vector

    int Count() const { return static_cast<int>(labels.size()); }
    std::span<const std::int16_t> Row(int i) const {
        return {values.data() + static_cast<std::size_t>(i) * dimension, static_cast<std::size_t>(dimension)};
    }
    void Add(std::span<const std::int16_t> row, int label) {
        values.insert(values.end(), row.begin(), row.end());
        labels.push_back(label);
    }
};

}  // namespace velmora::modelbuilder
