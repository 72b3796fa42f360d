#include "LatticeManager/Segmentation/GapFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

namespace velmora::segmentation {
namespace {

std::int32_t BoxSize(const Box& box) { return std::max(box.right - box.left, box.bottom - box.top); }
std::int32_t CentreX(const Box& box) { return (box.left + box.right) / 2; }
std::int32_t CentreY(const Box& box) { return (box.top + box.bottom) / 2; }

// Segment lengths added one by one, the running sum truncated after each addition.
std::int32_t PathLength(const std::vector<InkPoint>& points) {
    std::int32_t length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double dx = points[i].x - points[i - 1].x;
        const double dy = points[i].y - points[i - 1].y;
        length = static_cast<std::int32_t>(length + std::sqrt(dx * dx + dy * dy));
    }
    return length;
}

// 100 x value / scale, truncated toward zero.
std::int32_t Percent(double value, double scale) { return static_cast<std::int32_t>(100.0 * value / scale); }

bool StrictlyOverlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// An ordinary gap: at most a slight overlap, strokes that barely cross.
constexpr CutFloors kPlainCut{-5, -10};
// Where a boundary is likely (after a small mark, beside a part set lower): a clear gap with a
// larger overlap, or strokes that cross a little.
constexpr CutFloors kLooseClearCut{0, -40};
constexpr CutFloors kLooseCrossedCut{-13, -25};
// Heavy segmentation cuts about as loosely everywhere.
constexpr CutFloors kHeavyClearCut{0, -38};
constexpr CutFloors kHeavyCrossedCut{-13, -25};
// The gap that a too wide segment, or a group to be split, is cut at.
constexpr CutFloors kWideSegmentCut{-22, -60};
constexpr CutFloors kGroupSplitCut{-10, -50};

// A mark this small (width and height, hundredths of the size) before a gap, e.g. a dakuten.
constexpr std::int32_t kSmallMarkPercent = 20;
// A part at a segment's edge whose centre lies more than this far (hundredths of the size)
// below or above the rest of the segment.
constexpr std::int32_t kEdgePartOffsetPercent = 24;
// The positions at each end of a segment where such a part is looked for.
constexpr int kEdgePositions = 2;
// Segments at least this many sizes wide get one more cut; groups this wide are split.
constexpr double kWideSegmentSizes = 1.4;
constexpr double kWideGroupSizes = 0.9;

bool LooseCut(std::int32_t crossing, std::int32_t gap) {
    return kLooseClearCut.Admits(crossing, gap) || kLooseCrossedCut.Admits(crossing, gap);
}

bool HeavyCut(std::int32_t crossing, std::int32_t gap) {
    return kHeavyClearCut.Admits(crossing, gap) || kHeavyCrossedCut.Admits(crossing, gap);
}

// The first crossing of a segment of a with a segment of b, a's segments in order and b's for
// each; parallel segments never cross. The point's coordinates are truncated.
struct Crossing {
    std::size_t segmentA = 0;
    std::size_t segmentB = 0;
    InkPoint point{};
};

std::optional<Crossing> FirstCrossing(const std::vector<InkPoint>& a, const std::vector<InkPoint>& b) {
    for (std::size_t ka = 0; ka + 1 < a.size(); ++ka)
        for (std::size_t kb = 0; kb + 1 < b.size(); ++kb) {
            const double rx = a[ka + 1].x - a[ka].x, ry = a[ka + 1].y - a[ka].y;
            const double sx = b[kb + 1].x - b[kb].x, sy = b[kb + 1].y - b[kb].y;
            const double denominator = rx * sy - ry * sx;
            if (denominator == 0.0) continue;
            const double qx = b[kb].x - a[ka].x, qy = b[kb].y - a[ka].y;
            const double t = (qx * sy - qy * sx) / denominator;
            const double u = (qx * ry - qy * rx) / denominator;
            if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) continue;
            return Crossing{ka, kb,
                            {static_cast<std::int32_t>(a[ka].x + t * rx), static_cast<std::int32_t>(a[ka].y + t * ry)}};
        }
    return std::nullopt;
}

// The length of the piece of a stroke from a crossing on its segment `segment`: forward through
// the points after the segment, or backward from the segment's start, up to and including the
// first point that passed reports.
template <typename Passed>
std::int32_t ReachFromCrossing(const std::vector<InkPoint>& points, std::size_t segment, InkPoint crossing,
                               bool forward, Passed passed) {
    std::vector<InkPoint> piece{crossing};
    const auto count = static_cast<std::ptrdiff_t>(points.size());
    const std::ptrdiff_t step = forward ? 1 : -1;
    for (auto k = static_cast<std::ptrdiff_t>(forward ? segment + 1 : segment); k >= 0 && k < count; k += step) {
        const InkPoint& p = points[static_cast<std::size_t>(k)];
        piece.push_back(p);
        if (passed(p)) break;
    }
    return PathLength(piece);
}

}  // namespace

