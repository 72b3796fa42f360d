/*
 * Covers three small building blocks of character matching: the mapping between Shift-JIS codes
 * and class indexes, a bounded collection of the smallest keys, and a ranking by coarse score
 * buckets. The mapping is checked on range borders and then over its whole domain. Both selectors
 * put lower values first and must keep input order among equals, so the tests use positions as ids
 * to make the order of ties visible.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LatticeManager/VelmoraCharacterRecognizer/BucketTopN.h"
#include "LatticeManager/VelmoraCharacterRecognizer/CandidateTree.h"
#include "LatticeManager/VelmoraCharacterRecognizer/SjisClassIndex.h"

namespace velmora {
namespace {

TEST(SjisToClassIndex, MapsTheThreeRangesAndRejectsTheRest) {
    struct Case {
        std::uint16_t code;
        int index;
    };
    // A lead byte spans 189 indexes, for trail bytes 0x40 to 0xFC with 0x7F counted. So 0x82A0 is
    // 300 + 189 + 96 = 585. The range from 0xF040 starts at 8978, so its first 16 codes share
    // indexes with 0xEEED to 0xEEFC. A rejected code gives 20000.
    const Case cases[] = {
        {0x8140, 300},   {0x9FFC, 6158},  {0xE040, 6159},  {0xEEED, 8978},       {0xEEFC, 8993},
        {0xF040, 8978},  {0xF04F, 8993},  {0xF050, 8994},  {0xF9FC, 10867},      {0x817F, 363},
        {0x82A0, 585},   {0xA0A0, 20000}, {0x8130, 20000}, {0x81FD, 20000},      {0xEF40, 20000},
        {0x8040, 20000}, {0xFA40, 20000}, {0x0041, 20000}, {0xE0FC, 6159 + 188},
    };
    for (const Case& c : cases) EXPECT_EQ(SjisToClassIndex(c.code), c.index) << std::hex << c.code;
}

TEST(ClassIndexToSjis, InvertsTheRangesAndGivesSharedIndexesToTheUserArea) {
    struct Case {
        int index;
        std::uint16_t code;
    };
    const Case cases[] = {
        {300, 0x8140},  {363, 0x817F},  {585, 0x82A0},  {6158, 0x9FFC}, {6159, 0xE040},
        {8977, 0xEEEC}, {8978, 0xF040}, {8993, 0xF04F}, {8994, 0xF050}, {10867, 0xF9FC},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassIndexToSjis(c.index), c.code) << c.index;
    // The round trip holds only when it starts from an index. Started from code 0xEEED it would go
    // to 8978 and come back as 0xF040.
    for (int index = 300; index < kClassIndexCount; ++index)
        ASSERT_EQ(SjisToClassIndex(ClassIndexToSjis(index)), index) << index;
}

TEST(SjisToClassIndex, EveryIndexStaysInsideTheTable) {
    // The counter is wider than 16 bits on purpose: a 16-bit one would wrap after 0xFFFF and the
    // loop would not end.
    for (int code = 0; code <= 0xFFFF; ++code) {
        const int index = SjisToClassIndex(static_cast<std::uint16_t>(code));
        if (index == kNoClassIndex) continue;
        ASSERT_GE(index, 300) << code;
        ASSERT_LT(index, kClassIndexCount) << code;
    }
}

// Each key's position serves as its id, so the returned ids show both which keys were kept and how
// ties were ordered.
std::vector<CandidateTree::Entry> OfferAll(int capacity, const std::vector<double>& keys) {
    CandidateTree tree(capacity);
    for (std::size_t i = 0; i < keys.size(); ++i) tree.Offer(keys[i], static_cast<std::int32_t>(i));
    return tree.InOrder();
}

std::vector<std::int32_t> Ids(const std::vector<CandidateTree::Entry>& entries) {
    std::vector<std::int32_t> ids;
    for (const auto& e : entries) ids.push_back(e.id);
    return ids;
}

TEST(CandidateTree, KeepsTheSmallestKeysWithStableTies) {
    struct Case {
        int capacity;
        std::vector<double> keys;
        std::vector<std::int32_t> ids;
    };
    // In {3, 1, 1, 0} with capacity 2, the second 1 pushes out the 3. The 0 then pushes out that
    // later 1, not the earlier one, which leaves ids 3 and 1.
    const Case cases[] = {
        {3, {5, 1, 4, 2, 3}, {1, 3, 4}},
        {3, {2, 2, 2, 2}, {0, 1, 2}},  // equal to the worst kept one: not taken
        {2, {3, 1, 1, 0}, {3, 1}},     // equal keys keep their offer order
        {4, {1, 2}, {0, 1}},           // fewer pairs than the capacity
        {1, {7, 9, 3, 3, 8}, {2}},
        {5, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {9, 8, 7, 6, 5}},  // a degenerate (left-leaning) tree
        {5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4}},
        {4, {5, 3, 8, 1, 4, 7, 9, 2, 6, 0}, {9, 3, 7, 1}},
        {0, {1, 2, 3}, {}},  // a tree without capacity takes nothing
    };
    for (const Case& c : cases) EXPECT_EQ(Ids(OfferAll(c.capacity, c.keys)), c.ids) << c.capacity;
}

TEST(CandidateTree, MatchesAStableSortOnShuffledInput) {
    // Keys with many ties, against a stable sort of the same pairs.
    std::vector<double> keys;
    // A fixed start value makes every run see the same keys. They lie between 0 and 36, so 400 of
    // them must repeat often.
    unsigned state = 12345;
    for (int i = 0; i < 400; ++i) {
        state = state * 1103515245u + 12345u;
        keys.push_back(static_cast<double>((state >> 16) % 37));
    }
    // The capacities lie below, at and above the number of keys; with 500 the tree never fills and
    // returns all 400.
    for (int capacity : {1, 7, 35, 70, 400, 500}) {
        std::vector<std::int32_t> expected(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) expected[i] = static_cast<std::int32_t>(i);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return keys[a] < keys[b]; });
        expected.resize(std::min<std::size_t>(capacity, keys.size()));
        const auto entries = OfferAll(capacity, keys);
        EXPECT_EQ(Ids(entries), expected) << capacity;
        for (const auto& e : entries) EXPECT_EQ(e.key, keys[e.id]);
    }
}

TEST(CandidateTree, ResetEmptiesAndReportsTheLargestKey) {
    CandidateTree tree(2);
    EXPECT_TRUE(tree.Offer(4, 0));
    EXPECT_TRUE(tree.Offer(2, 1));
    EXPECT_TRUE(tree.Full());
    EXPECT_EQ(tree.LargestKey(), 4);
    // A key equal to the largest kept one is refused once the tree is full. The smaller 3 replaces
    // the 4, and the largest key drops to 3.
    EXPECT_FALSE(tree.Offer(4, 2));
    EXPECT_TRUE(tree.Offer(3, 3));
    EXPECT_EQ(tree.LargestKey(), 3);
    // Reset takes the new capacity and discards the kept entries.
    tree.Reset(3);
    EXPECT_EQ(tree.Size(), 0);
    EXPECT_TRUE(tree.InOrder().empty());
}

TEST(BucketTopN, RanksByRoundedBucketsInInputOrder) {
    struct Case {
        std::vector<std::int32_t> scores;
        int n;
        std::vector<std::int32_t> ids;
    };
    // A score goes to bucket (score + 5000) / 10000, so 5000 and 14999 share bucket 1 and 15000
    // opens bucket 2. Within a bucket the scores are not compared: 14999 stays ahead of 5000
    // because it came first.
    const Case cases[] = {
        {{30000, 10000, 20000}, 3, {1, 2, 0}},
        {{14999, 5000}, 2, {0, 1}},                        // both round to bucket 1: input order
        {{15000, 14999}, 2, {1, 0}},                       // 15000 rounds up to bucket 2
        {{-50000, 100, 4999}, 3, {0, 1, 2}},               // negative scores clamp to bucket 0
        {{2147483647, 21980000, 30000000}, 3, {0, 1, 2}},  // beyond the last bucket: clamped
        {{50000, 40000, 30000, 20000}, 2, {3, 2}},
        {{1, 2, 3}, 0, {}},
        {{}, 5, {}},
    };
    for (const Case& c : cases) {
        // The output has two slots more than there are scores, so its size does not tell how many
        // ids were written; only the return value does. It is the smaller of n and the number of
        // scores.
        std::vector<std::int32_t> ids(c.scores.size() + 2, -7);
        const int written = BucketTopN(ids, c.scores, c.n);
        ASSERT_EQ(written, static_cast<int>(c.ids.size()));
        ids.resize(static_cast<std::size_t>(written));
        EXPECT_EQ(ids, c.ids);
    }
}

}  // namespace
}  // namespace velmora
