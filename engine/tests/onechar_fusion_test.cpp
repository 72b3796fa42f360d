// Merging the offline and online candidate lists and ranking them by the combined score.
#include <gtest/gtest.h>

#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/CandidateFusion.h"

namespace velmora {
namespace {

TEST(CombineScores, WeighsBothDistancesNegatively) {
    // The score is linear in both distances: the next two lines give weights of -0.756668 and
    // -0.374452 per unit, and 3000 times their sum is -3393.36.
    EXPECT_NEAR(CombineScores(3000, 3000), -3393.36, 1e-9);
    EXPECT_NEAR(CombineScores(100, 0), -75.6668, 1e-9);
    EXPECT_NEAR(CombineScores(0, 100), -37.4452, 1e-9);
    EXPECT_GT(CombineScores(10, 10), CombineScores(11, 10)) << "a smaller distance combines to a larger score";
}

// Online class 7 is found at position 1 and puts its 40 there, class 5 puts 60 at position 0, and
// 11 and 13 go to the end in online order. Class 9 has no online partner and gets kUnknownScore.
TEST(MergeCandidateLists, OnlineScoresJoinTheirOfflineClassAndTheRestIsAppended) {
    const std::vector<int> offlineClasses{5, 7, 9};
    const std::vector<int> offlineScores{100, 200, 300};
    const std::vector<int> onlineClasses{7, 11, 5, 13};
    const std::vector<int> onlineScores{40, 50, 60, 70};
    const MergedCandidates merged = MergeCandidateLists(offlineClasses, offlineScores, onlineClasses, onlineScores);
    // Marks the boundary: entries from this position on came from the online list alone.
    EXPECT_EQ(merged.offlineCount, 3);
    EXPECT_EQ(merged.classes, (std::vector<int>{5, 7, 9, 11, 13}));
    EXPECT_EQ(merged.onlineScores, (std::vector<int>{60, 40, kUnknownScore, 50, 70}));
    EXPECT_EQ(merged.offlineScores, (std::vector<int>{100, 200, 300, kUnknownScore, kUnknownScore}));
}

TEST(MergeCandidateLists, EitherListMayBeEmpty) {
    const std::vector<int> classes{3, 4};
    const std::vector<int> scores{8, 9};
    const MergedCandidates onlyOffline = MergeCandidateLists(classes, scores, {}, {});
    EXPECT_EQ(onlyOffline.classes, classes);
    EXPECT_EQ(onlyOffline.onlineScores, (std::vector<int>{kUnknownScore, kUnknownScore}));
    const MergedCandidates onlyOnline = MergeCandidateLists({}, {}, classes, scores);
    EXPECT_EQ(onlyOnline.offlineCount, 0);
    EXPECT_EQ(onlyOnline.onlineScores, scores);
    EXPECT_EQ(onlyOnline.offlineScores, (std::vector<int>{kUnknownScore, kUnknownScore}));
    EXPECT_EQ(MergeCandidateLists({}, {}, {}, {}).Size(), 0);
}

// Both score lists must have the same length. Classes start at 100 so that they cannot be mistaken
// for the positions that the ranking returns.
MergedCandidates WithScores(const std::vector<int>& online, const std::vector<int>& offline) {
    MergedCandidates merged;
    for (std::size_t i = 0; i < online.size(); ++i) merged.classes.push_back(static_cast<int>(100 + i));
    merged.onlineScores = online;
    merged.offlineScores = offline;
    merged.offlineCount = static_cast<int>(online.size());
    return merged;
}

// The result holds positions in the merged lists, best first, and no more than the capacity.
TEST(RankByCombinedScore, KeepsTheBestWithStableTiesAndNoDisplacementByAnEqualScore) {
    struct Case {
        const char* what;
        std::vector<int> online, offline;
        int capacity;
        std::vector<int> ranked;
    };
    // Smaller distances rank higher, so online 30, 10, 20 with equal offline scores gives
    // positions 1, 2, 0. With capacity 2, the falling distances 50 to 10 leave positions 4 and 3,
    // which means late entries must still push out earlier ones.
    const Case cases[] = {
        {"best first", {30, 10, 20}, {0, 0, 0}, 10, {1, 2, 0}},
        {"ties keep the merged order", {10, 20, 10, 10}, {5, 5, 5, 5}, 10, {0, 2, 3, 1}},
        {"only the best N", {50, 40, 30, 20, 10}, {0, 0, 0, 0, 0}, 2, {4, 3}},
        // Entry 2 equals the worst kept entry 1 and does not replace it.
        {"equal to the N-th", {10, 20, 20, 30}, {0, 0, 0, 0}, 2, {0, 1}},
        // Two entries with the same scores: the first one is kept.
        {"equal combined", {0, 0}, {0, 0}, 1, {0}},
        {"no capacity", {10, 20}, {0, 0}, 0, {}},
        {"nothing merged", {}, {}, 25, {}},
    };
    // One tree serves all cases, whose sizes and capacities differ, so a ranking must not depend
    // on what an earlier call left in it.
    CandidateTree tree;
    for (const Case& c : cases)
        EXPECT_EQ(RankByCombinedScore(WithScores(c.online, c.offline), c.capacity, tree), c.ranked) << c.what;
}

}  // namespace
}  // namespace velmora
