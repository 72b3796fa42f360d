#include "LatticeManager/VelmoraCharacterRecognizer/OnLineRecognizer/TemplateMatcher.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {
namespace {

// Differences are taken in int16, as the model was trained.
std::int16_t Difference(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a - b); }

// The value that a beam cell passes to the state `step` points on: its score, the step's
// transition term and the pair term of the record's step against the point's pair mean and form
// for that step, for the three steps at once (entry 3 is unused). Each entry is computed with
// the float operations of the scalar recurrence in the same order, so the results are the same
// bit for bit: (score + wt * T[k]) + wp * G_k, G_k = max(((f1*dy^2 + f0*dx^2) + f2*dx*dy) + f3, floor).
struct StepValues {
    alignas(16) float value[4];
};

#if defined(__SSE2__)
static_assert(sizeof(GaussianForm) == 4 * sizeof(float), "a form loads as one vector");

// Inlined: its vector stays in registers in the score-only pass.
inline __attribute__((always_inline)) StepValues ValuesOfSteps(float score, const TemplatePoint& point,
                                                               const TransitionRow& row, std::int16_t dx,
                                                               std::int16_t dy, const MeanEntry* means,
                                                               const GaussianForm* forms, const MatchWeights& weights) {
    const MeanEntry& m0 = means[point.pairMean[0]];
    const MeanEntry& m1 = means[point.pairMean[1]];
    const MeanEntry& m2 = means[point.pairMean[2]];
    // Lanes 0-2 hold the x differences, lanes 4-6 the y differences, wrapped in 16 bits.
    const __m128i d = _mm_sub_epi16(_mm_setr_epi16(dx, dx, dx, 0, dy, dy, dy, 0),
                                    _mm_setr_epi16(m0.x, m1.x, m2.x, 0, m0.y, m1.y, m2.y, 0));
    // Exact 32-bit products of the 16-bit differences: low and high halves, interleaved.
    const __m128i squareLow = _mm_mullo_epi16(d, d);
    const __m128i squareHigh = _mm_mulhi_epi16(d, d);
    const __m128i swapped = _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2));
    const __m128i crossLow = _mm_mullo_epi16(d, swapped);
    const __m128i crossHigh = _mm_mulhi_epi16(d, swapped);
    const __m128 dxx = _mm_cvtepi32_ps(_mm_unpacklo_epi16(squareLow, squareHigh));
    const __m128 dyy = _mm_cvtepi32_ps(_mm_unpackhi_epi16(squareLow, squareHigh));
    const __m128 dxy = _mm_cvtepi32_ps(_mm_unpacklo_epi16(crossLow, crossHigh));

    __m128 f0 = _mm_loadu_ps(reinterpret_cast<const float*>(&forms[point.pairForm[0]]));
    __m128 f1 = _mm_loadu_ps(reinterpret_cast<const float*>(&forms[point.pairForm[1]]));
    __m128 f2 = _mm_loadu_ps(reinterpret_cast<const float*>(&forms[point.pairForm[2]]));
    __m128 f3 = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(f0, f1, f2, f3);  // now f0 holds the three forms' f0, and so on

    __m128 pair = _mm_add_ps(_mm_mul_ps(f1, dyy), _mm_mul_ps(f0, dxx));
    pair = _mm_add_ps(pair, _mm_mul_ps(f2, dxy));
    pair = _mm_add_ps(pair, f3);
    // max returns its second operand unless the first is greater, as the scalar floor does.
    pair = _mm_max_ps(pair, _mm_set1_ps(GaussianForm::kFloor));

    const __m128 transition = _mm_setr_ps(row.step[0], row.step[1], row.step[2], 0.0f);
    const __m128 value =
        _mm_add_ps(_mm_add_ps(_mm_set1_ps(score), _mm_mul_ps(_mm_set1_ps(weights.transition), transition)),
                   _mm_mul_ps(_mm_set1_ps(weights.pair), pair));
    StepValues values;
    _mm_store_ps(values.value, value);
    return values;
}
#else
// Inlined: its vector stays in registers in the score-only pass.
inline __attribute__((always_inline)) StepValues ValuesOfSteps(float score, const TemplatePoint& point,
                                                               const TransitionRow& row, std::int16_t dx,
                                                               std::int16_t dy, const MeanEntry* means,
                                                               const GaussianForm* forms, const MatchWeights& weights) {
    StepValues values{};
    for (int step = 0; step < kStepKinds; ++step) {
        const MeanEntry& mean = means[point.pairMean[step]];
        const float pair = forms[point.pairForm[step]].LogLikelihood(Difference(dx, mean.x), Difference(dy, mean.y));
        values.value[step] = score + weights.transition * row.step[step] + weights.pair * pair;
    }
    return values;
}
#endif