std::int32_t EstimateCharacterSize(const std::vector<Box>& boxes) {
    if (boxes.empty()) return 1;
    std::vector<std::int32_t> sizes;
    for (const auto& box : boxes) sizes.push_back(BoxSize(box));
    std::int32_t size;
    if (sizes.size() == 1) {
        size = sizes[0];
    } else {
        const std::size_t c = std::max<std::size_t>(sizes.size() / 3, 1);
        std::partial_sort(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(c), sizes.end(), std::greater<>());
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < c; ++i) sum += sizes[i];
        size = static_cast<std::int32_t>(sum / static_cast<std::int64_t>(c));
    }
    return size == 0 ? 1 : size;
}

std::int32_t LineCentreOfGroups(const std::vector<Box>& groups, std::int32_t middle, std::int32_t size) {
    std::int64_t sum = 0;
    int counted = 0;
    for (const Box& box : groups) {
        const std::int32_t centre = CentreY(box);
        if (std::abs(centre - middle) >= size) continue;
        sum += centre;
        ++counted;
    }
    return counted ? static_cast<std::int32_t>(sum / counted) : middle;
}

LineGapAnalysis::LineGapAnalysis(Stroke* strokes, int count, bool heavy) : strokes_(strokes), n_(count), heavy_(heavy) {
    std::vector<Box> boxes;
    for (int i = 0; i < n_; ++i) {
        boxes.push_back(strokes_[i].ComputeBoundingBox());
        strokes_[i].pathLength = PathLength(strokes_[i].points);
    }
    size_ = EstimateCharacterSize(boxes);
    if (n_ < 2) return;
    MeasureGaps();
    ProposeCuts();
    for (int i = 0; i < n_; ++i) {
        if (!StartsBlock(i)) continue;
        strokes_[i].characterSize = size_;
        strokes_[i].lineTop = lineBox_.top;
        strokes_[i].lineBottom = lineBox_.bottom;
        strokes_[i].lineCentre = lineCentre_;
    }
}

Box LineGapAnalysis::UnionOfBoxes(int from, int to) const {
    Box box;
    for (int i = from; i < to; ++i) box.Unite(strokes_[i].boundingBox);
    return box;
}

void LineGapAnalysis::MeasureGaps() {
    // G(i) = left of everything from i on minus right of everything before i.
    rightBefore_.assign(static_cast<std::size_t>(n_) + 1, -999999);
    leftFrom_.assign(static_cast<std::size_t>(n_) + 1, 999999);
    for (int i = 0; i < n_; ++i)
        rightBefore_[static_cast<std::size_t>(i) + 1] =
            std::max(rightBefore_[static_cast<std::size_t>(i)], strokes_[i].boundingBox.right);
    for (int i = n_ - 1; i >= 0; --i)
        leftFrom_[static_cast<std::size_t>(i)] =
            std::min(leftFrom_[static_cast<std::size_t>(i) + 1], strokes_[i].boundingBox.left);
    gaps_.assign(static_cast<std::size_t>(n_), 0);
    for (int i = 1; i < n_; ++i)
        gaps_[static_cast<std::size_t>(i)] =
            leftFrom_[static_cast<std::size_t>(i)] - rightBefore_[static_cast<std::size_t>(i)];
    lineBox_ = UnionOfBoxes(0, n_);

    const std::vector<std::int64_t> crossings = SumOverSpanningPairs(
        n_, [this](int i) { return gaps_[static_cast<std::size_t>(i)] < 0; },
        [this](int p, int q) { return StrictlyOverlap(strokes_[p].boundingBox, strokes_[q].boundingBox); },
        [this](int p, int q) { return CrossingPenalty(p, q); });
    for (int i = 1; i < n_; ++i) {
        const std::int32_t gap = gaps_[static_cast<std::size_t>(i)];
        if (gap >= 0) {
            strokes_[i].crossingMeasure = 100 * gap / size_;
            continue;
        }
        strokes_[i].crossingMeasure = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(crossings[static_cast<std::size_t>(i)], std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()));
    }
}

