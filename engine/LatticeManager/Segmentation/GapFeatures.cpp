#include "LatticeManager/Segmentation/GapFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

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

// Cuts that a gap of measure d with crossing measure c allows at a place where a boundary is
// likely (a small mark before it, a vertical offset, heavy segmentation).
bool LooseCut(std::int32_t c, std::int32_t d) { return (c >= 0 && d >= -40) || (c >= -13 && d >= -25); }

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
    std::vector<std::int32_t> rightBefore(static_cast<std::size_t>(n_) + 1, -999999);
    std::vector<std::int32_t> leftFrom(static_cast<std::size_t>(n_) + 1, 999999);
    for (int i = 0; i < n_; ++i)
        rightBefore[static_cast<std::size_t>(i) + 1] =
            std::max(rightBefore[static_cast<std::size_t>(i)], strokes_[i].boundingBox.right);
    for (int i = n_ - 1; i >= 0; --i)
        leftFrom[static_cast<std::size_t>(i)] =
            std::min(leftFrom[static_cast<std::size_t>(i) + 1], strokes_[i].boundingBox.left);
    gaps_.assign(static_cast<std::size_t>(n_), 0);
    for (int i = 1; i < n_; ++i)
        gaps_[static_cast<std::size_t>(i)] =
            leftFrom[static_cast<std::size_t>(i)] - rightBefore[static_cast<std::size_t>(i)];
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
// shorter of the two reaches, in hundredths of the longer stroke, negated.
std::int32_t LineGapAnalysis::CrossingPenalty(int before, int after) {
    const auto& a = strokes_[before].points;
    const auto& b = strokes_[after].points;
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
            const InkPoint crossing{static_cast<std::int32_t>(a[ka].x + t * rx),
                                    static_cast<std::int32_t>(a[ka].y + t * ry)};

            std::vector<InkPoint> pieceA{crossing};
            const std::int32_t bLeft = strokes_[after].boundingBox.left;
            if (a.front().x < a.back().x) {
                for (std::size_t k = ka + 1; k < a.size(); ++k) {
                    pieceA.push_back(a[k]);
                    if (a[k].x < bLeft) break;
                }
            } else {
                for (std::size_t k = ka + 1; k-- > 0;) {
                    pieceA.push_back(a[k]);
                    if (a[k].x < bLeft) break;
                }
            }
            std::vector<InkPoint> pieceB{crossing};
            const std::int32_t aRight = strokes_[before].boundingBox.right;
            if (b.back().x < b.front().x) {
                for (std::size_t k = kb + 1; k < b.size(); ++k) {
                    pieceB.push_back(b[k]);
                    if (b[k].x > aRight) break;
                }
            } else {
                for (std::size_t k = kb + 1; k-- > 0;) {
                    pieceB.push_back(b[k]);
                    if (b[k].x > aRight) break;
                }
            }
            const std::int32_t longer = std::max(strokes_[before].pathLength, strokes_[after].pathLength);
            // Strokes whose truncated lengths are 0 have no measurable reach.
            if (longer <= 0) return 0;
            const std::int32_t reach = std::min(PathLength(pieceA), PathLength(pieceB));
            return static_cast<std::int32_t>(-100.0 * reach / longer);
        }
    return 0;
}