// Adds to values[r] the weighted position term of record (x, y) at the point of states[r] + 1, for
// r < count, with the scalar recurrence's float operations in its order:
// value + wq * max(((f1*dy^2 + f0*dx^2) + f2*dx*dy) + f3, floor).
#if defined(__SSE2__)
// The unweighted position terms at the points at[0..3] for one record.
inline __attribute__((always_inline)) __m128 PositionTerms(const int* at, std::int16_t x, std::int16_t y,
                                                           const TemplatePoint* points, const MeanEntry* means,
                                                           const GaussianForm* forms) {
    const TemplatePoint& p0 = points[at[0]];
    const TemplatePoint& p1 = points[at[1]];
    const TemplatePoint& p2 = points[at[2]];
    const TemplatePoint& p3 = points[at[3]];
    const MeanEntry& m0 = means[p0.positionMean];
    const MeanEntry& m1 = means[p1.positionMean];
    const MeanEntry& m2 = means[p2.positionMean];
    const MeanEntry& m3 = means[p3.positionMean];
    // Lanes 0-3 the x differences, 4-7 the y differences, wrapped in 16 bits.
    const __m128i d = _mm_sub_epi16(_mm_setr_epi16(x, x, x, x, y, y, y, y),
                                    _mm_setr_epi16(m0.x, m1.x, m2.x, m3.x, m0.y, m1.y, m2.y, m3.y));
    const __m128i squareLow = _mm_mullo_epi16(d, d);
    const __m128i squareHigh = _mm_mulhi_epi16(d, d);
    const __m128i swapped = _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2));
    const __m128i crossLow = _mm_mullo_epi16(d, swapped);
    const __m128i crossHigh = _mm_mulhi_epi16(d, swapped);
    const __m128 dxx = _mm_cvtepi32_ps(_mm_unpacklo_epi16(squareLow, squareHigh));
    const __m128 dyy = _mm_cvtepi32_ps(_mm_unpackhi_epi16(squareLow, squareHigh));
    const __m128 dxy = _mm_cvtepi32_ps(_mm_unpacklo_epi16(crossLow, crossHigh));

    __m128 f0 = _mm_loadu_ps(reinterpret_cast<const float*>(&forms[p0.positionForm]));
    __m128 f1 = _mm_loadu_ps(reinterpret_cast<const float*>(&forms[p1.positionForm]));
    __m128 f2 = _mm_loadu_ps(reinterpret_cast<const float*>(&forms[p2.positionForm]));
    __m128 f3 = _mm_loadu_ps(reinterpret_cast<const float*>(&forms[p3.positionForm]));
    _MM_TRANSPOSE4_PS(f0, f1, f2, f3);

    __m128 term = _mm_add_ps(_mm_mul_ps(f1, dyy), _mm_mul_ps(f0, dxx));
    term = _mm_add_ps(term, _mm_mul_ps(f2, dxy));
    term = _mm_add_ps(term, f3);
    return _mm_max_ps(term, _mm_set1_ps(GaussianForm::kFloor));
}

