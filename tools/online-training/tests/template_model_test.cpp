/*
 * Follows a template model through its life: built from a list of positions, fed with aligned
 * records, re-estimated, and cleared again. Point 0 is the start and point p + 1 sits on position
 * p, so a state number in an alignment is one less than its point number. Each point has three
 * steps, indexed 0 for staying, 1 for the next point and 2 for skipping one. AddAlignment gathers
 * observations in the points, and positions, steps and probabilities move when Reestimate is
 * called.
 */
#include <gtest/gtest.h>

#include "TemplateModel.h"

namespace velmora::onlinetraining {
namespace {

// x and y are the place of a record and dx and dy its step onwards; the last record of a sequence
// leaves the step at zero.
FeatureRecord Record(int x, int y, int dx = 0, int dy = 0) {
    FeatureRecord r;
    r.x = static_cast<std::int16_t>(x);
    r.y = static_cast<std::int16_t>(y);
    r.dx = static_cast<std::int16_t>(dx);
    r.dy = static_cast<std::int16_t>(dy);
    return r;
}

TEST(TemplateModel, PointsSitOnTheRecordsAfterTheStartAndStepsLeadToTheFollowingPoints) {
    const std::vector<Vec2> positions = {{0, 0}, {100, 0}, {100, 60}, {40, 60}};
    const TemplateModel model = TemplateFromPositions(positions);
    ASSERT_EQ(model.points.size(), 5u);
    struct Expected {
        int point;
        Vec2 stay, next, skip;
        std::array<bool, 3> scored;
    };
    // From point 1 at (0,0) the next step reaches (100,0), the skip reaches (100,60), and staying
    // expects half the next step, (50,0). Point 3 has nothing two places on, so its skip is not
    // scored, and the last point scores staying alone, with a zero step.
    const Expected cases[] = {
        {1, {50, 0}, {100, 0}, {100, 60}, {true, true, true}},
        {2, {0, 30}, {0, 60}, {-60, 60}, {true, true, true}},
        {3, {-30, 0}, {-60, 0}, {0, 0}, {true, true, false}},
        {4, {0, 0}, {0, 0}, {0, 0}, {true, false, false}},
    };
    for (const Expected& e : cases) {
        const auto& point = model.points[e.point];
        EXPECT_DOUBLE_EQ(point.position.x, positions[e.point - 1].x) << "point " << e.point;
        EXPECT_DOUBLE_EQ(point.position.y, positions[e.point - 1].y) << "point " << e.point;
        const Vec2 steps[] = {e.stay, e.next, e.skip};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(point.stepScored[k], e.scored[k]) << "point " << e.point << " step " << k;
            // The vector of an unscored step is left out of the comparison.
            if (!e.scored[k]) continue;
            EXPECT_DOUBLE_EQ(point.step[k].x, steps[k].x) << "point " << e.point << " step " << k;
            EXPECT_DOUBLE_EQ(point.step[k].y, steps[k].y) << "point " << e.point << " step " << k;
        }
        EXPECT_GT(point.stepProbability[1], point.stepProbability[0]);
        EXPECT_NEAR(point.stepProbability[0] + point.stepProbability[1] + point.stepProbability[2], 1.0, 1e-12);
    }
}

TEST(TemplateModel, AlignmentCountsEnteringStepsAndLeavingAtTheRightPoints) {
    TemplateModel model = TemplateFromPositions(std::vector<Vec2>{{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    // Five records: the first enters at state 1 (two steps), the third stays, the last leaves
    // from the last point.
    const std::vector<FeatureRecord> records = {Record(10, 0, 10, 1), Record(20, 1, 2, 0), Record(22, 1, 8, 0),
                                                Record(30, 0, 0, 0)};
    // These states are points 2, 3, 3 and 4. A step is counted at the point it leaves, so four
    // records give five counts: the entry at point 0, three steps between records, and the exit at
    // point 4.
    const std::vector<int> states = {1, 2, 2, 3};
    AddAlignment(model, records, states);
    EXPECT_DOUBLE_EQ(model.points[0].stepsTaken[2], 1);  // entered by two steps
    EXPECT_DOUBLE_EQ(model.points[2].stepsTaken[1], 1);  // state 1 -> 2
    EXPECT_DOUBLE_EQ(model.points[3].stepsTaken[0], 1);  // state 2 stays
    EXPECT_DOUBLE_EQ(model.points[3].stepsTaken[1], 1);  // state 2 -> 3
    EXPECT_DOUBLE_EQ(model.points[4].stepsTaken[1], 1);  // leaves from the last point by one step
    // The entry by two steps passed over point 1, so it has seen nothing, while point 3 has the
    // records at x 20 and 22, which sum to 42.
    EXPECT_DOUBLE_EQ(model.points[1].positionSeen.count, 0);
    EXPECT_DOUBLE_EQ(model.points[3].positionSeen.count, 2);
    EXPECT_DOUBLE_EQ(model.points[3].positionSeen.sx, 42);
    // The stay step from point 3 saw the step of the second record.
    EXPECT_DOUBLE_EQ(model.points[3].stepSeen[0].count, 1);
    EXPECT_DOUBLE_EQ(model.points[3].stepSeen[0].sx, 2);

    // Leaving from the point before the last counts a skip there.
    TemplateModel other = TemplateFromPositions(std::vector<Vec2>{{0, 0}, {10, 0}, {20, 0}});
    // The last state, 1, is point 2 of 3. Leaving from there passes over point 3, hence a skip.
    AddAlignment(other, std::vector<FeatureRecord>{Record(0, 0, 10, 0), Record(10, 0)}, std::vector<int>{0, 1});
    EXPECT_DOUBLE_EQ(other.points[2].stepsTaken[2], 1);
    EXPECT_DOUBLE_EQ(other.points[0].stepsTaken[1], 1);
}

TEST(TemplateModel, ReestimationMovesTowardsTheObservationsAndForgetsThemWhenCleared) {
    TemplateModel model = TemplateFromPositions(std::vector<Vec2>{{0, 0}, {100, 0}});
    const std::vector<FeatureRecord> records = {Record(3, 6, 90, 3), Record(93, 9)};
    // Adds the same alignment three times; observations accumulate across calls until they are
    // cleared.
    for (int i = 0; i < 3; ++i) AddAlignment(model, records, std::vector<int>{0, 1});
    Reestimate(model);
    // Three observations and the anchor with the weight of one.
    EXPECT_DOUBLE_EQ(model.points[1].position.x, 9.0 / 4);
    EXPECT_DOUBLE_EQ(model.points[2].position.y, 27.0 / 4);
    // The step is averaged like the positions: the anchor's 100 and three observed steps of 90
    // give 370 / 4 = 92.5.
    EXPECT_DOUBLE_EQ(model.points[1].step[1].x, (100 + 270) / 4.0);
    const double advance = model.points[1].stepProbability[1];
    // Three observed moves from point 1 to point 2 must raise the probability of that step above
    // its value in a fresh model.
    EXPECT_GT(advance, TemplateFromPositions(std::vector<Vec2>{{0, 0}, {100, 0}}).points[1].stepProbability[1]);

    // With no observations left, the estimate falls back to the anchor's 0 and not to the earlier
    // 2.25, so re-estimating must leave the anchor itself unchanged.
    ClearObservations(model);
    Reestimate(model);
    EXPECT_DOUBLE_EQ(model.points[1].position.x, 0);  // back on the anchor
    EXPECT_DOUBLE_EQ(model.points[1].step[1].x, 100);
}

}  // namespace
}  // namespace velmora::onlinetraining
