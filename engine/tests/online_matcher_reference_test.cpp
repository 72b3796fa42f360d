// The matcher touches only the cells its beam reaches and reads the points decoded at load; these
// tests hold it to a plain transcription of the recurrence (every allowed cell of every record
// reset, points read from the image bytes, the beam kept by a general ordered insertion) on random
// models and patterns, bit for bit, including the pruned and the degenerate runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>

#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/TemplateMatcher.h"
#include "online_test_model.h"

namespace velmora {
namespace {

using namespace testing_online;

// The subtraction runs in int and is then cut to 16 bits, so it wraps: 32767 - (-60) = 32827
// becomes -32709. The matcher has to wrap in the same way for the scores to agree.
std::int16_t Difference(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a - b); }

// The recurrence as written down: dense rows over [first, last], a beam of at most two cells.
float ReferenceMatch(std::span<const FeatureRecord> records, const OnlineTemplate& strokeTemplate, bool kanji,
                     const OnlineParameters& parameters, const MatchWeights& weights, double threshold,
                     std::vector<int>* states) {
    // Cleared before the early return, so a pattern that cannot be matched leaves an empty
    // alignment and not the one from an earlier call.
    if (states) states->clear();
    const int n = static_cast<int>(records.size());
    // A template of m points has m - 1 states, and state s stands at point s + 1; point 0 is only
    // the place the path starts from. A path climbs by at most two states per record, so fewer
    // than half as many records could not get through.
    const int m = strokeTemplate.pointCount;
    const int half = static_cast<int>((m - 1) * 0.5);
    if (n < 2 || m < 3 || n < half) return kUnmatchedScore;
    // The lowest state from which two states per record still reach the end, and below it the
    // highest state reachable from the start. For m = 10 and n = 6, half is 4: record 2 may use
    // states 1 to 5, record 4 states 5 to 8, and the last record 7 or 8.
    auto firstState = [&](int j) { return j >= n - half ? std::max(0, m - 3 - 2 * (n - 1 - j)) : 0; };
    auto lastState = [&](int j) { return j < half ? std::min(m - 2, 2 * j + 1) : m - 2; };
    auto point = [&](int p) { return ReadTemplatePoint(strokeTemplate, kanji, p); };
    auto transition = [&](const TemplatePoint& p, int step) {
        return weights.transition * parameters.transitions[p.transition].step[step];
    };
    const OnlineParameterSet& set = parameters.SetFor(kanji);

    struct Cell {
        int state = -1;
        float score = kUnmatchedScore;
        int origin = 0;
    };
    struct Beam {
        std::array<Cell, 2> cells;
        int size = 0;
    };
    std::vector<float> cells(static_cast<std::size_t>(m - 1), kUnmatchedScore);
    std::vector<bool> reached(static_cast<std::size_t>(m - 1), false);
    std::vector<int> origins(static_cast<std::size_t>(m - 1), 0);
    std::vector<Beam> beams;
    Beam beam;
    // Record 0 enters state 0 by a step of one or state 1 by a step of two. It gets no position
    // score, since the loop starts at record 1. These two cells are not sorted by score, and their
    // order matters later when values tie.
    beam.cells[0] = {0, transition(point(0), 1)};
    beam.cells[1] = {1, transition(point(0), 2)};
    beam.size = 2;
    beams.push_back(beam);
    for (int i = 1; i < n; ++i) {
        const int first = firstState(i);
        const int last = lastState(i);
        // Both the score and the mark are reset over the whole allowed range, so nothing from the
        // previous record can be taken for a value of this one.
        for (int s = first; s <= last; ++s) {
            cells[s] = kUnmatchedScore;
            reached[s] = false;
        }
        for (int b = 0; b < beam.size; ++b) {
            const Cell from = beam.cells[b];
            const TemplatePoint fromPoint = point(from.state + 1);
            for (int step = 0; step < kStepKinds; ++step) {
                const int s = from.state + step;
                // States grow with the step, so past the upper limit the larger steps cannot fit
                // either. Below the lower limit a larger step still may, hence continue and not
                // break there.
                if (s > last) break;
                if (s < first) continue;
                // The mark is kept apart from the score, because a value at or below the unmatched
                // score does not replace it. Such a cell counts as reached and still receives its
                // position score further down.
                reached[s] = true;
                const MeanEntry& mean = set.pairMeans[fromPoint.pairMean[step]];
                const float pair = set.pairForms[fromPoint.pairForm[step]].LogLikelihood(
                    Difference(records[i - 1].dx, mean.x), Difference(records[i - 1].dy, mean.y));
                // The move out of the previous record is scored at the point being left, with
                // tables chosen by the step. The sum is formed in a fixed order, since float
                // additions grouped differently may round to other bits.
                const float value = from.score + transition(fromPoint, step) + weights.pair * pair;
                // Strictly greater, so when both beam cells offer the same value the one at the
                // earlier place stays as the origin.
                if (value > cells[s]) {
                    cells[s] = value;
                    origins[s] = b;
                }
            }
        }
        Beam next;
        // The range may allow a single state, and then the beam must not hold a second place.
        next.size = std::min(2, last - first + 1);
        for (int s = first; s <= last; ++s) {
            if (!reached[s]) continue;
            const TemplatePoint at = point(s + 1);
            const MeanEntry& mean = set.positionMeans[at.positionMean];
            cells[s] += weights.position * set.positionForms[at.positionForm].LogLikelihood(
                                               Difference(records[i].x, mean.x), Difference(records[i].y, mean.y));
            for (int place = 0; place < next.size; ++place) {
                // States come in rising order and an equal score does not push out an earlier one,
                // so ties go to the lower state. Places start at the unmatched score, so a cell
                // that is no better than that cannot enter the beam.
                if (next.cells[place].score < cells[s]) {
                    for (int k = next.size - 1; k > place; --k) next.cells[k] = next.cells[k - 1];
                    next.cells[place] = {s, cells[s], origins[s]};
                    break;
                }
            }
        }
        // Pruning returns the best score reached so far, not a fixed value, so the matcher has to
        // stop at the same record to give the same bits. With a threshold below the unmatched
        // score a dead beam passes this test, loses its places in the next line and runs on empty.
        if (next.cells[0].score <= threshold) return next.cells[0].score;
        while (next.size > 0 && next.cells[next.size - 1].score == kUnmatchedScore) --next.size;
        beam = next;
        // Kept for each record, as the way back needs the state and origin of beam cells long
        // since replaced.
        beams.push_back(beam);
    }
    const int first = firstState(n - 1);
    const int last = lastState(n - 1);
    // The path leaves for the last point: from the lowest allowed state by a step of two, from the
    // highest by a step of one. With m = 6 and n = 2 both limits are state 3, and that one cell
    // takes both additions in this order.
    cells[first] += transition(point(first + 1), 2);
    cells[last] += transition(point(last + 1), 1);
    // Equal scores end in the higher state.
    const int end = cells[last] >= cells[first] ? last : first;
    if (states) {
        // Fills the list to its length; apart from the last entry the values are overwritten
        // below. An origin is a place in the beam of the record before, not a state, so each step
        // back reads the state at that place first and then its origin.
        states->assign(static_cast<std::size_t>(n), end);
        int place = origins[end];
        for (int i = n - 2; i >= 0; --i) {
            (*states)[i] = beams[static_cast<std::size_t>(i)].cells[place].state;
            place = beams[static_cast<std::size_t>(i)].cells[place].origin;
        }
    }
    return cells[end];
}

// Random tables in the ranges the trained models use, with now and then a form that grows
// instead of falling and a transition so low that whole beams drop to the unmatched score.
OnlineParameters RandomParameters(std::mt19937& random) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto form = [&] {
        const float sign = unit(random) < 0.05f ? 1.0f : -1.0f;
        // The two quadratic terms share one sign, so about one form in twenty grows with distance.
        // Values in braces are evaluated left to right, which keeps the draws, and so the tables,
        // the same from run to run.
        return GaussianForm{sign * unit(random) * 0.01f, sign * unit(random) * 0.01f, (unit(random) - 0.5f) * 0.004f,
                            -unit(random) * 4.0f};
    };
    auto mean = [&](int range) {
        // The remainder lies in 0 to 2 * range, so a range of 300 gives -300 to 300 with both ends
        // included.
        return MeanEntry{static_cast<std::int16_t>(static_cast<int>(random() % (2 * range + 1)) - range),
                         static_cast<std::int16_t>(static_cast<int>(random() % (2 * range + 1)) - range)};
    };
    OnlineParameters parameters;
    for (bool kanji : {false, true}) {
        OnlineParameterSet& set = parameters.SetFor(kanji);
        for (auto& entry : set.positionMeans) entry = mean(300);
        for (auto& entry : set.positionForms) entry = form();
        for (auto& entry : set.pairMeans) entry = mean(60);
        for (auto& entry : set.pairForms) entry = form();
    }
    for (auto& row : parameters.transitions) {
        // The usual values run from log(0.02), about -3.9, to log(0.92), about -0.08. One in a
        // hundred is -9.0e6 instead.
        for (float& step : row.step) step = unit(random) < 0.01f ? -9.0e6f : std::log(0.02f + 0.9f * unit(random));
    }
    return parameters;
}

