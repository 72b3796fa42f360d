/*
 * Checks the shuffle against the C library's rand, whose sequence it must consume in a fixed way,
 * and the seeding that comes before it. The tests share rand's global state, so each one seeds it
 * again right before the draws it compares. Expected orders are computed, not stored, because
 * rand's sequence differs between C libraries.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace velmora::platform {
namespace {

// The draws the shuffle must make: one rand() % (i + 1) for each position i >= 1, in order.
std::vector<int> DrawsAfterSeed(unsigned seed, int count) {
    // This reseeds the global generator and uses it up, so a caller must seed again before
    // shuffling. A count of 6 gives five draws, with remainders by 2 up to 6.
    std::srand(seed);
    std::vector<int> draws;
    for (int i = 1; i < count; ++i) draws.push_back(std::rand() % (i + 1));
    return draws;
}

TEST(RandomShuffle, SwapsEachPositionWithTheDrawnOne) {
    for (const unsigned seed : {1u, 7u, 12345u, 2026u}) {
        const std::vector<int> draws = DrawsAfterSeed(seed, 6);
        std::vector<char> expected{'a', 'b', 'c', 'd', 'e', 'f'};
        // Position 0 has no draw, hence the offset: draws[0] belongs to position 1 and can be 0 or
        // 1. A draw equal to i leaves the item in place.
        for (int i = 1; i < 6; ++i) std::swap(expected[i], expected[draws[i - 1]]);

        std::srand(seed);
        std::vector<char> items{'a', 'b', 'c', 'd', 'e', 'f'};
        RandomShuffle(items.begin(), items.end());
        EXPECT_EQ(items, expected) << "seed " << seed;
    }
}

TEST(RandomShuffle, WorksOnASubrangeOnly) {
    std::srand(99);
    std::vector<int> items(10);
    std::iota(items.begin(), items.end(), 0);
    RandomShuffle(items.begin() + 3, items.begin() + 7);
    EXPECT_EQ((std::vector<int>(items.begin(), items.begin() + 3)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((std::vector<int>(items.begin() + 7, items.end())), (std::vector<int>{7, 8, 9}));
    // The order inside the range depends on the draws, so the four items are sorted before they
    // are compared.
    std::vector<int> middle(items.begin() + 3, items.begin() + 7);
    std::sort(middle.begin(), middle.end());
    EXPECT_EQ(middle, (std::vector<int>{3, 4, 5, 6}));
}

TEST(RandomShuffle, EmptyAndSingleRangesDrawNothing) {
    std::srand(5);
    // This is the first number after the seed. Getting it again after both shuffles proves that
    // they took nothing from the sequence.
    const int next = std::rand();
    std::srand(5);
    std::vector<int> none;
    RandomShuffle(none.begin(), none.end());
    std::vector<int> one{1};
    RandomShuffle(one.begin(), one.end());
    EXPECT_EQ(one, std::vector<int>{1});
    EXPECT_EQ(std::rand(), next);
}

TEST(RandomShuffle, SameSeedSameOrderAndEveryItemKept) {
    std::vector<int> a(50);
    std::iota(a.begin(), a.end(), 0);
    std::vector<int> b = a;
    std::srand(31);
    RandomShuffle(a.begin(), a.end());
    std::srand(31);
    RandomShuffle(b.begin(), b.end());
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(50);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);
    // This guards against a shuffle that does nothing, which the checks above would let through.
    EXPECT_NE(a, identity);
}

// A seed source set by a test replaces the calendar clock, until it is taken away again.
TEST(SeedRandom, TakesItsSeedFromTheSourceWhenOneIsSet) {
    // The lambda captures nothing, so the counter has to be static for it to be reachable.
    static int asked = 0;
    SetSeedSource([] {
        ++asked;
        return 42u;
    });
    SeedRandom();
    const int seeded = std::rand();
    // The source is removed before the assertions, so that it doesn't stay set for later tests in
    // the same process.
    SetSeedSource(nullptr);
    std::srand(42);
    EXPECT_EQ(seeded, std::rand());
    EXPECT_EQ(asked, 1);
    SeedRandom();
    EXPECT_EQ(asked, 1) << "the calendar clock again";
}

}  // namespace
}  // namespace velmora::platform