void AddPositionTerms(const int* states, float* values, int count, std::int16_t x, std::int16_t y,
                      const TemplatePoint* points, const MeanEntry* means, const GaussianForm* forms, float weight) {
    for (int r = 0; r < count; r += 4) {
        // Lanes past the count repeat the last state; their results are not stored.
        int at[4];
        for (int k = 0; k < 4; ++k) at[k] = states[std::min(r + k, count - 1)] + 1;
        const __m128 term = PositionTerms(at, x, y, points, means, forms);
        alignas(16) float sums[4];
        _mm_store_ps(sums, _mm_add_ps(_mm_loadu_ps(values + r), _mm_mul_ps(_mm_set1_ps(weight), term)));
        for (int k = 0; k < 4 && r + k < count; ++k) values[r + k] = sums[k];
    }
}

// Lanes where mask is set take a, the others b.
inline __m128 Select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

// The largest of the four lanes, in every lane (no lane is NaN).
inline __m128 LargestLane(__m128 v) {
    v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
}

// A beam cell's three step values on the window of four states from `low`: at its own offset
// (0 or 1), kUnmatchedScore in the lanes it does not reach.
inline __m128 OnWindow(const StepValues& values, int offset) {
    const __m128 v = _mm_load_ps(values.value);
    const __m128 unmatched = _mm_set1_ps(kUnmatchedScore);
    if (offset == 0) return Select(_mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0)), v, unmatched);
    return Select(_mm_castsi128_ps(_mm_setr_epi32(0, -1, -1, -1)),
                  _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)), unmatched);
}
#else
void AddPositionTerms(const int* states, float* values, int count, std::int16_t x, std::int16_t y,
                      const TemplatePoint* points, const MeanEntry* means, const GaussianForm* forms, float weight) {
    for (int r = 0; r < count; ++r) {
        const TemplatePoint& at = points[states[r] + 1];
        const MeanEntry& mean = means[at.positionMean];
        values[r] += weight * forms[at.positionForm].LogLikelihood(Difference(x, mean.x), Difference(y, mean.y));
    }
}
#endif

}  // namespace

// The states that record i reached, in state order: those from the lower beam cell, then those
// from the higher one that the first run did not cover.
std::span<const int> TemplateMatcher::ReachedInOrder(const Beam& beam, int first, int last, int record,
                                                     const int* reachedAt, std::array<int, kMostReachedStates>& order) {
    if (beam.size == 0) return {};
    int low = beam.cells[0].state;
    int high = beam.size > 1 ? beam.cells[1].state : low;
    if (low > high) std::swap(low, high);
    std::size_t count = 0;
    for (int s = std::max(low, first); s <= std::min(low + kStepKinds - 1, last); ++s)
        if (reachedAt[s] == record) order[count++] = s;
    for (int s = std::max({high, low + kStepKinds, first}); s <= std::min(high + kStepKinds - 1, last); ++s)
        if (reachedAt[s] == record) order[count++] = s;
    return {order.data(), count};
}

struct TemplateMatcher::Pass {
    std::span<const FeatureRecord> records;
    int n;     // records
    int m;     // template points
    int half;  // the records that a template needs at least
    const TemplatePoint* points;
    const TransitionRow* rows;
    const MeanEntry* pairMeans;
    const GaussianForm* pairForms;
    const MeanEntry* positionMeans;
    const GaussianForm* positionForms;
    const MatchWeights& weights;

    static Pass Of(std::span<const FeatureRecord> records, const OnlineTemplate& strokeTemplate, bool kanji,
                   const OnlineParameters& parameters, const MatchWeights& weights) {
        const OnlineParameterSet& set = parameters.SetFor(kanji);
        const int n = static_cast<int>(records.size());
        const int m = strokeTemplate.pointCount;
        return Pass{records,
                    n,
                    m,
                    static_cast<int>((m - 1) * 0.5),
                    strokeTemplate.decoded,
                    parameters.transitions.data(),
                    set.pairMeans.data(),
                    set.pairForms.data(),
                    set.positionMeans.data(),
                    set.positionForms.data(),
                    weights};
    }

