#include <gtest/gtest.h>

#include "OnlineScaleSweep.h"

namespace velmora::report {
namespace {

TEST(OnlineScaleSweep, TheFactorShiftsTheBalanceBetweenTheClassifiers) {
    // A is nearer online by 10, B nearer offline by 30; with weights -1 and -0.5 the balance tips
    // at a factor of 1.5.
    const std::vector<ScoredCandidate> candidates = {{1, 50, 130}, {2, 60, 100}};
    struct Case {
        double factor;
        int best;
    };
    const Case cases[] = {{0.5, 1}, {1.0, 1}, {1.4, 1}, {1.6, 0}, {3.0, 0}};
    for (const Case& c : cases) EXPECT_EQ(BestCandidate(candidates, -1.0, -0.5, c.factor), c.best) << c.factor;
}

TEST(OnlineScaleSweep, StructureScoresCountAndTheFirstOfEqualsWins) {
    std::vector<ScoredCandidate> candidates = {{1, 10, 10, 0.0}, {2, 10, 10, 0.0}, {3, 10, 10, 2.0}};
    EXPECT_EQ(BestCandidate(candidates, -1.0, -1.0, 1.0), 2);
    candidates[2].structure = 0.0;
    EXPECT_EQ(BestCandidate(candidates, -1.0, -1.0, 1.0), 0);
    EXPECT_EQ(BestCandidate({}, -1.0, -1.0, 1.0), -1);
}

TEST(OnlineScaleSweep, TheStructureFactorWeighsTheStructureScores) {
    // B is nearer offline by 4 (2 points at weight -0.5), A has a structure score 3 higher: A wins
    // at full structure weight, B once the structure counts less than 2/3 of it.
    const std::vector<ScoredCandidate> candidates = {{1, 20, 14, 3.0}, {2, 20, 10, 0.0}};
    struct Case {
        double structureFactor;
        int best;
    };
    const Case cases[] = {{1.0, 0}, {0.7, 0}, {0.6, 1}, {0.25, 1}, {0.0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(BestCandidate(candidates, -1.0, -0.5, 1.0, c.structureFactor), c.best) << c.structureFactor;
}

}  // namespace
}  // namespace velmora::report
