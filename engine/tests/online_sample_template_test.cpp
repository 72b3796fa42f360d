// The template that the online model makes from one sample of a character registered at run time:
// its points take the table entries nearest the sample, the model's most used transition rows,
// and the sample aligns with it one record per point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/SampleTemplate.h"
#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/TemplateMatcher.h"
#include "online_test_model.h"

namespace velmora {
namespace {

using testing_online::FeaturesOf;

// The kanji set's tables as grids of 15 x 17 means, 21 units apart (an integer value never lies
// half way between two of them), all with the same round form; every step is as likely.
constexpr int kColumns = 15;
constexpr int kSpacing = 21;
constexpr int kPositionStartX = 10, kPositionStartY = 10;
// Steps have either sign, so this grid is centred on zero: x runs from -147 to -147 + 14 * 21 =
// 147 and y from -168 to -168 + 16 * 21 = 168.
constexpr int kPairStartX = -147, kPairStartY = -168;

// Fills set B and the transition rows only. Set A keeps its default contents, so callers have to
// pass true for the kanji argument.
OnlineParameters GridParameters() {
    OnlineParameters parameters;
    OnlineParameterSet& set = parameters.setB;
    for (std::size_t e = 0; e < kSetBEntries; ++e) {
        // Entries run row by row: entry 32 is column 2, row 2, so its position mean is (52, 52)
        // and its pair mean (-105, -126). NearestEntry has to use the same order.
        const int column = static_cast<int>(e % kColumns), row = static_cast<int>(e / kColumns);
        set.positionMeans[e] = {static_cast<std::int16_t>(kPositionStartX + kSpacing * column),
                                static_cast<std::int16_t>(kPositionStartY + kSpacing * row)};
        set.pairMeans[e] = {static_cast<std::int16_t>(kPairStartX + kSpacing * column),
                            static_cast<std::int16_t>(kPairStartY + kSpacing * row)};
        // With equal weights for x and y, no cross term and one peak value, the best scoring entry
        // is simply the one whose mean is nearest.
        set.positionForms[e] = set.pairForms[e] = {-0.01f, -0.01f, 0.0f, -1.0f};
    }
    for (auto& row : parameters.transitions) row.step = {std::log(0.1f), std::log(0.8f), std::log(0.1f)};
    return parameters;
}

// The grid entry nearest (x, y).
int NearestEntry(int x, int y, int startX, int startY) {
    const int rows = static_cast<int>(kSetBEntries) / kColumns;
    auto nearest = [](int v, int start, int count) {
        // Rounds to the nearest grid line and clamps values beyond the edge to the outermost one.
        // For x = 80 and start 10, 70 / 21 + 0.5 is 3.83, giving column 3.
        return std::clamp(static_cast<int>(std::floor((v - start) / double(kSpacing) + 0.5)), 0, count - 1);
    };
    return nearest(y, startY, rows) * kColumns + nearest(x, startX, kColumns);
}

// One pattern has a single stroke and the other has two, so the templates are also checked across
// a pen lift.
const std::vector<testing_online::Stroke> kZed = {{{20, 20}, {80, 20}, {20, 80}, {80, 80}}};
const std::vector<testing_online::Stroke> kCrossing = {{{50, 10}, {50, 90}}, {{10, 60}, {90, 40}}};

TEST(SampleTemplateTest, EveryPointTakesTheEntriesNearestItsRecordAndItsSteps) {
    const OnlineParameters parameters = GridParameters();
    for (const auto& strokes : {kZed, kCrossing}) {
        const std::vector<FeatureRecord> records = FeaturesOf(strokes);
        const int n = static_cast<int>(records.size());
        // Three records are the fewest for which the two-step check below runs at all, at p = 1.
        ASSERT_GE(n, 3);
        // The empty class list leaves no transition rows to count, which does not matter here
        // because only means and forms are compared.
        const std::vector<TemplatePoint> points = TemplateFromSample(records, true, parameters, {});
        ASSERT_EQ(static_cast<int>(points.size()), n + 1) << "a start point, then one point per record";
        // Point 0 is the start and has no record, so point p belongs to record p - 1.
        for (int p = 1; p <= n; ++p) {
            const FeatureRecord& r = records[p - 1];
            const TemplatePoint& point = points[p];
            EXPECT_EQ(point.positionMean, NearestEntry(r.x, r.y, kPositionStartX, kPositionStartY)) << p;
            EXPECT_EQ(point.positionForm, point.positionMean) << p;
            // A record's dx and dy lead to the record after it, so the last point has no one-step
            // move to compare.
            if (p + 1 <= n) {
                EXPECT_EQ(point.pairMean[1], NearestEntry(r.dx, r.dy, kPairStartX, kPairStartY)) << p;
                EXPECT_EQ(point.pairForm[1], point.pairMean[1]) << p;
            }
            // Index 2 covers a move over two records, whose offset is the sum of two consecutive
            // steps. It needs record p + 1 to exist, hence p + 2 <= n.
            if (p + 2 <= n) {
                const FeatureRecord& next = records[p];
                EXPECT_EQ(point.pairMean[2], NearestEntry(r.dx + next.dx, r.dy + next.dy, kPairStartX, kPairStartY))
                    << p;
            }
        }
    }
}

TEST(SampleTemplateTest, TheSampleAlignsWithItsTemplateOneRecordPerPoint) {
    const OnlineParameters parameters = GridParameters();
    for (const auto& strokes : {kZed, kCrossing}) {
        const std::vector<FeatureRecord> records = FeaturesOf(strokes);
        std::vector<TemplatePoint> points = TemplateFromSample(records, true, parameters, {});
        ASSERT_FALSE(points.empty());
        // The view only borrows the storage of points, so the vector has to outlive it and must
        // not be resized before Align has run.
        const OnlineTemplate view{nullptr, static_cast<int>(points.size()), points.data()};
        TemplateMatcher matcher;
        std::vector<int> states;
        EXPECT_GT(matcher.Align(records, view, true, parameters, MatchWeights{}, states), kUnmatchedScore);
        std::vector<int> diagonal(records.size());
        for (std::size_t i = 0; i < diagonal.size(); ++i) diagonal[i] = static_cast<int>(i);
        // States count from 0: three records have to give 0, 1, 2. A repeated number would be a
        // stay, and a gap a skipped point.
        EXPECT_EQ(states, diagonal);
    }
}

TEST(SampleTemplateTest, TransitionRowsAreTheOnesTheSetsTemplatesUseMost) {
    const OnlineParameters parameters = GridParameters();
    // Templates of one kanji class: starts on row 3 twice and row 4 once, other points mostly on
    // row 7; a kana class (the other set) uses rows 1 and 2 throughout and is not counted.
    auto points = [](std::initializer_list<int> rows) {
        std::vector<TemplatePoint> out;
        // Only the transition row is set; the other indices keep their defaults, as this test
        // looks at rows alone.
        for (int row : rows) out.push_back(TemplatePoint{.transition = static_cast<std::uint16_t>(row)});
        return out;
    };
    // Row 7 occurs four times after the start points and row 5 twice. Kana row 2 occurs seven
    // times, so counting the other set as well would make row 2 win. These vectors must outlive
    // classes, which holds pointers into them.
    const std::vector<std::vector<TemplatePoint>> kanji = {points({3, 7, 7, 5}), points({3, 7, 5}), points({4, 7})};
    const std::vector<TemplatePoint> kana = points({1, 2, 2, 2, 2, 2, 2, 2});
    std::vector<OnlineClass> classes(2);
    classes[0].code = 0x82A0;
    classes[0].templates.push_back({nullptr, static_cast<int>(kana.size()), kana.data()});
    classes[1].code = 0x88EA;
    for (const auto& t : kanji) classes[1].templates.push_back({nullptr, static_cast<int>(t.size()), t.data()});

    const std::vector<TemplatePoint> made = TemplateFromSample(FeaturesOf(kZed), true, parameters, classes);
    // Guarantees that the loop below sees at least two points after the start.
    ASSERT_GE(made.size(), 3u);
    EXPECT_EQ(made[0].transition, 3);
    for (std::size_t p = 1; p < made.size(); ++p) EXPECT_EQ(made[p].transition, 7) << p;
    const std::vector<TemplatePoint> withoutTemplates = TemplateFromSample(FeaturesOf(kZed), true, parameters, {});
    for (const TemplatePoint& point : withoutTemplates) EXPECT_EQ(point.transition, 0) << "row 0 without templates";
}

TEST(SampleTemplateTest, SamplesTheMatcherCannotUseOrTheFileCannotHoldMakeNoTemplate) {
    const OnlineParameters parameters = GridParameters();
    // Builds n plain records without going through pattern preparation, so the record count can be
    // set exactly.
    auto records = [](int n) {
        std::vector<FeatureRecord> out(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) out[i] = {static_cast<std::int16_t>(i % 300), 150, 1, 0};
        return out;
    };
    // One record is too few; two are the smallest sample that makes a template, with three points.
    EXPECT_TRUE(TemplateFromSample(records(1), true, parameters, {}).empty());
    EXPECT_EQ(TemplateFromSample(records(2), true, parameters, {}).size(), 3u);
    // The start point takes one place, so the longest usable sample has one record less than the
    // point limit. One more record makes the result empty, not a shortened template.
    EXPECT_EQ(TemplateFromSample(records(kMaxSampleTemplatePoints - 1), true, parameters, {}).size(),
              static_cast<std::size_t>(kMaxSampleTemplatePoints));
    EXPECT_TRUE(TemplateFromSample(records(kMaxSampleTemplatePoints), true, parameters, {}).empty());
}

}  // namespace
}  // namespace velmora