// Tables of a few exact values (flat forms, whole-number transitions, often one that drops a
// beam below the unmatched score), so that equal scores and dead cells are common: the ties of
// the beam and the order in which a state takes its two values decide the result.
OnlineParameters CoarseParameters(std::mt19937& random) {
    OnlineParameters parameters;
    for (bool kanji : {false, true}) {
        OnlineParameterSet& set = parameters.SetFor(kanji);
        // With the first three terms at zero a form gives 0, -1 or -2 wherever the pen is, so the
        // means have no influence and are not filled in.
        for (auto* forms : {&set.positionForms, &set.pairForms})
            for (auto& form : *forms) form = GaussianForm{0.0f, 0.0f, 0.0f, -static_cast<float>(random() % 3)};
    }
    // Whole numbers add up without rounding, so different paths often reach exactly the same
    // score. One step in five is low enough to kill a path.
    for (auto& row : parameters.transitions)
        for (float& step : row.step) step = random() % 5 == 0 ? -9.0e6f : -static_cast<float>(1 + random() % 3);
    return parameters;
}

std::vector<OnlineClassTemplates> RandomClasses(std::mt19937& random, int count) {
    std::vector<OnlineClassTemplates> classes(static_cast<std::size_t>(count));
    for (auto& record : classes) {
        // The kind decides both the code and the table sizes below. They must agree, because the
        // parameter set is later picked by IsKanji(), and an index drawn for a larger table could
        // run past the end of a smaller one.
        const bool kanji = random() % 2 == 0;
        record.code = kanji ? 0x889F + random() % 100 : 0x82A0 + random() % 80;
        const std::size_t positions = kanji ? kSetBEntries : kSetAPositionEntries;
        const std::size_t pairs = kanji ? kSetBEntries : kSetAPairEntries;
        const int templates = 1 + static_cast<int>(random() % 3);
        for (int t = 0; t < templates; ++t) {
            // From 0 to 47 points, so templates with fewer than three points, which are refused at
            // once, occur as well.
            std::vector<TemplatePoint> points(random() % 48);
            for (auto& point : points) {
                point.positionMean = static_cast<std::uint16_t>(random() % positions);
                point.positionForm = static_cast<std::uint16_t>(random() % positions);
                for (int k = 0; k < kStepKinds; ++k) {
                    point.pairMean[k] = static_cast<std::uint16_t>(random() % pairs);
                    point.pairForm[k] = static_cast<std::uint16_t>(random() % pairs);
                }
                point.transition = static_cast<std::uint16_t>(random() % kTransitionRows);
            }
            record.templates.push_back(std::move(points));
        }
    }
    return classes;
}

