// Splitting one provisional line of groups into final lines: every run of consecutive groups
// (up to kLongestRun) is fitted with a straight line and described by run features; a beam
// search over the cut positions picks the path of runs with the best discriminant score.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/Diagnostics.h"
#include "Common/EngineException.h"
#include "Common/IndexRangeTable.h"
#include "LatticeManager/Segmentation/ProjectedExtents.h"
#include "LatticeManager/Segmentation/TextLineHypotheses.h"
#include "LatticeManager/Segmentation/TextLineSet.h"

namespace velmora {
namespace {

constexpr int kLongestRun = 100;
// The runs a provisional line offers, about its groups times the longest run, bound the work of
// its split (fits, gaps, pair keys). A row of a few hundred groups is far longer than real
// writing; past that the longest run shrinks so that the work grows only with the groups. Ink
// of thousands of small strokes in one row then still splits in a second.
constexpr int kRunBudget = 400 * kLongestRun;
constexpr int kShortestLongestRun = 10;

int LongestRun(int groups) {
    if (groups <= kRunBudget / kLongestRun) return std::min(groups, kLongestRun);
    return std::max(kShortestLongestRun, kRunBudget / groups);
}
constexpr int kBeamWidth = 5;
constexpr float kInvalid = -1e10f;
constexpr float kEighthTurn = 0.78539815f;   // pi / 4
constexpr float kThicknessLimit = 4.0f;      // x scale and x average size

// Discriminant weights over the path features RS_ERR sum, LN_NUM sum, COM_AREA sum and
// run count times the smallest LN_HEI, INN_DIST and OFF_LEN, then the bias. The logistic
// variant squashes the same score.
constexpr float kPathWeights[7] = {1.0922f, 3.3762f, 0.9439f, 1.8742f, 0.2552f, 0.0968f, 0.0f};
// The additive variant: RS_ERR, LN_NUM for runs, TMP_DIST, COM_AREA for pairs.
constexpr float kAdditiveWeights[4] = {0.2256f, 2.6913f, 0.5418f, 0.2098f};

enum class Method { Linear, Logistic, Additive };

enum RunKey { RS_ERR, LN_NUM, LN_HEI, INN_DIST, OFF_LEN, kRunKeyCount };

}  // namespace

class TextLineSplitter {
public:
    using RunFit = CTxtLnSet::RunFit;

    TextLineSplitter(const CTxtLnSet& set, const std::vector<int>& groups, Method method)
        : set_(set),
          groups_(groups),
          method_(method),
          g_(static_cast<int>(groups.size())),
          b_(LongestRun(g_)),
          runKeys_(matrix3D(0, kRunKeyCount - 1, 1, g_, 1, b_)) {}

    // The runs [start, end) of the best path, in order.
    std::vector<std::pair<int, int>> Split() {
        FitCandidates();
        ChooseScale();
        for (int i = 1; i <= g_; ++i)
            for (int l = 1; l <= std::min(i, b_); ++l) ComputeRunKeys(i, l);
        return method_ == Method::Additive ? SearchAdditive() : SearchBeam();
    }

private:
    const RunFit& Fit(int end, int length) const {
        return fits_[static_cast<std::size_t>(end - 1) * static_cast<std::size_t>(b_) +
                     static_cast<std::size_t>(length - 1)];
    }
    bool Invalid(int end, int length) const {
        return invalid_[static_cast<std::size_t>(end - 1) * static_cast<std::size_t>(b_) +
                        static_cast<std::size_t>(length - 1)];
    }

    void FitCandidates() {
        fits_.resize(static_cast<std::size_t>(g_) * static_cast<std::size_t>(b_));
        invalid_.assign(fits_.size(), false);
        for (int i = 1; i <= g_; ++i)
            for (int l = 1; l <= std::min(i, b_); ++l)
                fits_[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(b_) +
                      static_cast<std::size_t>(l - 1)] = set_.FitRun(groups_.data() + (i - l), l);
    }

