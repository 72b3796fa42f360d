/*
 * Groups points, stored end to end in one flat array, into at most k clusters. Seeding picks the
 * starting centres from the points themselves; then assignment and averaging alternate until no
 * point changes its cluster or the iteration limit is reached. Threads fill only the slots of
 * their own points, while random draws and sums run on the calling thread in index order, so the
 * thread count does not affect the result.
 */
#include "KMeans.h"

#include <algorithm>
#include <limits>
#include <random>
#include <stdexcept>

#include "ParallelFor.h"

namespace velmora::onlinetraining {
namespace {

// Points per thread at the least: a distance is a few operations.
constexpr std::size_t kGrain = 4096;

// The root is left out: it would not change which centre is nearest, and the seeding needs the
// square anyway.
double SquaredDistance(const double* a, const double* b, int dimension) {
    double sum = 0;
    for (int d = 0; d < dimension; ++d) {
        const double difference = a[d] - b[d];
        sum += difference * difference;
    }
    return sum;
}

// Uniform in [0, 1) from the generator's raw 64-bit output.
double Uniform(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * 0x1p-53; }

struct Nearest {
    int centre = 0;
    double distance = 0;
};

Nearest FindNearest(const std::vector<double>& centres, int centreCount, const double* point, int dimension) {
    Nearest best{0, std::numeric_limits<double>::infinity()};
    for (int c = 0; c < centreCount; ++c) {
        const double distance =
            SquaredDistance(point, centres.data() + static_cast<std::size_t>(c) * dimension, dimension);
        // The strict comparison gives a tie to the lower index, which keeps assignments
        // repeatable.
        if (distance < best.distance) best = {c, distance};
    }
    return best;
}

// k-means++: each further centre is drawn with probability proportional to the squared distance
// from the nearest centre so far; stops early when every point sits on a centre.
std::vector<double> SeedCentres(std::span<const double> points, int dimension, int k, std::uint64_t seed, int threads) {
    const std::size_t count = points.size() / static_cast<std::size_t>(dimension);
    std::mt19937_64 random(seed);
    std::vector<double> centres;
    // Needs at least one point, since the remainder by a zero count is undefined; `ClusterPoints`
    // returns before this for empty input.
    const std::size_t first = static_cast<std::size_t>(random() % count);
    centres.insert(centres.end(), points.begin() + static_cast<std::ptrdiff_t>(first * dimension),
                   points.begin() + static_cast<std::ptrdiff_t>((first + 1) * dimension));
    // Holds each point's squared distance from the nearest centre chosen so far.
    std::vector<double> distance(count);
    for (std::size_t i = 0; i < count; ++i)
        distance[i] = SquaredDistance(points.data() + i * dimension, centres.data(), dimension);
    while (static_cast<int>(centres.size()) < k * dimension) {
        double total = 0;
        for (double d : distance) total += d;
        // With 5 points on 2 distinct places and k = 4, this ends the seeding at 2 centres.
        if (total <= 0) break;
        // With distances 0, 1 and 3 the total is 4; a draw of 0.5 gives the target 2, the running
        // sums are 0, 1 and 4, and the third point is taken. Its chance is 3 in 4.
        const double target = Uniform(random) * total;
        double running = 0;
        // Stands if no running sum passes the target. The walk back below must end, because a
        // positive total means some point has a positive distance.
        std::size_t chosen = count - 1;
        for (std::size_t i = 0; i < count; ++i) {
            running += distance[i];
            if (running > target && distance[i] > 0) {
                chosen = i;
                break;
            }
        }
        // Rounding may leave the running sum just below the target: take the last point off a centre.
        while (distance[chosen] <= 0) --chosen;
        const double* point = points.data() + chosen * dimension;
        centres.insert(centres.end(), point, point + dimension);
        // Taken after the insert, which may move the array; the centres then stay unchanged while
        // the threads read through this pointer.
        const double* centre = centres.data() + centres.size() - static_cast<std::size_t>(dimension);
        tools::ParallelForRanges(count, threads, kGrain, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                distance[i] = std::min(distance[i], SquaredDistance(points.data() + i * dimension, centre, dimension));
        });
    }
    return centres;
}

}  // namespace

Clustering ClusterPoints(std::span<const double> points, int dimension, int k, std::uint64_t seed, int maxIterations,
                         int threads) {
    if (dimension <= 0 || points.size() % static_cast<std::size_t>(dimension) != 0)
        throw std::invalid_argument("points do not split into vectors of the dimension");
    Clustering result;
    result.dimension = dimension;
    const std::size_t count = points.size() / static_cast<std::size_t>(dimension);
    // Without points or clusters the result has its dimension set but no centres and no
    // assignment.
    if (count == 0 || k <= 0) return result;

    result.centres = SeedCentres(points, dimension, k, seed, threads);
    // May be less than k, so everything below is sized by the centres found.
    const int centreCount = result.CentreCount();
    // No centre has the index -1, so the first pass always differs from the previous assignment
    // and the centres are averaged at least once if an iteration is allowed.
    result.assignment.assign(count, -1);
    std::vector<double> sums(result.centres.size());
    std::vector<std::size_t> members(static_cast<std::size_t>(centreCount));
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
        std::vector<int> previous = result.assignment;
        tools::ParallelForRanges(count, threads, kGrain, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                result.assignment[i] =
                    FindNearest(result.centres, centreCount, points.data() + i * dimension, dimension).centre;
        });
        // Stopping here leaves every centre as it was when the points were assigned. If the limit
        // ends the loop instead, the centres have moved once more since the last assignment.
        if (previous == result.assignment) break;
        std::fill(sums.begin(), sums.end(), 0.0);
        std::fill(members.begin(), members.end(), 0);
        // Kept serial because floating-point sums depend on the order of addition.
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t c = static_cast<std::size_t>(result.assignment[i]);
            ++members[c];
            for (int d = 0; d < dimension; ++d) sums[c * dimension + d] += points[i * dimension + d];
        }
        // A centre that lost all its points keeps its place.
        for (std::size_t c = 0; c < members.size(); ++c) {
            // Averaging no members would divide zero by zero, and a NaN centre could never win a
            // point again.
            if (members[c] == 0) continue;
            for (int d = 0; d < dimension; ++d)
                result.centres[c * dimension + d] = sums[c * dimension + d] / static_cast<double>(members[c]);
        }
    }
    return result;
}

// Expects `point` to hold `dimension` values; ties go to the lower index, as during clustering.
int NearestCentre(const Clustering& clustering, std::span<const double> point) {
    return FindNearest(clustering.centres, clustering.CentreCount(), point.data(), clustering.dimension).centre;
}

}  // namespace velmora::onlinetraining