// A wandering pen in the 300-unit frame, now and then with a step that wraps in 16 bits.
std::vector<FeatureRecord> RandomRecords(std::mt19937& random, std::size_t count) {
    std::vector<FeatureRecord> records(count);
    int x = 150, y = 150;
    for (auto& record : records) {
        // Moves by -40 to 40 units and stops at the edges of the frame.
        x = std::clamp(x + static_cast<int>(random() % 81) - 40, 0, 300);
        y = std::clamp(y + static_cast<int>(random() % 81) - 40, 0, 300);
        record.x = static_cast<std::int16_t>(x);
        record.y = static_cast<std::int16_t>(y);
    }
    // A move leads to the next record, so the last record has none and keeps the values it was
    // created with. Writing i + 1 < count also holds for an empty list, where count - 1 would wrap
    // around.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        records[i].dx = static_cast<std::int16_t>(records[i + 1].x - records[i].x);
        records[i].dy = static_cast<std::int16_t>(records[i + 1].y - records[i].y);
        // A move of 32765 to 32767 leaves the 16-bit range as soon as a small negative mean is
        // subtracted, which brings out the wrap in Difference().
        if (random() % 50 == 0) records[i].dx = static_cast<std::int16_t>(32767 - random() % 3);
    }
    return records;
}