    // The length unit of every feature: the largest group height of a roughly horizontal line
    // (width of a vertical one), or the average stroke size for lines of fewer than three groups.
    void ChooseScale() {
        x_ = set_.averageSize_;
        if (g_ >= 3) {
            float width = -1e10f, height = -1e10f;
            for (int g : groups_) {
                width = std::max(width, set_.groups_[static_cast<std::size_t>(g)].box.Width());
                height = std::max(height, set_.groups_[static_cast<std::size_t>(g)].box.Height());
            }
            const CPoint2D direction = set_.FitRun(groups_.data(), g_).direction;
            const bool horizontal =
                direction.AngleTo({1.0f, 0.0f}) < kEighthTurn || direction.AngleTo({-1.0f, 0.0f}) < kEighthTurn;
            x_ = horizontal ? height : width;
        }
        if (x_ <= kTiny) x_ = kTiny;
    }

    void ComputeRunKeys(int end, int length) {
        const RunFit& fit = Fit(end, length);
        const bool invalid =
            fit.thickness > kThicknessLimit * x_ && fit.thickness > kThicknessLimit * set_.averageSize_;
        invalid_[static_cast<std::size_t>(end - 1) * static_cast<std::size_t>(b_) +
                 static_cast<std::size_t>(length - 1)] = invalid;
        if (invalid) {
            for (int key = 0; key < kRunKeyCount; ++key) runKeys_(key, end, length) = kInvalid;
            return;
        }
        const float g = InnerGap(end - length, length, fit) / x_;
        const float o = PenMove(end - length, length, fit) / x_;
        runKeys_(RS_ERR, end, length) = -fit.residual / (x_ * x_);
        runKeys_(LN_NUM, end, length) = -1.0f;
        runKeys_(LN_HEI, end, length) = -(fit.thickness / x_) * (fit.thickness / x_);
        runKeys_(INN_DIST, end, length) = -g * g;
        runKeys_(OFF_LEN, end, length) = -o * o;
    }

    // The largest gap between the groups' extents projected onto the run's axis, after
    // overlapping extents are merged.
    float InnerGap(int start, int length, const RunFit& fit) const {
        const CLine axis = CLine::WithNormal(fit.normal, {0.0f, 0.0f});
        std::vector<CSegment> segments;
        for (int k = start; k < start + length; ++k) {
            const auto& hull = set_.groups_[static_cast<std::size_t>(groups_[static_cast<std::size_t>(k)])].hull;
            if (hull.empty()) continue;
            const ExtremeResult extreme = ExtremePoints(static_cast<int>(hull.size()), hull.data(), fit.direction);
            CSegment s = CSegment(hull[static_cast<std::size_t>(extreme.largest)],
                                  hull[static_cast<std::size_t>(extreme.smallest)])
                             .ProjectOnto(axis);
            if ((s.p1 - s.p0).Dot(fit.direction) < 0) s = s.Reversed();
            segments.push_back(s);
        }
        if (segments.size() <= 1) return 0.0f;
        CPoint2D startPoint = segments[0].p0;
        for (const auto& s : segments)
            for (const CPoint2D& p : {s.p0, s.p1})
                if (p.Dot(fit.direction) < startPoint.Dot(fit.direction)) startPoint = p;
        std::vector<float> distance;
        for (const auto& s : segments) distance.push_back(s.p0.DistanceTo(startPoint));
        return LargestGapBetweenExtents(std::move(segments), std::move(distance));
    }

    // The longest pen-up move into a group of the run, projected onto the run's axis.
    float PenMove(int start, int length, const RunFit& fit) const {
        const CLine axis = CLine::WithNormal(fit.normal, {0.0f, 0.0f});
        float longest = 0.0f;
        for (int k = start + 1; k < start + length; ++k) {
            const int stroke = set_.groups_[static_cast<std::size_t>(groups_[static_cast<std::size_t>(k)])].first;
            const auto& before = set_.strokes_[static_cast<std::size_t>(stroke) - 1];
            const auto& after = set_.strokes_[static_cast<std::size_t>(stroke)];
            if (before.pointCount == 0 || after.pointCount == 0) continue;
            const CSegment move(set_.points_[static_cast<std::size_t>(before.firstPoint + before.pointCount - 1)],
                                set_.points_[static_cast<std::size_t>(after.firstPoint)]);
            longest = std::max(longest, move.ProjectOnto(axis).Length());
        }
        return longest;
    }

