/*
 * Checks how raw strokes become the records that the matcher reads: the strokes are scaled into a
 * common frame centred on 150, then each feature point becomes a record with its position and the
 * step to the next one. A pattern that cannot be prepared must end up with no records.
 */
#include <gtest/gtest.h>

#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/OnlinePatternPreparation.h"
#include "online_test_model.h"

namespace velmora {
namespace {

using namespace testing_online;

TEST(OnlinePatternPreparation, ScalesTheLongerSideTo250UnitsAroundTheCentre) {
    struct Case {
        const char* name;
        std::vector<Stroke> strokes;
        std::vector<PatternPoint> expected;  // the first stroke's points after scaling
    };
    // Sizes count both end points, so 0 to 99 is 100 wide, and half a size is rounded down: 61
    // gives 30 and 1 gives 0. Results are cut, not rounded: 99 * 2.5 + 25 = 272.5 becomes 272.
    const Case cases[] = {
        // 100 x 100: scale 2.5, offsets trunc(150 - 50 * 2.5) = 25.
        {"square", {{{0, 0}, {99, 99}, {40, 10}}}, {{25, 25}, {272, 272}, {125, 50}}},
        // 200 x 50: scale 1.25, x offset 150 - 100 * 1.25 = 25, y offset trunc(150 - 1.25 * 25) = 118.
        {"wide, shifted", {{{-100, 1000}, {99, 1049}}}, {{25, 118}, {273, 179}}},
        // 30 x 61: scale 250 / 61, x offset trunc(150 - 15 * 4.098) = 88, y offset trunc(150 - 4.098 * 30) = 27.
        {"tall", {{{10, 0}, {39, 60}}}, {{88, 27}, {206, 272}}},
        // One point: 1 x 1, scale 250, both offsets 150.
        {"dot", {{{-7, 3}}}, {{150, 150}, {150, 150}}},
    };
    for (const Case& c : cases) {
        CharacterPattern pattern = PatternOf(c.strokes);
        ScaleIntoOnlineFrame(pattern);
        EXPECT_EQ(pattern.strokes[0].points, c.expected) << c.name;
    }
}

TEST(OnlinePatternPreparation, RecordsFollowTheFeaturePointsWithTheStepToTheNext) {
    CharacterPattern pattern = PatternOf({{{0, 0}, {100, 0}}, {{50, 100}}});
    ASSERT_TRUE(PrepareOnlinePattern(pattern));
    // Box 101 x 101: scale 250 / 101, offsets trunc(150 - 50 * 2.475) = 26.
    const std::vector<std::pair<int, int>> expected = {{26, 26}, {273, 26}, {149, 273}, {149, 273}};
    // The dot gives two equal records with a step of (0, 0) between them. Strokes are joined as
    // well: the step from the end of the line to the dot is (149 - 273, 273 - 26) = (-124, 247).
    const auto& records = pattern.featureSequence;
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].x, expected[i].first) << i;
        EXPECT_EQ(records[i].y, expected[i].second) << i;
        if (i + 1 < records.size()) {
            EXPECT_EQ(records[i].dx, expected[i + 1].first - expected[i].first) << i;
            EXPECT_EQ(records[i].dy, expected[i + 1].second - expected[i].second) << i;
        }
    }
    EXPECT_TRUE(pattern.hasFeaturePoints);
}

TEST(OnlinePatternPreparation, FailsWithoutStrokesOrWithAStrokeWithoutPoints) {
    CharacterPattern none;
    EXPECT_FALSE(PrepareOnlinePattern(none));

    CharacterPattern withEmptyStroke = PatternOf({{{0, 0}, {10, 10}}});
    withEmptyStroke.strokes.push_back({});
    // Old records have to be cleared on failure, because a sequence that is not empty counts as
    // prepared and would be matched in place of the new strokes.
    withEmptyStroke.featureSequence.resize(3);  // left over from an earlier preparation
    EXPECT_FALSE(PrepareOnlinePattern(withEmptyStroke));
    EXPECT_TRUE(withEmptyStroke.featureSequence.empty());
}

}  // namespace
}  // namespace velmora