    // State s aligns a record with template point s + 1; point 0 is the start before the first
    // record. Early records cannot have gone far, late ones must still reach the end.
    int LastStateOfTemplate() const { return m - 2; }
    int FirstState(int j) const { return j >= n - half ? std::max(0, m - 3 - 2 * (n - 1 - j)) : 0; }
    int LastState(int j) const { return j < half ? std::min(LastStateOfTemplate(), 2 * j + 1) : LastStateOfTemplate(); }
};

// Each record advances at most two points, so a template needs half its steps in records.
bool TemplateMatcher::CanFit(int records, int points) {
    return records >= 2 && points >= 3 && records >= static_cast<int>((points - 1) * 0.5);
}

float TemplateMatcher::Match(std::span<const FeatureRecord> records, const OnlineTemplate& strokeTemplate, bool kanji,
                             const OnlineParameters& parameters, const MatchWeights& weights, double pruningThreshold) {
    stopped_ = false;
    // Templates that cannot fit are common among a class's variants: turn them away before the
    // DP's setup.
    if (!CanFit(static_cast<int>(records.size()), strokeTemplate.pointCount)) return kUnmatchedScore;
    return Score(Pass::Of(records, strokeTemplate, kanji, parameters, weights), pruningThreshold, stopped_);
}

float TemplateMatcher::Align(std::span<const FeatureRecord> records, const OnlineTemplate& strokeTemplate, bool kanji,
                             const OnlineParameters& parameters, const MatchWeights& weights,
                             std::vector<int>& states) {
    return Run(records, strokeTemplate, kanji, parameters, weights, kUnmatchedScore, &states);
}

float TemplateMatcher::Run(std::span<const FeatureRecord> records, const OnlineTemplate& strokeTemplate, bool kanji,
                           const OnlineParameters& parameters, const MatchWeights& weights, double pruningThreshold,
                           std::vector<int>* states) {
    if (states) states->clear();
    stopped_ = false;
    const int n = static_cast<int>(records.size());
    const int m = strokeTemplate.pointCount;
    if (!CanFit(n, m)) return kUnmatchedScore;
    const Pass pass = Pass::Of(records, strokeTemplate, kanji, parameters, weights);

    ResetCells(static_cast<std::size_t>(m - 1));
    if (states) beams_.clear();
    Beam beam = StartBeam(pass);
    if (states) beams_.push_back(beam);
    for (int i = 1; i < n; ++i) {
        Spread(pass, beam, i);
        beam = RankReached(pass, beam, i);
        if (beam.cells[0].score <= pruningThreshold) {
            stopped_ = true;
            return beam.cells[0].score;
        }
        if (states) beams_.push_back(beam);
    }
    const int end = Leave(pass);
    if (states) TraceBack(end, n, *states);
    return cells_[static_cast<std::size_t>(end)];
}