    // The area common to the region around the end of the previous run and the region ahead of
    // the start of the current one: large when the second run continues the first.
    static float CommonArea(const RunFit& previous, const RunFit& current) {
        const CPolygon a = previous.endSide.Parallelogram(previous.length / 3.0f, previous.direction, 2);
        const CPoint2D r0 = current.rectangle.GetVertex(0);
        const CPoint2D r1 = current.rectangle.GetVertex(1);
        CPoint2D writing = r1 - r0;
        if (current.firstPoint.DistanceToLine(CLine::WithNormal(current.direction, r1)) <
            current.firstPoint.DistanceToLine(CLine::WithNormal(current.direction, r0)))
            writing = -writing;
        const CPolygon b = current.startSide.Parallelogram(current.length / 3.0f, writing, 1);
        if (a.Against(b) == 1) return a.Area();
        if (b.Against(a) == 1) return b.Area();
        if (a.Area() > kCoincidence && b.Area() > kCoincidence && a.Against(b) == -1) {
            CPolygon common;
            if (a.IntersectConvex(b, common)) return common.Area();
        }
        return 0.0f;
    }

    // The squared closeness of two runs: the nearer of their facing sides and of the strokes
    // written just before and just after the joint, in units of the scale.
    float TemporalDistance(int previousEnd, const RunFit& previous, int end, int length, const RunFit& current) const {
        float t = previous.endSide.DistanceTo(current.startSide);
        const auto& last = set_.groups_[static_cast<std::size_t>(groups_[static_cast<std::size_t>(previousEnd - 1)])];
        const auto& next = set_.groups_[static_cast<std::size_t>(groups_[static_cast<std::size_t>(end - length)])];
        const CCurve first = set_.StrokeCurve(next.first);
        float d = first.DistanceTo(set_.StrokeCurve(last.last));
        if (last.last > last.first) d = std::min(d, first.DistanceTo(set_.StrokeCurve(last.last - 1)));
        t = std::min(t, d);
        return (t / x_) * (t / x_);
    }

    // Pair keys of (previous run ending where the current starts, current run), memoised: the
    // search asks only for the pairs its hypotheses reach.
    struct PairKeys {
        float commonArea;
        float temporalDistance;
    };
    PairKeys Pair(int end, int length, int previousLength) {
        if (end - length == 0) {
            const float first = Invalid(end, length) ? kInvalid : 0.0f;
            return {first, first};
        }
        const std::uint64_t key = (static_cast<std::uint64_t>(end) << 40) | (static_cast<std::uint64_t>(length) << 20) |
                                  static_cast<std::uint64_t>(previousLength);
        if (auto found = pairs_.find(key); found != pairs_.end()) return found->second;
        const int previousEnd = end - length;
        PairKeys keys{kInvalid, kInvalid};
        if (!Invalid(end, length) && !Invalid(previousEnd, previousLength)) {
            const RunFit& previous = Fit(previousEnd, previousLength);
            const RunFit& current = Fit(end, length);
            keys.commonArea = -CommonArea(previous, current) / (x_ * x_);
            keys.temporalDistance =
                method_ == Method::Additive ? TemporalDistance(previousEnd, previous, end, length, current) : 0.0f;
        }
        pairs_.emplace(key, keys);
        return keys;
    }

    // Runs of the path ending with hypothesis `place` at position `end`, as (end, length), last first.
    std::vector<std::pair<int, int>> Walk(const std::vector<std::vector<LineHypothesis>>& lists, int end,
                                          int place) const {
        std::vector<std::pair<int, int>> runs;
        while (end > 0) {
            const LineHypothesis& h = lists[static_cast<std::size_t>(end)][static_cast<std::size_t>(place)];
            runs.emplace_back(end, h.lastLength);
            end -= h.lastLength;
            place = h.predecessor;
        }
        return runs;
    }

    // The path of `before` extended by the run [end - length, end), scored.
    LineHypothesis Extend(const LineHypothesis& before, int end, int length) {
        LineHypothesis h;
        h.lastLength = length;
        h.runCount = before.runCount + 1;
        h.sums[0] = before.sums[0] + runKeys_(RS_ERR, end, length);
        h.sums[1] = before.sums[1] + runKeys_(LN_NUM, end, length);
        h.sums[2] = before.sums[2] + Pair(end, length, before.lastLength).commonArea;
        const float values[3] = {runKeys_(LN_HEI, end, length), runKeys_(INN_DIST, end, length),
                                 runKeys_(OFF_LEN, end, length)};
        for (int m = 0; m < 3; ++m)
            h.minima[m] = before.runCount == 0 ? values[m] : std::min(before.minima[m], values[m]);
        const float k = static_cast<float>(h.runCount);
        const float f[6] = {h.sums[0], h.sums[1], h.sums[2], k * h.minima[0], k * h.minima[1], k * h.minima[2]};
        float score = kPathWeights[6];
        for (int m = 0; m < 6; ++m) score += kPathWeights[m] * f[m];
        if (method_ == Method::Logistic) score = 1.0f / (1.0f + std::exp(-score));
        h.cost = -score;
        return h;
    }

