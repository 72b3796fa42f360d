/*
 * Tests a template matcher that walks the records of a pen pattern through the states of a
 * template, where each move, step and position adds a negative term to the score. A template of p
 * points has p - 1 states, and a record may stay in a state, go to the next or skip one. Templates
 * built in memory pass through the image parser; Match then returns the score, and Align returns
 * it together with the state of each record. Expected scores are the self-match score or sums
 * written out term by term.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/TemplateMatcher.h"
#include "online_test_model.h"

namespace velmora {
namespace {

using namespace testing_online;

constexpr std::uint16_t kHiraganaA = 0x82A0;
constexpr std::uint16_t kKanjiIchi = 0x88EA;

// Builds a one-class model from the records and matches other records against its template.
struct OneTemplateModel {
    // The class has to exist before its template is added, and both before the image is taken,
    // since the matcher sees only what was parsed from that image.
    OneTemplateModel(std::uint16_t code, const std::vector<FeatureRecord>& templateRecords) {
        builder.AddTemplate(builder.AddClass(code), templateRecords);
        model = ParseOnlineTemplateImage(builder.Image(), "image");
    }
    OneTemplateModel(std::uint16_t code, std::size_t plainPoints) {
        builder.AddPlainTemplate(builder.AddClass(code), plainPoints);
        model = ParseOnlineTemplateImage(builder.Image(), "image");
    }
    // The default threshold is the no-match score itself, so ordinary partial scores stay above it
    // and the match runs to its end.
    float Match(const std::vector<FeatureRecord>& records, double threshold = kUnmatchedScore) {
        const OnlineClass& record = model.classes[0];
        return matcher.Match(records, record.templates[0], record.IsKanji(), model.parameters, MatchWeights{},
                             threshold);
    }
    float Align(const std::vector<FeatureRecord>& records, std::vector<int>& states) {
        const OnlineClass& record = model.classes[0];
        return matcher.Align(records, record.templates[0], record.IsKanji(), model.parameters, MatchWeights{}, states);
    }

    OnlineModelBuilder builder;
    OnlineTemplateImage model;
    TemplateMatcher matcher;
};

const std::vector<std::vector<Stroke>> kPatterns = {
    {{{0, 0}, {100, 0}}},                                     // one straight stroke
    {{{0, 0}, {60, 0}, {60, 80}, {0, 80}}},                   // two corners
    {{{0, 0}, {90, 10}}, {{45, -30}, {45, 70}}, {{10, 90}}},  // three strokes, the last a dot
    {{{5, 5}}},                                               // a single dot
};

TEST(TemplateMatcher, PatternMatchedAgainstItsOwnTemplateScoresEveryTermAtItsPeak) {
    for (std::uint16_t code : {kHiraganaA, kKanjiIchi}) {
        for (const auto& strokes : kPatterns) {
            const auto records = FeaturesOf(strokes);
            OneTemplateModel one(code, records);
            EXPECT_FLOAT_EQ(one.Match(records), SelfMatchScore(records.size()))
                << "code " << code << ", " << records.size() << " records";
        }
    }
}

TEST(TemplateMatcher, ADifferentPatternScoresLower) {
    const auto own = FeaturesOf(kPatterns[1]);
    OneTemplateModel one(kHiraganaA, own);
    const float self = one.Match(own);
    // All three can fill the template, so they must score worse without being rejected: the
    // straight line has 2 records, just enough for 4 states. The last one differs from the
    // template's own pattern only in where its final line ends.
    for (const auto& strokes :
         {kPatterns[0], kPatterns[2], std::vector<Stroke>{{{0, 0}, {60, 0}, {60, 80}, {30, 80}}}}) {
        const float other = one.Match(FeaturesOf(strokes));
        EXPECT_GT(other, kUnmatchedScore);
        EXPECT_LT(other, self);
    }
}

TEST(TemplateMatcher, FirstRecordsPositionIsNotScored) {
    auto records = FeaturesOf(kPatterns[1]);
    OneTemplateModel one(kHiraganaA, records);
    // Only the position moves; dx and dy stay, so the step to the second record still matches.
    records[0].x = static_cast<std::int16_t>(records[0].x + 120);
    records[0].y = static_cast<std::int16_t>(records[0].y - 70);
    EXPECT_FLOAT_EQ(one.Match(records), SelfMatchScore(records.size()));
    records[1].x = static_cast<std::int16_t>(records[1].x + 5);
    EXPECT_LT(one.Match(records), SelfMatchScore(records.size()));
}

std::vector<FeatureRecord> Records(std::size_t n) {
    std::vector<FeatureRecord> records(n);
    for (std::size_t i = 0; i < n; ++i) records[i] = {static_cast<std::int16_t>(10 * i), 0, 10, 0, 0, 0, 0};
    return records;
}

TEST(TemplateMatcher, NeedsTwoRecordsThreePointsAndHalfTheTemplatesSteps) {
    struct Case {
        std::size_t records, points;
        bool fits;
    };
    // A path may enter at the second state, leave from the second last and skip one state per
    // record, so n records fit p points if (p - 1) / 2, rounded down, is at most n. Six points
    // give 5 / 2 = 2 and fit two records; seven give 6 / 2 = 3 and do not.
    const Case cases[] = {
        {1, 5, false}, {2, 2, false}, {2, 0, false}, {2, 3, true}, {2, 4, true},  {2, 6, true},
        {2, 7, false}, {3, 7, true},  {3, 9, false}, {4, 9, true}, {40, 3, true},
    };
    for (const Case& c : cases) {
        OneTemplateModel one(kHiraganaA, c.points);
        const float score = one.Match(Records(c.records));
        if (c.fits) {
            EXPECT_GT(score, kUnmatchedScore) << c.records << " records, " << c.points << " points";
        } else {
            EXPECT_EQ(score, kUnmatchedScore) << c.records << " records, " << c.points << " points";
        }
    }
}

// Two records on a six-point template: the second record can only take state 3, reached by two
// skips, and being both the first and the last state allowed it gains both leaving terms.
TEST(TemplateMatcher, ShortPatternOnAnEvenTemplateIsForcedThroughSkips) {
    OneTemplateModel one(kHiraganaA, 6);  // every point uses means (0, 0) and the peak forms
    // The step is stored in the first record and the scored position in the second, so the terms
    // can be told apart: the pair loses 0.02 * 25 = 0.5 and the position 0.01 * 25 = 0.25.
    const std::vector<FeatureRecord> records = {{0, 0, 3, 4, 0, 0, 0}, {3, 4, 0, 0, 0, 0, 0}};
    const float pair = kPairPeak - 0.02f * 9 - 0.02f * 16;          // the step (3, 4) against mean (0, 0)
    const float position = kPositionPeak - 0.01f * 9 - 0.01f * 16;  // the record (3, 4) against mean (0, 0)
    // Six points make states 0 to 4: entering by a skip lands on 1, and the next skip on 3.
    float expected = kStepSkip;
    expected = expected + kStepSkip + pair;
    expected = expected + position;
    expected = expected + kStepSkip;
    expected = expected + kStepNext;
    EXPECT_FLOAT_EQ(one.Match(records), expected);
}

TEST(TemplateMatcher, FarOffRecordsAreFlooredNotUnmatched) {
    OneTemplateModel one(kHiraganaA, 3);
    // The steps are zero although the positions are far apart, which keeps the pair at its peak.
    // With the factor 0.01 of the test above, each axis alone would cost 0.01 * 30000 * 30000 =
    // 9,000,000 without the floor.
    const std::vector<FeatureRecord> records = {{0, 0, 0, 0, 0, 0, 0}, {30000, -30000, 0, 0, 0, 0, 0}};
    // Into the template, one step with the pair on its peak, a position floored at -20.7, out.
    float expected = kStepNext;
    expected = expected + kStepNext + kPairPeak;
    expected = expected + -20.7f;
    expected = expected + kStepNext;
    EXPECT_FLOAT_EQ(one.Match(records), expected);
}

TEST(TemplateMatcher, StopsOnceTheBestPartialScoreFallsToTheThreshold) {
    const auto records = FeaturesOf(kPatterns[2]);
    OneTemplateModel one(kHiraganaA, records);
    const float full = SelfMatchScore(records.size());
    // Every term is negative, so partial scores only fall: a threshold below the final score never
    // stops the match, one above it stops it early with a partial score at or below it.
    EXPECT_FLOAT_EQ(one.Match(records, full - 0.5), full);
    const double threshold = full + 3.0;
    const float stopped = one.Match(records, threshold);
    EXPECT_LE(stopped, threshold);
    EXPECT_GT(stopped, full);
}

// Three straight strokes: six feature records, each far from the others.
const std::vector<Stroke> kZigZag = {{{0, 0}, {100, 0}}, {{0, 100}, {100, 100}}, {{0, 200}, {100, 200}}};

// Recomputes the steps after records were added or removed, since each step must lead to the new
// neighbour. The last record has no successor and keeps its step. The bound i + 1 < size also
// holds for an empty list, where size - 1 would wrap around.
std::vector<FeatureRecord> WithSteps(std::vector<FeatureRecord> records) {
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        records[i].dx = static_cast<std::int16_t>(records[i + 1].x - records[i].x);
        records[i].dy = static_cast<std::int16_t>(records[i + 1].y - records[i].y);
    }
    return records;
}

TEST(TemplateMatcher, AlignmentFollowsInsertedAndMissingRecords) {
    const auto own = FeaturesOf(kZigZag);
    ASSERT_EQ(own.size(), 6u);
    OneTemplateModel one(kHiraganaA, own);
    struct Case {
        const char* name;
        std::vector<FeatureRecord> records;
        std::vector<int> states;
    };
    // Dropping record 2 leaves a step from record 1 straight to record 3, which the path covers by
    // skipping state 2.
    auto without = [&](std::size_t k) {
        std::vector<FeatureRecord> records;
        for (std::size_t i = 0; i < own.size(); ++i)
            if (i != k) records.push_back(own[i]);
        return WithSteps(records);
    };
    // The copy goes in front of the original, so its step becomes (0, 0) and the path stays in
    // state k for both.
    auto repeated = [&](std::size_t k) {
        auto records = own;
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(k), own[k]);
        return WithSteps(records);
    };
    const Case cases[] = {
        {"own", own, {0, 1, 2, 3, 4, 5}},
        {"third record missing", without(2), {0, 1, 3, 4, 5}},
        {"fourth record missing", without(3), {0, 1, 2, 4, 5}},
        {"third record repeated", repeated(2), {0, 1, 2, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        std::vector<int> states;
        const float aligned = one.Align(c.records, states);
        EXPECT_EQ(states, c.states) << c.name;
        EXPECT_FLOAT_EQ(aligned, one.Match(c.records)) << c.name;
    }
}

TEST(TemplateMatcher, AlignmentScoreIsTheMatchScoreAndItsStatesStayInTheTemplate) {
    for (const auto& templateStrokes : kPatterns) {
        OneTemplateModel one(kKanjiIchi, FeaturesOf(templateStrokes));
        const int lastState = static_cast<int>(FeaturesOf(templateStrokes).size()) - 1;
        for (const auto& strokes : kPatterns) {
            const auto records = FeaturesOf(strokes);
            std::vector<int> states;
            const float aligned = one.Align(records, states);
            EXPECT_FLOAT_EQ(aligned, one.Match(records));
            // The 2-record line cannot fill the 6-state template, since 6 / 2 = 3 is more than 2;
            // states is then empty and must not be indexed.
            if (aligned == kUnmatchedScore) {
                EXPECT_TRUE(states.empty());
                continue;
            }
            ASSERT_EQ(states.size(), records.size());
            // The path begins in state 0 or 1, ends in the last state or the one before it, and
            // moves by 0, 1 or 2 between records, never back.
            EXPECT_LE(states[0], 1);
            EXPECT_GE(states.back(), lastState - 1);
            for (std::size_t i = 1; i < states.size(); ++i) {
                EXPECT_GE(states[i] - states[i - 1], 0);
                EXPECT_LE(states[i] - states[i - 1], 2);
            }
        }
    }
}

}  // namespace
}  // namespace velmora