float TemplateMatcher::Score(const Pass& pass, double pruningThreshold, bool& stopped) {
    // The states a record reached, ascending, with their values: what the DP row holds of that
    // record. Its two beam cells reach at most six; the position terms read whole groups of four.
    constexpr std::size_t kListLength = (kMostReachedStates + 3) / 4 * 4;
    std::array<int, kListLength> states{};
    std::array<float, kListLength> values{};
    int reached = 0;
    Beam beam = StartBeam(pass);
    for (int i = 1; i < pass.n; ++i) {
        const int first = pass.FirstState(i);
        const int last = pass.LastState(i);
        const FeatureRecord& previous = pass.records[static_cast<std::size_t>(i - 1)];
        const FeatureRecord& record = pass.records[static_cast<std::size_t>(i)];
        reached = 0;
        Beam next;
        next.size = std::min(2, last - first + 1);
#if defined(__SSE2__)
        // Most steps: the two beam cells on neighbouring states, which reach the four states from
        // the lower one on; each lane is one state of the general path below.
        if (beam.size == 2 &&
            (beam.cells[0].state - beam.cells[1].state == 1 || beam.cells[1].state - beam.cells[0].state == 1)) {
            const int a = beam.cells[0].state;
            const int b = beam.cells[1].state;
            const int low = std::min(a, b);
            const TemplatePoint& pointA = pass.points[a + 1];
            const TemplatePoint& pointB = pass.points[b + 1];
            const StepValues fromA =
                ValuesOfSteps(beam.cells[0].score, pointA, pass.rows[pointA.transition], previous.dx, previous.dy,
                              pass.pairMeans, pass.pairForms, pass.weights);
            const StepValues fromB =
                ValuesOfSteps(beam.cells[1].score, pointB, pass.rows[pointB.transition], previous.dx, previous.dy,
                              pass.pairMeans, pass.pairForms, pass.weights);
            const __m128 unmatched = _mm_set1_ps(kUnmatchedScore);
            // The first cell's value, then the second's where it is greater.
            const __m128 valueA = OnWindow(fromA, a - low);
            const __m128 valueB = OnWindow(fromB, b - low);
            __m128 value = Select(_mm_cmpgt_ps(valueA, unmatched), valueA, unmatched);
            value = Select(_mm_cmpgt_ps(valueB, value), valueB, value);
            // Only the lanes inside the record's states are reached.
            const int lowLane = std::max(first - low, 0);
            const int highLane = std::min(last - low, 3);
            if (lowLane <= highLane) {
                int at[4];
                for (int k = 0; k < 4; ++k) at[k] = std::min(low + k, last) + 1;
                value = _mm_add_ps(value, _mm_mul_ps(_mm_set1_ps(pass.weights.position),
                                                     PositionTerms(at, record.x, record.y, pass.points,
                                                                   pass.positionMeans, pass.positionForms)));
                alignas(16) float lanes[4];
                _mm_store_ps(lanes, value);
                const __m128i laneBits = _mm_setr_epi32(1, 2, 4, 8);
                const int reachedBits = ((1 << (highLane + 1)) - 1) & ~((1 << lowLane) - 1);
                const auto lanesOf = [&](int bits) {
                    return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(laneBits, _mm_set1_epi32(bits)), laneBits));
                };
                // A lane enters as Enter takes it in state order: above the unmatched score, and
                // the first of equal values ahead; the second cell is the first best of the rest.
                const int enters = _mm_movemask_ps(_mm_cmpgt_ps(value, unmatched)) & reachedBits;
                if (enters != 0) {
                    const __m128 candidates = Select(lanesOf(enters), value, unmatched);
                    const int best =
                        __builtin_ctz(_mm_movemask_ps(_mm_cmpeq_ps(candidates, LargestLane(candidates))) & enters);
                    next.cells[0] = {low + best, lanes[best], 0};
                    const int rest = enters & ~(1 << best);
                    if (rest != 0 && next.size == 2) {
                        const __m128 others = Select(lanesOf(rest), value, unmatched);
                        const int second =
                            __builtin_ctz(_mm_movemask_ps(_mm_cmpeq_ps(others, LargestLane(others))) & rest);
                        next.cells[1] = {low + second, lanes[second], 0};
                    }
                }
                if (i == pass.n - 1) {
                    for (int k = lowLane; k <= highLane; ++k) {
                        states[static_cast<std::size_t>(reached)] = low + k;
                        values[static_cast<std::size_t>(reached)] = lanes[k];
                        ++reached;
                    }
                }
            }
        } else