// How far two crossing strokes reach past their first crossing into each other's side: the
// shorter of the two reaches, in hundredths of the longer stroke, negated. The stroke before
// the gap is followed until it passes the left edge of the one after it, that one until it
// passes the right edge of the one before.
std::int32_t LineGapAnalysis::CrossingPenalty(int before, int after) const {
    const Stroke& a = strokes_[before];
    const Stroke& b = strokes_[after];
    const std::optional<Crossing> crossing = FirstCrossing(a.points, b.points);
    if (!crossing) return 0;
    const std::int32_t longer = std::max(a.pathLength, b.pathLength);
    // Strokes whose truncated lengths are 0 have no measurable reach.
    if (longer <= 0) return 0;
    const std::int32_t reachA =
        ReachFromCrossing(a.points, crossing->segmentA, crossing->point, a.points.front().x < a.points.back().x,
                          [&](const InkPoint& p) { return p.x < b.boundingBox.left; });
    const std::int32_t reachB =
        ReachFromCrossing(b.points, crossing->segmentB, crossing->point, b.points.back().x < b.points.front().x,
                          [&](const InkPoint& p) { return p.x > a.boundingBox.right; });
    return static_cast<std::int32_t>(-100.0 * std::min(reachA, reachB) / longer);
}

std::vector<int> LineGapAnalysis::BlockStarts(int from, int to) const {
    std::vector<int> starts;
    for (int i = from; i < to; ++i)
        if (i == from || StartsBlock(i)) starts.push_back(i);
    starts.push_back(to);
    return starts;
}

std::vector<Box> LineGapAnalysis::FormGroups(int from, int to) {
    std::vector<Box> boxes;
    int start = from;
    for (int i = from + 1; i <= to; ++i) {
        if (i < to && !StartsBlock(i)) continue;
        const Box box = UnionOfBoxes(start, i);
        strokes_[start].blockBox = box;
        boxes.push_back(box);
        start = i;
    }
    return boxes;
}

void LineGapAnalysis::ProposeCuts() {
    ProposeGapCuts();
    ProposeEdgePartCuts();
    ProposeWideSegmentCuts();
    const std::vector<Box> groups = FormAndSplitGroups();
    groupCount_ = static_cast<int>(groups.size());
    lineCentre_ = LineCentreOfGroups(groups, CentreY(lineBox_), size_);
}

// Every gap by its measures; looser after a small mark, and everywhere in heavy segmentation.
void LineGapAnalysis::ProposeGapCuts() {
    for (int i = 1; i < n_; ++i) {
        const std::int32_t gap = Percent(gaps_[static_cast<std::size_t>(i)], size_);
        strokes_[i].gapMeasure = gap;
        const std::int32_t crossing = strokes_[i].crossingMeasure;
        bool cut;
        if (heavy_)
            cut = HeavyCut(crossing, gap);
        else if (FollowsSmallMark(i))
            cut = LooseCut(crossing, gap);
        else
            cut = kPlainCut.Admits(crossing, gap);
        if (cut) strokes_[i].cutKind = CandidateCut;
    }
}

bool LineGapAnalysis::FollowsSmallMark(int i) const {
    const Box& previous = strokes_[i - 1].boundingBox;
    return StartsBlock(i - 1) && Percent(previous.right - previous.left, size_) < kSmallMarkPercent &&
           Percent(previous.bottom - previous.top, size_) < kSmallMarkPercent;
}

// A part at the start or end of a segment that sits clearly lower or higher than the rest of
// it: the first kEdgePositions positions compare the stroke after the cut with the part before
// it, the last ones the stroke before the cut with the part after it.
void LineGapAnalysis::ProposeEdgePartCuts() {
    const std::vector<int> starts = BlockStarts(0, n_);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const int p = starts[k], q = starts[k + 1];
        for (int e = 0; e < 2 * kEdgePositions; ++e) {
            const bool front = e < kEdgePositions;
            const int i = front ? p + 1 + e : q - 2 * kEdgePositions + e;
            if (i <= p || i >= q) continue;
            const Box before = UnionOfBoxes(p, i);
            const Box after = UnionOfBoxes(i, q);
            if (!(before.left <= after.left && before.top <= after.top && before.right <= after.right &&
                  before.bottom <= after.bottom))
                continue;
            const std::int32_t offset = front ? std::abs(CentreY(before) - CentreY(strokes_[i].boundingBox))
                                              : std::abs(CentreY(after) - CentreY(strokes_[i - 1].boundingBox));
            if (Percent(offset, size_) <= kEdgePartOffsetPercent) continue;
            if (LooseCut(strokes_[i].crossingMeasure, strokes_[i].gapMeasure)) strokes_[i].cutKind = CandidateCut;
        }
    }
}