// Comparing bits is stricter than comparing floats: 0.0 and -0.0 count as different.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class MatcherAgainstReference : public ::testing::Test {
protected:
    void SetUp() override {
        // The parameters are drawn before the classes from one generator with a fixed seed. Each
        // test gets a fresh fixture and so starts from the same model; changing the order or
        // number of draws changes all data that follow.
        parameters = RandomParameters(random);
        // The model goes through the file image and back, so the matcher works on templates and
        // points as the parser delivers them.
        model = ParseOnlineTemplateImage(BuildOnlineTemplateImage(RandomClasses(random, 40), parameters), "random");
    }

    std::mt19937 random{20261216};
    OnlineParameters parameters;
    OnlineTemplateImage model;
    TemplateMatcher matcher;  // one matcher for every run: its buffers carry over between templates
};

TEST_F(MatcherAgainstReference, MatchScoresAreBitIdenticalWithAndWithoutPruning) {
    int compared = 0, pruned = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const auto records = RandomRecords(random, random() % 40);
        for (const OnlineClass& record : model.classes) {
            for (const OnlineTemplate& strokeTemplate : record.templates) {
                // The unpruned score comes first because the pruning thresholds are set from it.
                // At the full score or up to 12 above it, the beam usually falls to the threshold
                // at some record inside the run.
                const float full = ReferenceMatch(records, strokeTemplate, record.IsKanji(), model.parameters,
                                                  MatchWeights{}, kUnmatchedScore, nullptr);
                // No pruning, pruning somewhere inside the run, and a threshold below every score.
                for (double threshold : {static_cast<double>(kUnmatchedScore), full + 3.0 * (random() % 5), -1.0e9}) {
                    const float expected = ReferenceMatch(records, strokeTemplate, record.IsKanji(), model.parameters,
                                                          MatchWeights{}, threshold, nullptr);
                    const float actual = matcher.Match(records, strokeTemplate, record.IsKanji(), model.parameters,
                                                       MatchWeights{}, threshold);
                    ASSERT_EQ(Bits(actual), Bits(expected))
                        << "trial " << trial << ", " << records.size() << " records, " << strokeTemplate.pointCount
                        << " points, threshold " << threshold;
                    ++compared;
                    // A pruned run is recognised by its score, which is the partial one where it
                    // stopped.
                    if (expected != full) ++pruned;
                }
            }
        }
    }
    // The sizes of patterns and templates are random, so these limits make sure that the loops did
    // real work and did not just compare early returns.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(pruned, 100);  // the pruned runs were exercised too
}

TEST_F(MatcherAgainstReference, TiedAndDeadBeamsAgree) {
    // Drawn after SetUp, so the coarse tables continue the same random sequence. The classes are
    // new as well and do not share templates with the model of the fixture.
    const OnlineParameters coarse = CoarseParameters(random);
    const OnlineTemplateImage tied =
        ParseOnlineTemplateImage(BuildOnlineTemplateImage(RandomClasses(random, 40), coarse), "tied");
    int compared = 0, unmatched = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const auto records = RandomRecords(random, random() % 40);
        for (const OnlineClass& record : tied.classes) {
            for (const OnlineTemplate& strokeTemplate : record.templates) {
                // At the unmatched score a dead beam ends the run at once; at -1.0e9 it is carried
                // to the last record. The two must agree with the reference separately.
                for (double threshold : {static_cast<double>(kUnmatchedScore), -1.0e9}) {
                    const float expected = ReferenceMatch(records, strokeTemplate, record.IsKanji(), tied.parameters,
                                                          MatchWeights{}, threshold, nullptr);
                    ASSERT_EQ(Bits(matcher.Match(records, strokeTemplate, record.IsKanji(), tied.parameters,
                                                 MatchWeights{}, threshold)),
                              Bits(expected))
                        << "trial " << trial << ", " << records.size() << " records, " << strokeTemplate.pointCount
                        << " points, threshold " << threshold;
                    ++compared;
                    if (expected <= kUnmatchedScore) ++unmatched;
                }
            }
        }
    }
    EXPECT_GT(compared, 1000);
    EXPECT_GT(unmatched, 50);  // dead beams were met as well
}