#endif
        {
            if (beam.size > 0) {
                const int a = beam.cells[0].state;
                const int b = beam.size > 1 ? beam.cells[1].state : a;
                const TemplatePoint& pointA = pass.points[a + 1];
                const StepValues fromA =
                    ValuesOfSteps(beam.cells[0].score, pointA, pass.rows[pointA.transition], previous.dx, previous.dy,
                                  pass.pairMeans, pass.pairForms, pass.weights);
                StepValues fromB = fromA;
                if (beam.size > 1) {
                    const TemplatePoint& pointB = pass.points[b + 1];
                    fromB = ValuesOfSteps(beam.cells[1].score, pointB, pass.rows[pointB.transition], previous.dx,
                                          previous.dy, pass.pairMeans, pass.pairForms, pass.weights);
                }
                const int low = std::min(a, b);
                const int high = std::max(a, b);
                // A state takes the first beam cell's value, then the second's where it is greater,
                // as the row's cells do.
                const auto add = [&](int s) {
                    float value = kUnmatchedScore;
                    if (s >= a && s < a + kStepKinds && fromA.value[s - a] > value) value = fromA.value[s - a];
                    if (beam.size > 1 && s >= b && s < b + kStepKinds && fromB.value[s - b] > value)
                        value = fromB.value[s - b];
                    states[static_cast<std::size_t>(reached)] = s;
                    values[static_cast<std::size_t>(reached)] = value;
                    ++reached;
                };
                for (int s = std::max(low, first); s <= std::min(low + kStepKinds - 1, last); ++s) add(s);
                for (int s = std::max({high, low + kStepKinds, first}); s <= std::min(high + kStepKinds - 1, last); ++s)
                    add(s);
            }
            if (reached > 0)
                AddPositionTerms(states.data(), values.data(), reached, record.x, record.y, pass.points,
                                 pass.positionMeans, pass.positionForms, pass.weights.position);
            for (int r = 0; r < reached; ++r)
                Enter(next, {states[static_cast<std::size_t>(r)], values[static_cast<std::size_t>(r)], 0});
        }
        while (next.size > 0 && next.cells[next.size - 1].score == kUnmatchedScore) --next.size;
        beam = next;
        if (beam.cells[0].score <= pruningThreshold) {
            stopped = true;
            return beam.cells[0].score;
        }
    }
    // Leave as the row does: a state the last record did not reach leaves from kUnmatchedScore,
    // and a single end state takes both terms in turn.
    const int first = pass.FirstState(pass.n - 1);
    const int last = pass.LastState(pass.n - 1);
    const auto valueAt = [&](int s) {
        for (int r = 0; r < reached; ++r)
            if (states[static_cast<std::size_t>(r)] == s) return values[static_cast<std::size_t>(r)];
        return kUnmatchedScore;
    };
    const float leaveFirst = pass.weights.transition * pass.rows[pass.points[first + 1].transition].step[2];
    const float leaveLast = pass.weights.transition * pass.rows[pass.points[last + 1].transition].step[1];
    if (first == last) return (valueAt(first) + leaveFirst) + leaveLast;
    const float fromFirst = valueAt(first) + leaveFirst;
    const float fromLast = valueAt(last) + leaveLast;
    return fromLast >= fromFirst ? fromLast : fromFirst;
}

// A record reaches at most six states (three from each of its two beam cells), so only those
// cells are touched: a cell holds a value of record i only while reachedAt[s] == i, and is reset
// to kUnmatchedScore when record i first reaches it.
void TemplateMatcher::Reach(int s, int record) {
    const auto at = static_cast<std::size_t>(s);
    if (reachedAt_[at] == record) return;
    reachedAt_[at] = record;
    cells_[at] = kUnmatchedScore;
}

TemplateMatcher::Beam TemplateMatcher::StartBeam(const Pass& pass) {
    const TransitionRow& start = pass.rows[pass.points[0].transition];
    Beam beam;
    beam.cells[0] = {0, pass.weights.transition * start.step[1]};
    beam.cells[1] = {1, pass.weights.transition * start.step[2]};
    beam.size = 2;
    return beam;
}