    std::vector<std::pair<int, int>> RunsOfBest(const std::vector<std::vector<LineHypothesis>>& lists) const {
        auto runs = Walk(lists, g_, 0);
        std::reverse(runs.begin(), runs.end());
        std::vector<std::pair<int, int>> result;
        for (const auto& [end, length] : runs) result.emplace_back(end - length, end);
        return result;
    }

    std::vector<std::pair<int, int>> SearchBeam() {
        std::vector<std::vector<LineHypothesis>> lists(static_cast<std::size_t>(g_) + 1);
        lists[0].push_back({});
        for (int i = 1; i <= g_; ++i)
            for (int l = 1; l <= b_ && i - l >= 0; ++l) {
                const int p = i - l;
                for (std::size_t place = 0; place < lists[static_cast<std::size_t>(p)].size(); ++place) {
                    LineHypothesis h = Extend(lists[static_cast<std::size_t>(p)][place], i, l);
                    h.predecessor = static_cast<int>(place);
                    OfferLineHypothesis(lists[static_cast<std::size_t>(i)], h, kBeamWidth);
                }
            }
        return RunsOfBest(lists);
    }

    std::vector<std::pair<int, int>> SearchAdditive() {
        std::vector<std::vector<LineHypothesis>> lists(static_cast<std::size_t>(g_) + 1);
        lists[0].push_back({});
        const float* w = kAdditiveWeights;
        for (int i = 1; i <= g_; ++i)
            for (int l = 1; l <= b_ && i - l >= 0; ++l) {
                const int p = i - l;
                for (std::size_t place = 0; place < lists[static_cast<std::size_t>(p)].size(); ++place) {
                    const LineHypothesis& before = lists[static_cast<std::size_t>(p)][place];
                    const PairKeys pair = Pair(i, l, before.lastLength);
                    const float run = w[0] * runKeys_(RS_ERR, i, l) + w[1] * runKeys_(LN_NUM, i, l);
                    LineHypothesis h;
                    h.cost = before.cost - run - (w[2] * pair.temporalDistance + w[3] * pair.commonArea);
                    h.lastLength = l;
                    h.predecessor = static_cast<int>(place);
                    h.runCount = before.runCount + 1;
                    OfferLineHypothesis(lists[static_cast<std::size_t>(i)], h, 1);
                }
            }
        return RunsOfBest(lists);
    }

    const CTxtLnSet& set_;
    const std::vector<int>& groups_;
    Method method_;
    int g_;
    int b_;
    float x_ = 1.0f;
    std::vector<RunFit> fits_;
    std::vector<bool> invalid_;
    FloatTable3 runKeys_;
    std::unordered_map<std::uint64_t, PairKeys> pairs_;
};

void CTxtLnSet::SplitLine(const std::vector<int>& groups) {
    if (groups.size() == 1) {
        lines_.push_back({groups, FitRun(groups.data(), 1)});
        return;
    }
    Method method;
    if (method_ == "BS_LDF") {
        method = Method::Linear;
    } else if (method_ == "BS_LR") {
        method = Method::Logistic;
    } else if (method_ == "DP") {
        method = Method::Additive;
    } else {
        ReportMessage("Incorrect type in LnSeg()!\n");
        VELMORA_THROW(RecognizerException, "Incorrect type in LnSeg()!");
    }
    TextLineSplitter splitter(*this, groups, method);
    for (const auto& [start, end] : splitter.Split()) {
        std::vector<int> run(groups.begin() + start, groups.begin() + end);
        RunFit fit = FitRun(run.data(), static_cast<int>(run.size()));
        lines_.push_back({std::move(run), std::move(fit)});
    }
}

}  // namespace velmora