// A segment much wider than a character gets its widest admissible gap.
void LineGapAnalysis::ProposeWideSegmentCuts() {
    const std::vector<int> starts = BlockStarts(0, n_);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const int p = starts[k], q = starts[k + 1];
        // The largest right edge of strokes 0 ... q - 1 against the smallest left edge from p on.
        const double width = rightBefore_[static_cast<std::size_t>(q)] - leftFrom_[static_cast<std::size_t>(p)];
        if (width / size_ < kWideSegmentSizes) continue;
        const int best = WidestAdmittedGap(p, q, kWideSegmentCut);
        if (best >= 0) strokes_[best].cutKind = CandidateCut;
    }
}

int LineGapAnalysis::WidestAdmittedGap(int from, int to, CutFloors floors) const {
    int best = -1;
    for (int i = from + 1; i < to; ++i)
        if (floors.Admits(strokes_[i].crossingMeasure, strokes_[i].gapMeasure) &&
            (best < 0 || strokes_[i].gapMeasure > strokes_[best].gapMeasure))
            best = i;
    return best;
}

bool LineGapAnalysis::IsWideGroup(int first) const {
    const Box& box = strokes_[first].blockBox;
    return box.right - box.left >= kWideGroupSizes * size_;
}

// The groups, their size, and the splitting of the wide ones; the groups and the size are formed
// again when any group was split.
std::vector<Box> LineGapAnalysis::FormAndSplitGroups() {
    std::vector<Box> groups = FormGroups(0, n_);
    size_ = EstimateCharacterSize(groups);
    bool split = false;
    const std::vector<int> starts = BlockStarts(0, n_);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k)
        if (IsWideGroup(starts[k])) split = SplitGroup(starts[k], starts[k + 1]) > 1 || split;
    if (split) {
        groups = FormGroups(0, n_);
        size_ = EstimateCharacterSize(groups);
    }
    return groups;
}

int LineGapAnalysis::SplitGroup(int from, int to) {
    const int best = WidestAdmittedGap(from, to, kGroupSplitCut);
    if (best < 0) return 1;
    strokes_[best].cutKind = CandidateCut;
    int result = static_cast<int>(FormGroups(from, to).size());
    const std::vector<int> starts = BlockStarts(from, to);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k)
        if (IsWideGroup(starts[k])) result += SplitGroup(starts[k], starts[k + 1]) - 1;
    return result;
}

std::vector<GapFeatureVector> LineGapAnalysis::Features() const {
    std::vector<GapFeatureVector> features;
    if (n_ < 2) return features;
    const double s = size_;
    double largestGap = *std::max_element(gaps_.begin() + 1, gaps_.end());
    if (largestGap <= 0) largestGap = s / 2.0;
    int previousCut = 0;
    for (int j = 1; j < n_; ++j) {
        if (!StartsBlock(j)) continue;
        const Box& bj = strokes_[j].boundingBox;
        const Box& bi = strokes_[j - 1].boundingBox;
        const InkPoint p = strokes_[j - 1].points.empty() ? InkPoint{} : strokes_[j - 1].points.back();
        const InkPoint q = strokes_[j].points.empty() ? InkPoint{} : strokes_[j].points.front();
        const double pq = std::hypot(static_cast<double>(q.x - p.x), static_cast<double>(q.y - p.y));
        const double d = 1.0 / s + pq;
        const double cdx = CentreX(bj) - CentreX(bi), cdy = CentreY(bj) - CentreY(bi);
        const double gap = gaps_[static_cast<std::size_t>(j)];
        GapFeatureVector f;
        f.stroke = j;
        f.values[kGapWidth] = Percent(gap, s);
        f.values[kCentreStepX] = Percent(cdx, s);
        f.values[kCentreStepY] = Percent(cdy, s);
        f.values[kCentreDistance] = Percent(std::trunc(std::hypot(cdx, cdy)), s);
        f.values[kPenStep] = Percent(d, s);
        f.values[kPenStepShareY] = Percent(q.y - p.y, d);
        f.values[kPenStepShareX] = Percent(q.x - p.x, d);
        f.values[kGapToWidestGap] = Percent(gap, largestGap);
        f.values[kBoxGapX] = Percent(bj.left - bi.right, s);
        f.values[kBoxGapY] = Percent(bj.top - bi.bottom, s);
        f.values[kWidthSinceLastCut] = Percent(strokes_[j].blockBox.right - strokes_[previousCut].blockBox.left, s);
        features.push_back(f);
        previousCut = j;
    }
    return features;
}

std::vector<GapFeatureVector> ExtractLineGapFeatures(Stroke* strokes, int count, bool heavy) {
    if (count < 2) {
        if (count == 1) strokes[0].ComputeBoundingBox();
        return {};
    }
    return LineGapAnalysis(strokes, count, heavy).Features();
}

}  // namespace velmora::segmentation
