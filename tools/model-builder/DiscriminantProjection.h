#pragma once
// Linear discriminant analysis for the offline models' dimension compression: the rows maximise
// the between-class scatter against the within-class scatter (the generalised symmetric
// eigenproblem, solved through a Cholesky factor and the engine's symmetric eigen-solver), in
// descending order of their discriminant power, so that every prefix of the rows is itself the
// best projection of its length for the coarse stages.
#include <vector>

#include "FeatureTable.h"

namespace velmora::modelbuilder {

struct ProjectionMatrix {
    int rows = 0;
    int columns = 0;
    std::vector<double> values;  // rows x columns, row-major
    const double* Row(int i) const { return values.data() + static_cast<std::size_t>(i) * columns; }
};

struct DiscriminantSettings {
    int rows = 0;
    // Within-class deviation of every projected component, in projected units: large enough that
    // rounding to int16 costs little, small enough that squared distances stay in 32 bits.
    double withinDeviation = 10.0;
    // Largest projected magnitude allowed: the dictionaries hold means in tenths, and the span of
    // all means (up to twice this, times ten) must fit the int16 scale of their quantisation.
    double largestValue = 1600.0;
    // Ridge added to the within-class scatter, as a share of its mean diagonal: keeps directions
    // in which no sample varies from dominating.
    double ridge = 1e-2;
    int threads = 1;
};

// classCount classes numbered 0..classCount-1; every class needs at least one sample. Each row
// is scaled to the within-class deviation (reduced for all rows when a projected value of the
// table would exceed largestValue) and centred: it projects the table's mean to 0, which keeps
// the projected class means of all components in one range about 0 for the one byte offset and
// scale of the dictionaries. Raises std::invalid_argument for inconsistent input.
ProjectionMatrix TrainDiscriminantProjection(const FeatureTable& table, int classCount,
                                             const DiscriminantSettings& settings);

// Scatter matrices (dimension x dimension, row-major, divided by the sample count) of a table:
// exposed for tests.
struct ScatterMatrices {
    std::vector<double> within;
    std::vector<double> between;
    std::vector<double> mean;
};
ScatterMatrices ComputeScatter(const FeatureTable& table, int classCount, int threads);

}  // namespace velmora::modelbuilder
