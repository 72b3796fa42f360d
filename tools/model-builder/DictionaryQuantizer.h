#pragma once
// Quantisation of trained prototypes into the forms the dictionary images hold: byte means with
// one offset and scale over all components, and eigenvector components through a scalar codebook
// of 256 levels placed by Lloyd's algorithm on their distribution (most components are small, so
// evenly spaced levels would waste most of the codebook on rare large ones).
#include <cstdint>
#include <span>
#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/MQDFTables.h"

namespace velmora::modelbuilder {

// 256 int16 levels (ascending) for the values, from their histogram.
std::vector<std::int16_t> ScalarCodebook(std::span<const std::int16_t> values);
// The level nearest to value (the lower one on a tie).
std::uint8_t NearestLevel(std::span<const std::int16_t> codebook, std::int16_t value);

// What the shared grids are built from, when not from the values quantised: the byte means'
// offset and scale span the range of `means`, the codebook follows the distribution of
// `eigenvectors` (either left empty: the values themselves). A value beyond its grid takes the
// nearest end.
struct QuantizationGrid {
    std::span<const std::int16_t> means;
    std::span<const std::int16_t> eigenvectors;
};

// The quantised base of an MQDF-layout dictionary from full-precision means (C x D) and
// eigenvectors (C x k x D): m = 1 and L = D, so every component has its own codebook index and
// the residual components are unused (0). Each mean byte is the one whose dequantised value is
// nearest to the mean.
MqdfQuantizedBase QuantizeMqdfBase(std::span<const std::int16_t> means, std::span<const std::int16_t> eigenvectors,
                                   int classCount, int dimension, int eigenvectorCount, QuantizationGrid grid = {});

// Mean-layout tables from full-precision class means (C x D): offset and scale span the range of
// all means (or of gridMeans when given); bytes as the engine quantises a new class.
MqdfTables MakeMeanLayoutTables(std::span<const std::int16_t> means, int classCount, int dimension,
                                std::span<const std::int16_t> gridMeans = {});

// How many of the values lie outside the range of the grid's values (none when grid is empty).
std::size_t CountOutsideRange(std::span<const std::int16_t> values, std::span<const std::int16_t> grid);

}  // namespace velmora::modelbuilder