TEST_F(MatcherAgainstReference, AlignmentsAndWeightedScoresAreIdentical) {
    std::uniform_real_distribution<float> weight(0.25f, 2.0f);
    int aligned = 0;
    for (int trial = 0; trial < 30; ++trial) {
        const auto records = RandomRecords(random, random() % 40);
        // Three different weights show whether each term is multiplied by its own one, which
        // weights that are equal could hide.
        const MatchWeights weights{weight(random), weight(random), weight(random)};
        for (const OnlineClass& record : model.classes) {
            for (const OnlineTemplate& strokeTemplate : record.templates) {
                std::vector<int> expectedStates, actualStates;
                const float expected = ReferenceMatch(records, strokeTemplate, record.IsKanji(), model.parameters,
                                                      weights, kUnmatchedScore, &expectedStates);
                const float actual =
                    matcher.Align(records, strokeTemplate, record.IsKanji(), model.parameters, weights, actualStates);
                ASSERT_EQ(Bits(actual), Bits(expected)) << "trial " << trial;
                // The states are compared as well as the score, since two paths may tie and the
                // choice between them has to be the same. For refused input both lists are empty.
                ASSERT_EQ(actualStates, expectedStates) << "trial " << trial;
                if (!expectedStates.empty()) ++aligned;
                // The score-only pass under the same weights, unpruned and pruned inside the run.
                for (double threshold : {-1.0e9, static_cast<double>(expected) + 2.0 * (random() % 4)}) {
                    // Align() runs without a threshold, so the pruned scores need this second
                    // comparison through Match(), under weights other than the default ones.
                    const float pruned = ReferenceMatch(records, strokeTemplate, record.IsKanji(), model.parameters,
                                                        weights, threshold, nullptr);
                    ASSERT_EQ(Bits(matcher.Match(records, strokeTemplate, record.IsKanji(), model.parameters, weights,
                                                 threshold)),
                              Bits(pruned))
                        << "trial " << trial << ", threshold " << threshold;
                }
            }
        }
    }
    EXPECT_GT(aligned, 300);
}

// Short templates and patterns where the state limits of the first and last records meet.
TEST_F(MatcherAgainstReference, TightStateLimitsAgree) {
    for (int points = 0; points <= 12; ++points) {
        // The code is a hiragana, so the calls below pass false for kanji, and the points take
        // their indexes from the set for that kind.
        OnlineClassTemplates one{0x82A0, {std::vector<TemplatePoint>(static_cast<std::size_t>(points))}};
        // Each point gets its own transition row while its other indexes stay alike, so reading a
        // neighbouring point by mistake changes the score.
        for (std::size_t p = 0; p < one.templates[0].size(); ++p)
            one.templates[0][p].transition = static_cast<std::uint16_t>(p);
        const OnlineTemplateImage small = ParseOnlineTemplateImage(
            BuildOnlineTemplateImage(std::span<const OnlineClassTemplates>(&one, 1), parameters), "small");
        // The range covers refused patterns, patterns with just enough records and patterns longer
        // than the template. At 6 points and 2 records, for example, the last record is left with
        // state 3 alone.
        for (std::size_t n = 0; n <= 14; ++n) {
            const auto records = RandomRecords(random, n);
            const OnlineTemplate& strokeTemplate = small.classes[0].templates[0];
            std::vector<int> expectedStates, actualStates;
            const float expected = ReferenceMatch(records, strokeTemplate, false, small.parameters, MatchWeights{},
                                                  kUnmatchedScore, &expectedStates);
            // Expected and not asserted, so one run lists all the combinations of sizes that
            // disagree.
            EXPECT_EQ(
                Bits(matcher.Align(records, strokeTemplate, false, small.parameters, MatchWeights{}, actualStates)),
                Bits(expected))
                << points << " points, " << n << " records";
            EXPECT_EQ(actualStates, expectedStates) << points << " points, " << n << " records";
            // A threshold below every score lets a beam that died run on to the end.
            for (double threshold : {static_cast<double>(kUnmatchedScore), -1.0e9}) {
                EXPECT_EQ(
                    Bits(matcher.Match(records, strokeTemplate, false, small.parameters, MatchWeights{}, threshold)),
                    Bits(ReferenceMatch(records, strokeTemplate, false, small.parameters, MatchWeights{}, threshold,
                                        nullptr)))
                    << points << " points, " << n << " records, threshold " << threshold;
            }
        }
    }
}

}  // namespace
}  // namespace velmora
