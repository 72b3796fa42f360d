#pragma once
// Deterministic k-means of small vectors (positions, steps, transition rows) for the online
// model's shared parameter tables: k-means++ seeding from a seeded Mersenne Twister (its output
// is fixed bit for bit; no std distribution is used), then Lloyd iterations. Ties go to the
// lower centre, so the same points and seed always give the same tables.
#include <cstdint>
#include <span>
#include <vector>

namespace velmora::onlinetraining {

struct Clustering {
    int dimension = 0;
    std::vector<double> centres;  // centre count x dimension
    std::vector<int> assignment;  // per point, its centre

    int CentreCount() const { return dimension > 0 ? static_cast<int>(centres.size()) / dimension : 0; }
    std::span<const double> Centre(int c) const {
        return {centres.data() + static_cast<std::size_t>(c) * dimension, static_cast<std::size_t>(dimension)};
    }
};

// points holds count x dimension values. At most k centres; fewer when there are fewer distinct
// points. No points give no centres. The distances are computed on `threads` threads; the result
// does not depend on their number.
Clustering ClusterPoints(std::span<const double> points, int dimension, int k, std::uint64_t seed,
                         int maxIterations = 25, int threads = 1);

// The nearest centre of a point (the lower one on a tie).
int NearestCentre(const Clustering& clustering, std::span<const double> point);

}  // namespace velmora::onlinetraining