void TemplateMatcher::Spread(const Pass& pass, const Beam& beam, int i) {
    const int first = pass.FirstState(i);
    const int last = pass.LastState(i);
    const FeatureRecord& previous = pass.records[static_cast<std::size_t>(i - 1)];
    float* const cells = cells_.data();
    std::uint8_t* const origins = origins_.data();
    for (int b = 0; b < beam.size; ++b) {
        const BeamCell from = beam.cells[b];
        const TemplatePoint& fromPoint = pass.points[from.state + 1];
        const StepValues values = ValuesOfSteps(from.score, fromPoint, pass.rows[fromPoint.transition], previous.dx,
                                                previous.dy, pass.pairMeans, pass.pairForms, pass.weights);
        const int top = std::min(from.state + kStepKinds - 1, last);
        for (int s = std::max(from.state, first); s <= top; ++s) {
            Reach(s, i);
            const float value = values.value[s - from.state];
            if (value > cells[s]) {
                cells[s] = value;
                origins[s] = static_cast<std::uint8_t>(b);
            }
        }
    }
}

TemplateMatcher::Beam TemplateMatcher::RankReached(const Pass& pass, const Beam& beam, int i) {
    const int first = pass.FirstState(i);
    const int last = pass.LastState(i);
    const FeatureRecord& record = pass.records[static_cast<std::size_t>(i)];
    float* const cells = cells_.data();
    std::array<int, kMostReachedStates> order{};
    // In state order, so that a tie keeps the earlier cell ahead.
    Beam next;
    next.size = std::min(2, last - first + 1);
    for (const int s : ReachedInOrder(beam, first, last, i, reachedAt_.data(), order)) {
        const TemplatePoint& at = pass.points[s + 1];
        const MeanEntry& mean = pass.positionMeans[at.positionMean];
        cells[s] += pass.weights.position * pass.positionForms[at.positionForm].LogLikelihood(
                                                Difference(record.x, mean.x), Difference(record.y, mean.y));
        Enter(next, {s, cells[s], origins_[static_cast<std::size_t>(s)]});
    }
    // Trimming leaves the best cell, which decides on pruning, as it is.
    while (next.size > 0 && next.cells[next.size - 1].score == kUnmatchedScore) --next.size;
    return next;
}

int TemplateMatcher::Leave(const Pass& pass) {
    // From the template's last point by one step, or from the one before by two. A state that
    // the last record did not reach leaves from kUnmatchedScore.
    const int first = pass.FirstState(pass.n - 1);
    const int last = pass.LastState(pass.n - 1);
    Reach(first, pass.n - 1);
    Reach(last, pass.n - 1);
    float* const cells = cells_.data();
    cells[first] += pass.weights.transition * pass.rows[pass.points[first + 1].transition].step[2];
    cells[last] += pass.weights.transition * pass.rows[pass.points[last + 1].transition].step[1];
    return cells[last] >= cells[first] ? last : first;
}

void TemplateMatcher::ResetCells(std::size_t stateCount) {
    if (cells_.size() < stateCount) {
        cells_.resize(stateCount);
        reachedAt_.resize(stateCount);
        origins_.resize(stateCount);
    }
    std::fill_n(reachedAt_.begin(), stateCount, -1);
    std::fill_n(origins_.begin(), stateCount, std::uint8_t{0});
}

void TemplateMatcher::Enter(Beam& next, const BeamCell& cell) {
    if (next.cells[0].score < cell.score) {
        if (next.size == 2) next.cells[1] = next.cells[0];
        next.cells[0] = cell;
    } else if (next.size == 2 && next.cells[1].score < cell.score) {
        next.cells[1] = cell;
    }
}

void TemplateMatcher::TraceBack(int end, int records, std::vector<int>& states) const {
    // Back through the beams: each record's cell names the previous record's beam place.
    states.assign(static_cast<std::size_t>(records), end);
    int place = origins_[static_cast<std::size_t>(end)];
    for (int i = records - 2; i >= 0; --i) {
        const BeamCell& cell = beams_[static_cast<std::size_t>(i)].cells[place];
        states[i] = cell.state;
        place = cell.origin;
    }
}

}  // namespace velmora
