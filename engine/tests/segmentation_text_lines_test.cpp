#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Diagnostics.h"
#include "Common/EngineException.h"
#include "LatticeManager/Segmentation/TextLineHypotheses.h"
#include "LatticeManager/Segmentation/TextLineSet.h"

namespace velmora {
namespace {

// Strokes in y-up coordinates, one polyline each, sampled every half unit like pen input, so
// that the resampling step (ten times the mean spacing) is 5 and keeps the ends of lines whose
// lengths are multiples of 5.
class StrokeInk {
public:
    void Line(float x0, float y0, float x1, float y1, char type = '0') {
        const int steps = static_cast<int>(Distance(x0, y0, x1, y1) * 2.0f + 0.5f);
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            points_.push_back({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t});
        }
        counts_.push_back(steps + 1);
        types_.push_back(type);
    }
    void Dot(float x, float y) {
        points_.push_back({x, y});
        counts_.push_back(1);
        types_.push_back('0');
    }
    // A 30 x 30 character of two crossing strokes with its lower left corner at (x, y).
    void Character(float x, float y) {
        Line(x, y + 15, x + 30, y + 15);
        Line(x + 15, y + 30, x + 15, y);
    }
    void Row(float x, float y, int characters, float pitch = 40) {
        for (int c = 0; c < characters; ++c) Character(x + c * pitch, y);
    }
    CTxtLnSet Segment(const char* method = nullptr, bool withTypes = false) const {
        return CTxtLnSet(static_cast<int>(counts_.size()), counts_.data(), points_.data(),
                         withTypes ? types_.data() : nullptr, method);
    }
    int Strokes() const { return static_cast<int>(counts_.size()); }

private:
    std::vector<CPoint2D> points_;
    std::vector<int> counts_;
    std::vector<char> types_;
};

std::vector<std::pair<int, int>> Ranges(const CTxtLnSet& set) {
    std::vector<std::pair<int, int>> ranges;
    for (int i = 0; i < set.GetLineCount(); ++i) {
        int first, last;
        set.GetLineStrokeRange(i, first, last);
        ranges.emplace_back(first, last);
    }
    return ranges;
}

using RangeList = std::vector<std::pair<int, int>>;

TEST(TextLines, OneStrokeIsOneLine) {
    StrokeInk ink;
    ink.Line(0, 0, 30, 0);
    const CTxtLnSet set = ink.Segment();
    EXPECT_EQ(Ranges(set), (RangeList{{0, 0}}));
    EXPECT_EQ(set.GetLineRect(0).Count(), 4);
}

TEST(TextLines, CloseCharactersFormOneGroupAndOneLine) {
    StrokeInk ink;
    ink.Row(0, 0, 4);  // gaps of 10 < 0.8 x 30
    const CTxtLnSet set = ink.Segment();
    EXPECT_FLOAT_EQ(set.AverageStrokeSize(), 30.0f);
    EXPECT_EQ(set.GroupCount(), 1);
    EXPECT_EQ(Ranges(set), (RangeList{{0, 7}}));
    // The line's rectangle spans the row: 150 long, 30 thick.
    const CBox box = set.GetLineRect(0).BoundingBox();
    EXPECT_NEAR(box.right - box.left, 150.0f, 1.0f);
    EXPECT_NEAR(box.top - box.bottom, 30.0f, 1.0f);
}

TEST(TextLines, OneRowWithABigGapStaysOneLine) {
    StrokeInk ink;
    ink.Row(0, 0, 3);
    ink.Row(200, 0, 3);  // 90 units (3 sizes) after the first half, within the line distance
    const CTxtLnSet set = ink.Segment();
    EXPECT_EQ(set.GroupCount(), 2);
    EXPECT_EQ(set.ProvisionalLineCount(), 1);
    EXPECT_EQ(Ranges(set), (RangeList{{0, 11}}));
}

TEST(TextLines, TwoStackedRowsInOneProvisionalLineAreSplitByTheSearch) {
    StrokeInk ink;
    ink.Row(0, 60, 3);
    ink.Row(0, 0, 3);  // the pen moves about 125 units down-left: same provisional line
    const CTxtLnSet set = ink.Segment();
    EXPECT_EQ(set.ProvisionalLineCount(), 1);
    EXPECT_EQ(Ranges(set), (RangeList{{0, 5}, {6, 11}}));
    // Each final line keeps its own rectangle.
    EXPECT_GT(set.GetLineRect(0).BoundingBox().bottom, set.GetLineRect(1).BoundingBox().top);
}

TEST(TextLines, DistantRowsStartNewProvisionalLines) {
    StrokeInk ink;
    ink.Row(0, 200, 5);
    ink.Row(0, 0, 5);
    ink.Row(0, -200, 2);
    const CTxtLnSet set = ink.Segment();
    EXPECT_EQ(set.ProvisionalLineCount(), 3);
    EXPECT_EQ(Ranges(set), (RangeList{{0, 9}, {10, 19}, {20, 23}}));
}

TEST(TextLines, RulingStrokeActsAsBarrierOnlyWhenTyped) {
    StrokeInk ink;
    ink.Line(-100, 0, 300, 0, '1');  // a ruling stroke written first
    ink.Line(0, 10, 0, 40);          // above it
    ink.Line(0, -10, 0, -40);        // 20 units away, below it
    ink.Line(5, -10, 5, -40);
    const CTxtLnSet typed = ink.Segment(nullptr, true);
    EXPECT_EQ(Ranges(typed), (RangeList{{1, 1}, {2, 3}}));
    // As plain text the ruling stroke joins the others into one line.
    const CTxtLnSet plain = ink.Segment();
    EXPECT_EQ(plain.GetLineCount(), 1);
}

TEST(TextLines, WithoutTextStrokesThereIsNoLine) {
    StrokeInk ink;
    ink.Line(0, 0, 500, 0, '1');
    ink.Line(0, 50, 500, 50, '1');
    const CTxtLnSet set = ink.Segment(nullptr, true);
    EXPECT_FLOAT_EQ(set.AverageStrokeSize(), -1.0f);
    EXPECT_EQ(set.GetLineCount(), 0);
}

TEST(TextLines, SinglePointStrokesAreNotResampledAndFitOnTheirPoints) {
    StrokeInk ink;
    ink.Dot(0, 0);
    ink.Dot(0, 0);
    ink.Dot(0, 0);
    const CTxtLnSet set = ink.Segment();
    EXPECT_FLOAT_EQ(set.AverageStrokeSize(), 1e-6f / 2.0f);
    // Coincident dots lie at distance 0, below 0.8 x even this tiny size: one group.
    EXPECT_EQ(Ranges(set), (RangeList{{0, 2}}));
}

TEST(TextLines, MethodsAndTheirFailure) {
    StrokeInk ink;
    ink.Row(0, 60, 3);
    ink.Row(0, 0, 3);
    EXPECT_EQ(Ranges(ink.Segment("BS_LDF")), Ranges(ink.Segment(nullptr)));
    for (const char* method : {"BS_LR", "DP"}) {
        const auto ranges = Ranges(ink.Segment(method));
        ASSERT_FALSE(ranges.empty()) << method;
        EXPECT_EQ(ranges.front().first, 0) << method;
        EXPECT_EQ(ranges.back().second, 11) << method;
        for (std::size_t i = 1; i < ranges.size(); ++i) EXPECT_EQ(ranges[i].first, ranges[i - 1].second + 1) << method;
    }
    std::vector<std::string> messages;
    auto previous = SetDiagnosticsHook([&](const std::string& text, const std::string&) { messages.push_back(text); });
    EXPECT_THROW(ink.Segment("XX"), RecognizerException);
    StrokeInk single;
    single.Row(0, 0, 2);
    EXPECT_EQ(single.Segment("XX").GetLineCount(), 1);  // nothing to split: no failure
    SetDiagnosticsHook(previous);
    EXPECT_EQ(messages, std::vector<std::string>{"Incorrect type in LnSeg()!\n"});
}

TEST(TextLines, LongProvisionalLineConsidersRunsOfAtMostAHundredGroups) {
    StrokeInk ink;
    // 105 short strokes, each 40 units from the last: one group each, one provisional line.
    for (int i = 0; i < 105; ++i) ink.Line(i * 40.0f, 0, i * 40.0f, 20);
    const CTxtLnSet set = ink.Segment();
    EXPECT_EQ(set.GroupCount(), 105);
    EXPECT_EQ(set.ProvisionalLineCount(), 1);
    const auto ranges = Ranges(set);
    ASSERT_GE(ranges.size(), 2u);  // a single run of 105 groups is never considered
    for (const auto& [first, last] : ranges) EXPECT_LE(last - first + 1, 100);
    EXPECT_EQ(ranges.back().second, 104);
}

// Rows far longer than real writing: past 400 groups the longest run shrinks with the row, so
// that splitting a row costs in proportion to its groups (about 40,000 runs at most).
TEST(TextLines, VeryLongProvisionalLinesConsiderShorterRuns) {
    struct Case {
        int groups;
        int longestRun;
    };
    for (const Case c : {Case{1000, 40}, Case{4500, 10}}) {
        SCOPED_TRACE(c.groups);
        StrokeInk ink;
        for (int i = 0; i < c.groups; ++i) ink.Line(i * 40.0f, 0, i * 40.0f, 20);
        const CTxtLnSet set = ink.Segment();
        ASSERT_EQ(set.GroupCount(), c.groups);
        ASSERT_EQ(set.ProvisionalLineCount(), 1);
        const auto ranges = Ranges(set);
        ASSERT_GE(ranges.size(), static_cast<std::size_t>(c.groups / c.longestRun));
        for (const auto& [first, last] : ranges) EXPECT_LE(last - first + 1, c.longestRun);
        EXPECT_EQ(ranges.front().first, 0);
        EXPECT_EQ(ranges.back().second, c.groups - 1);
    }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

std::vector<float> Costs(const std::vector<LineHypothesis>& list) {
    std::vector<float> costs;
    for (const auto& h : list) costs.push_back(h.cost);
    return costs;
}

LineHypothesis WithCost(float cost, int tag) {
    LineHypothesis h;
    h.cost = cost;
    h.lastLength = tag;
    return h;
}

TEST(TextLineHypotheses, ListsStaySortedBoundedAndKeepTheFirstOfEqualCosts) {
    std::vector<LineHypothesis> list;
    for (float cost : {5.0f, 3.0f, 4.0f, 9.0f, 1.0f}) OfferLineHypothesis(list, WithCost(cost, 0), 5);
    EXPECT_EQ(Costs(list), (std::vector<float>{1, 3, 4, 5, 9}));
    OfferLineHypothesis(list, WithCost(2.0f, 0), 5);  // full: the worst one drops out
    EXPECT_EQ(Costs(list), (std::vector<float>{1, 2, 3, 4, 5}));
    OfferLineHypothesis(list, WithCost(7.0f, 0), 5);  // worse than all of a full list
    EXPECT_EQ(Costs(list), (std::vector<float>{1, 2, 3, 4, 5}));

    std::vector<LineHypothesis> roomy;
    OfferLineHypothesis(roomy, WithCost(2.0f, 1), 5);
    OfferLineHypothesis(roomy, WithCost(2.0f, 2), 5);  // equal cost: discarded despite the room
    ASSERT_EQ(roomy.size(), 1u);
    EXPECT_EQ(roomy[0].lastLength, 1);

    std::vector<LineHypothesis> single;
    OfferLineHypothesis(single, WithCost(3.0f, 1), 1);
    OfferLineHypothesis(single, WithCost(1.0f, 2), 1);
    OfferLineHypothesis(single, WithCost(2.0f, 3), 1);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].lastLength, 2);
}

}  // namespace
}  // namespace velmora
