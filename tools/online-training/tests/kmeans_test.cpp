/*
 * Checks ClusterPoints on point sets whose right grouping is known beforehand, and NearestCentre
 * against the assignment a converged run returns. Points travel as one flat vector of doubles, the
 * values of a point side by side, with the dimension passed separately. The Clustering that comes
 * back names a centre for each point in input order. The tests expect no fixed numbering of the
 * centres, so they reach a centre through the assignment of a point known to belong to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "KMeans.h"

namespace velmora::onlinetraining {
namespace {

// Points in tight groups around the given centres (a fixed pattern of small offsets).
std::vector<double> GroupsAround(const std::vector<std::pair<double, double>>& centres, int perGroup) {
    // Each round adds one point per centre, so point i belongs to group i % centres.size(); the
    // tests rely on this interleaving. Over six rounds the x offsets -0.5, 0, 0.5 and the y
    // offsets -0.4, 0.4 meet in each combination once, so the mean of a group is its centre.
    std::vector<double> points;
    for (int i = 0; i < perGroup; ++i) {
        for (const auto& [x, y] : centres) {
            points.push_back(x + (i % 3 - 1) * 0.5);
            points.push_back(y + (i % 2 ? 0.4 : -0.4));
        }
    }
    return points;
}

TEST(KMeans, FindsWellSeparatedGroupsWhateverTheSeed) {
    const std::vector<std::pair<double, double>> centres = {{0, 0}, {100, 0}, {0, 100}, {100, 100}, {50, 50}};
    const auto points = GroupsAround(centres, 6);
    for (std::uint64_t seed : {1u, 2u, 77u}) {
        const Clustering result = ClusterPoints(points, 2, 5, seed);
        ASSERT_EQ(result.CentreCount(), 5) << "seed " << seed;
        // Every true centre has one found centre next to it, and points of a group share it.
        for (std::size_t g = 0; g < centres.size(); ++g) {
            const int found = result.assignment[g];
            EXPECT_NEAR(result.Centre(found)[0], centres[g].first, 1.0) << "seed " << seed;
            EXPECT_NEAR(result.Centre(found)[1], centres[g].second, 1.0) << "seed " << seed;
            for (std::size_t i = g; i < result.assignment.size(); i += centres.size())
                EXPECT_EQ(result.assignment[i], found) << "seed " << seed;
        }
    }
}

TEST(KMeans, NoMoreCentresThanDistinctPoints) {
    struct Case {
        std::vector<double> points;
        int k;
        int centres;
    };
    const Case cases[] = {
        {{}, 4, 0},
        {{3, 4}, 4, 1},
        {{3, 4, 3, 4, 3, 4}, 2, 1},
        {{0, 0, 10, 0, 0, 0, 10, 0}, 5, 2},
        {{0, 0, 10, 0, 20, 0}, 3, 3},
        {{0, 0, 10, 0, 20, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        const Clustering result = ClusterPoints(c.points, 2, c.k, 1);
        EXPECT_EQ(result.CentreCount(), c.centres) << c.points.size() / 2 << " points, k " << c.k;
        for (std::size_t i = 0; i < result.assignment.size(); ++i) {
            // With k no smaller than the number of distinct points, a centre has to lie on its
            // points: (0,0), (10,0), (0,0), (10,0) with k 5 gives two centres, one on each place.
            const auto centre = result.Centre(result.assignment[i]);
            EXPECT_NEAR(centre[0], c.points[2 * i], 1e-9);
            EXPECT_NEAR(centre[1], c.points[2 * i + 1], 1e-9);
        }
    }
}

TEST(KMeans, SameSeedSameCentresWhateverTheThreadsAndEveryPointGoesToItsNearestCentre) {
    // Enough points that four threads each get a share.
    std::vector<double> points;
    for (int i = 0; i < 20000; ++i) {
        // The moduli 101, 97 and 13 share no factor, so a triple comes back only after 101 * 97 *
        // 13 = 127361 points and all 20000 are distinct.
        points.push_back(std::fmod(i * 37.0, 101.0));
        points.push_back(std::fmod(i * 53.0, 97.0));
        points.push_back(std::fmod(i * 11.0, 13.0));
    }
    const Clustering a = ClusterPoints(points, 3, 17, 9, 10);
    const Clustering b = ClusterPoints(points, 3, 17, 9, 10, 4);
    EXPECT_EQ(a.centres, b.centres);
    EXPECT_EQ(a.assignment, b.assignment);
    ASSERT_EQ(a.CentreCount(), 17);
    // After the last update the centres moved, so compare with a clustering that converged.
    const Clustering converged = ClusterPoints(points, 3, 17, 9, 200);
    for (std::size_t i = 0; i < converged.assignment.size(); ++i)
        ASSERT_EQ(NearestCentre(converged, {points.data() + 3 * i, 3}), converged.assignment[i]) << "point " << i;
}

TEST(KMeans, RefusesValuesThatDoNotSplitIntoVectors) {
    const std::vector<double> points = {1, 2, 3};
    // Three values taken in pairs leave one over; a dimension of 0 gives no vector length at all.
    EXPECT_THROW(ClusterPoints(points, 2, 1, 1), std::invalid_argument);
    EXPECT_THROW(ClusterPoints(points, 0, 1, 1), std::invalid_argument);
}

}  // namespace
}  // namespace velmora::onlinetraining