std::vector<int> LineGapAnalysis::BlockStarts() const {
    std::vector<int> starts;
    for (int i = 0; i < n_; ++i)
        if (i == 0 || StartsBlock(i)) starts.push_back(i);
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
    const std::int32_t s0 = size_;
    // First pass: gap and crossing rules.
    for (int i = 1; i < n_; ++i) {
        const std::int32_t d = Percent(gaps_[static_cast<std::size_t>(i)], s0);
        strokes_[i].gapMeasure = d;
        const std::int32_t c = strokes_[i].crossingMeasure;
        bool cut;
        if (heavy_) {
            cut = (c >= 0 && d >= -38) || (c >= -13 && d >= -25);
        } else {
            const Box& previous = strokes_[i - 1].boundingBox;
            const bool smallMark = StartsBlock(i - 1) && Percent(previous.right - previous.left, s0) < 20 &&
                                   Percent(previous.bottom - previous.top, s0) < 20;
            cut = smallMark ? LooseCut(c, d) : (c >= -5 && d >= -10);
        }
        if (cut) strokes_[i].cutKind = CandidateCut;
    }

    // Second pass: a part at the start or end of a segment that sits clearly lower.
    std::vector<int> starts = BlockStarts();
    starts.push_back(n_);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const int p = starts[k], q = starts[k + 1];
        auto consider = [&](int i, bool front) {
            const Box a = UnionOfBoxes(p, i);
            const Box b = UnionOfBoxes(i, q);
            if (!(a.left <= b.left && a.top <= b.top && a.right <= b.right && a.bottom <= b.bottom)) return;
            const std::int32_t offset = front ? std::abs(CentreY(a) - CentreY(strokes_[i].boundingBox))
                                              : std::abs(CentreY(b) - CentreY(strokes_[i - 1].boundingBox));
            if (Percent(offset, s0) <= 24) return;
            if (LooseCut(strokes_[i].crossingMeasure, strokes_[i].gapMeasure)) strokes_[i].cutKind = CandidateCut;
        };
        for (int i = p + 1; i <= p + 2 && i < q; ++i) consider(i, true);
        for (int i = q - 2; i <= q - 1; ++i)
            if (i > p) consider(i, false);
    }

    // Third pass: a segment much wider than a character gets its widest admissible gap.
    starts = BlockStarts();
    starts.push_back(n_);
    std::vector<std::int32_t> rightUpTo(static_cast<std::size_t>(n_), -999999),
        leftFrom(static_cast<std::size_t>(n_), 999999);
    for (int i = 0; i < n_; ++i)
        rightUpTo[static_cast<std::size_t>(i)] =
            std::max(i > 0 ? rightUpTo[static_cast<std::size_t>(i) - 1] : -999999, strokes_[i].boundingBox.right);
    for (int i = n_ - 1; i >= 0; --i)
        leftFrom[static_cast<std::size_t>(i)] =
            std::min(i + 1 < n_ ? leftFrom[static_cast<std::size_t>(i) + 1] : 999999, strokes_[i].boundingBox.left);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const int p = starts[k], q = starts[k + 1];
        const double width = rightUpTo[static_cast<std::size_t>(q) - 1] - leftFrom[static_cast<std::size_t>(p)];
        if (width / s0 < 1.4) continue;
        int best = -1;
        for (int j = p + 1; j < q; ++j)
            if (strokes_[j].crossingMeasure >= -22 && strokes_[j].gapMeasure >= -60 &&
                (best < 0 || strokes_[j].gapMeasure > strokes_[best].gapMeasure))
                best = j;
        if (best > 0) strokes_[best].cutKind = CandidateCut;
    }

    // Groups, their size, and the splitting of groups at least 0.9 sizes wide.
    std::vector<Box> groups = FormGroups(0, n_);
    size_ = EstimateCharacterSize(groups);
    bool split = false;
    starts = BlockStarts();
    starts.push_back(n_);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const Box& box = strokes_[starts[k]].blockBox;
        if (box.right - box.left >= 0.9 * size_) split = SplitGroup(starts[k], starts[k + 1]) > 1 || split;
    }
    if (split) {
        groups = FormGroups(0, n_);
        size_ = EstimateCharacterSize(groups);
    }
    groupCount_ = static_cast<int>(groups.size());

    const std::int32_t a = CentreY(lineBox_);
    std::int64_t sum = 0;
    int counted = 0;
    for (const Box& box : groups) {
        const std::int32_t centre = CentreY(box);
        if (std::abs(centre - a) / size_ != 0) continue;
        sum += centre;
        ++counted;
    }
    lineCentre_ = counted ? static_cast<std::int32_t>(sum / counted) : a;
}

int LineGapAnalysis::SplitGroup(int from, int to) {
    int best = -1;
    for (int i = from + 1; i < to; ++i)
        if (strokes_[i].crossingMeasure >= -10 && strokes_[i].gapMeasure >= -50 &&
            (best < 0 || strokes_[i].gapMeasure > strokes_[best].gapMeasure))
            best = i;
    if (best < 0) return 1;
    strokes_[best].cutKind = CandidateCut;
    const std::vector<Box> groups = FormGroups(from, to);
    int result = static_cast<int>(groups.size());
    std::vector<int> starts;
    for (int i = from; i < to; ++i)
        if (i == from || StartsBlock(i)) starts.push_back(i);
    starts.push_back(to);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const Box& box = strokes_[starts[k]].blockBox;
        if (box.right - box.left >= 0.9 * size_) result += SplitGroup(starts[k], starts[k + 1]) - 1;
    }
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
        f.values = {Percent(gap, s),
                    Percent(cdx, s),
                    Percent(cdy, s),
                    Percent(std::trunc(std::hypot(cdx, cdy)), s),
                    Percent(d, s),
                    Percent(q.y - p.y, d),
                    Percent(q.x - p.x, d),
                    Percent(gap, largestGap),
                    Percent(bj.left - bi.right, s),
                    Percent(bj.top - bi.bottom, s),
                    Percent(strokes_[j].blockBox.right - strokes_[previousCut].blockBox.left, s)};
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
