/*
 * Turns raw strokes into fitted text lines in stages that each read what the one before stored.
 * Resampled points give stroke sizes, their average scales the barrier and grouping thresholds,
 * and the groups' hulls feed the line fits. Strokes, groups and lines refer to one another by
 * index, and the points of consecutive strokes lie next to each other in points_, so a group is a
 * plain slice of that array. SplitLine then appends the final lines to lines_, one provisional
 * line at a time.
 */
#include "LatticeManager/Segmentation/TextLineSet.h"

#include <algorithm>
#include <cmath>

#include "Common/EngineException.h"
#include "Common/LineFit.h"

namespace velmora {
namespace {

constexpr float kJoinDistance = 0.8f;   // x average size: the stroke joins the current group
constexpr float kLineDistance = 5.0f;   // x average size: a new group in the same provisional line
constexpr float kBarrierLength = 5.0f;  // x average size: a ruling stroke this long is a barrier

}  // namespace

// A stroke count of zero or less leaves an empty set with no lines. The method name is stored
// unchecked: SplitLine compares it only for a provisional line of two or more groups, so an
// unknown name throws there and goes unnoticed when every line has a single group.
CTxtLnSet::CTxtLnSet(int strokeCount, const int* pointCounts, const CPoint2D* points, const char* types,
                     const char* method)
    : method_(method ? method : "BS_LDF") {
    if (strokeCount <= 0) return;
    Resample(strokeCount, pointCounts, points);
    BuildStrokeTable(types);
    CollectBarriers();
    std::vector<std::vector<int>> provisional;
    GroupStrokes(provisional);
    ComputeGroupHulls();
    provisionalLineCount_ = static_cast<int>(provisional.size());
    for (const auto& line : provisional) SplitLine(line);
}

// Step: ten times the mean distance between consecutive input points. Strokes of fewer than two
// points stay as they are, so ink of single points is not resampled at all.
void CTxtLnSet::Resample(int strokeCount, const int* pointCounts, const CPoint2D* points) {
    std::vector<int> counts(pointCounts, pointCounts + strokeCount);
    for (auto& c : counts) c = std::max(c, 0);
    CCurveSet set(strokeCount, counts.data(), points);
    // A stroke of n points has n - 1 segments, so strokes of 5 and 3 points give 8 - 2 = 6; with a
    // total length of 12 the mean is 2 and the step 20.
    const long segments = static_cast<long>(set.Total()) - strokeCount;
    if (segments > 0) set.Resample(10.0f * set.TotalLength() / static_cast<float>(segments));
    points_ = set.Points();
    strokes_.resize(static_cast<std::size_t>(strokeCount));
    // Offsets are running sums of the resampled counts, not the caller's, because resampling can
    // change how many points a stroke has.
    int offset = 0;
    for (int i = 0; i < strokeCount; ++i) {
        strokes_[static_cast<std::size_t>(i)].firstPoint = offset;
        strokes_[static_cast<std::size_t>(i)].pointCount = set.PointCounts()[static_cast<std::size_t>(i)];
        offset += set.PointCounts()[static_cast<std::size_t>(i)];
    }
}

CCurve CTxtLnSet::StrokeCurve(int stroke) const {
    const TxtStroke& s = strokes_[static_cast<std::size_t>(stroke)];
    return CCurve(s.pointCount, points_.data() + s.firstPoint);
}

// The average size is the mean size of the larger half of the text strokes: small dots and
// hooks do not drag it down.
void CTxtLnSet::BuildStrokeTable(const char* types) {
    std::vector<float> sizes;
    for (std::size_t i = 0; i < strokes_.size(); ++i) {
        TxtStroke& s = strokes_[i];
        s.type = types ? types[i] : '0';
        s.box = StrokeCurve(static_cast<int>(i)).BoundingBox();
        if (s.type == '0') sizes.push_back(std::max(s.box.Width(), s.box.Height()));
    }
    // Without text strokes averageSize_ stays -1, so no distance passes the joining test: each
    // stroke forms its own group, and no provisional line arises.
    if (sizes.empty()) return;
    std::sort(sizes.begin(), sizes.end());
    const std::size_t m = sizes.size();
    const std::size_t upper = (m + 1) / 2;
    float sum = 0;
    // For odd m the middle size counts in the upper half: sizes 1, 2, 8, 10, 12 start at index 2
    // and average 30 / 3 = 10.
    for (std::size_t i = m / 2; i < m; ++i) sum += sizes[i];
    averageSize_ = std::max(sum, kTiny) / static_cast<float>(upper);
}

void CTxtLnSet::CollectBarriers() {
    for (std::size_t i = 0; i < strokes_.size(); ++i) {
        if (strokes_[i].type != '1') continue;
        CCurve curve = StrokeCurve(static_cast<int>(i));
        // The length is measured along the stroke and must exceed the limit: at average size 10, a
        // ruling stroke of 50 is no barrier but one of 51 is.
        if (curve.Length() > kBarrierLength * averageSize_) barriers_.push_back(std::move(curve));
    }
}

// Whether the segment from stroke's centroid to the centroid of the hull of the group's last
// four strokes crosses a barrier.
bool CTxtLnSet::CrossesBarrier(int stroke, const TxtGroup& group) const {
    if (barriers_.empty()) return false;
    const CPoint2D from = StrokeCurve(stroke).Centroid();
    // Clamped to the group's first stroke, so a group of fewer than four strokes is used whole.
    const int firstStroke = std::max(group.first, group.last - 3);
    const TxtStroke& a = strokes_[static_cast<std::size_t>(firstStroke)];
    const TxtStroke& b = strokes_[static_cast<std::size_t>(group.last)];
    const int count = b.firstPoint + b.pointCount - a.firstPoint;
    const CConvexHull hull(count, points_.data() + a.firstPoint);
    CPoint2D to;
    if (hull.Count() > 0) {
        // The closed outline repeats its first vertex at the end; it is dropped so that this
        // vertex does not count twice in the centroid.
        std::vector<CPoint2D> vertices(hull.ClosedPoints().begin(), hull.ClosedPoints().end() - 1);
        to = CCurve(hull.Count(), vertices.data()).Centroid();
    }
    const CSegment link(from, to);
    return std::any_of(barriers_.begin(), barriers_.end(),
                       [&](const CCurve& barrier) { return link.CrossesCurve(barrier); });
}

void CTxtLnSet::GroupStrokes(std::vector<std::vector<int>>& provisional) {
    const int n = static_cast<int>(strokes_.size());
    for (int j = 0; j < n; ++j) {
        const char type = strokes_[static_cast<std::size_t>(j)].type;
        bool newLine = true;
        // When the previous stroke has the same type, the last group is the one holding it. A
        // change of type always closes the group, so text that follows a ruling stroke also starts
        // a new provisional line.
        if (j > 0 && type == strokes_[static_cast<std::size_t>(j) - 1].type) {
            TxtGroup& group = groups_.back();
            const CCurve curve = StrokeCurve(j);
            float d = curve.DistanceTo(StrokeCurve(group.last));
            // The stroke before the last counts too, so a stroke written near it still joins when
            // the last one lies further off.
            if (group.last > group.first) d = std::min(d, curve.DistanceTo(StrokeCurve(group.last - 1)));
            const bool barrier = type == '0' && CrossesBarrier(j, group);
            if (!barrier && d < kJoinDistance * averageSize_) {
                group.last = j;
                continue;
            }
            // At average size 10, a distance of 6 joins the group, 20 opens a new group in the
            // same line and 60 opens a new line; a barrier forces a new line at any distance.
            newLine = barrier || !(d < kLineDistance * averageSize_);
        }
        TxtGroup group;
        group.first = group.last = j;
        group.type = type;
        groups_.push_back(group);
        if (type != '0') continue;
        const int index = static_cast<int>(groups_.size()) - 1;
        if (newLine || provisional.empty())
            provisional.push_back({index});
        else
            provisional.back().push_back(index);
    }
}

// Must run after grouping, when each group's last stroke is final. A group without points keeps an
// empty hull and adds nothing to a fit.
void CTxtLnSet::ComputeGroupHulls() {
    for (auto& group : groups_) {
        const TxtStroke& a = strokes_[static_cast<std::size_t>(group.first)];
        const TxtStroke& b = strokes_[static_cast<std::size_t>(group.last)];
        const CConvexHull hull(b.firstPoint + b.pointCount - a.firstPoint, points_.data() + a.firstPoint);
        if (hull.Count() > 0) group.hull.assign(hull.ClosedPoints().begin(), hull.ClosedPoints().end() - 1);
        group.box = CCurve(static_cast<int>(group.hull.size()), group.hull.data()).BoundingBox();
    }
}

// Fits the hull vertices of the groups, not all their points, which keeps repeated fits over many
// runs cheap. The count must be at least 1, since the first group's first stroke decides which end
// of the rectangle is the start.
CTxtLnSet::RunFit CTxtLnSet::FitRun(const int* groups, int count) const {
    std::vector<CPoint2D> collected;
    for (int g = 0; g < count; ++g) {
        const auto& hull = groups_[static_cast<std::size_t>(groups[g])].hull;
        collected.insert(collected.end(), hull.begin(), hull.end());
    }
    // One point has no direction, so a second is added one unit above it, giving the fit a
    // vertical pair.
    if (collected.size() == 1) collected.push_back(collected[0] + CPoint2D(0.0f, 1.0f));
    std::vector<float> xy;
    xy.reserve(collected.size() * 2);
    for (const auto& p : collected) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    FittedLine line;
    RunFit fit;
    fit.residual = TLSFitLine(static_cast<int>(collected.size()), xy.data(), line);
    fit.direction = {line.direction[0], line.direction[1]};
    fit.normal = {line.normal[0], line.normal[1]};
    fit.centre = {line.centre[0], line.centre[1]};
    fit.largestEigenvalue = line.largestEigenvalue;
    fit.smallestEigenvalue = line.smallestEigenvalue;
    RectangleResult rectangle = BoundingRectangle(static_cast<int>(collected.size()), collected.data(), fit.normal);
    fit.rectangle = std::move(rectangle.rectangle);
    fit.thickness = rectangle.thickness;
    fit.length = rectangle.length;

    const TxtStroke& first = strokes_[static_cast<std::size_t>(groups_[static_cast<std::size_t>(groups[0])].first)];
    if (first.pointCount > 0) fit.firstPoint = points_[static_cast<std::size_t>(first.firstPoint)];
    const CSegment side03(fit.rectangle.GetVertex(0), fit.rectangle.GetVertex(3));
    const CSegment side12(fit.rectangle.GetVertex(1), fit.rectangle.GetVertex(2));
    // The fitted direction does not tell which way the line was written, so the end nearer to the
    // first written point becomes the start; a tie goes to side 0-3.
    const bool startAt03 = fit.firstPoint.DistanceToSegment(side03.p0, side03.p1) <=
                           fit.firstPoint.DistanceToSegment(side12.p0, side12.p1);
    fit.startSide = startAt03 ? side03 : side12;
    fit.endSide = startAt03 ? side12 : side03;
    return fit;
}

void CTxtLnSet::GetLineStrokeRange(int line, int& first, int& last) const {
    if (line < 0 || line >= GetLineCount()) VELMORA_THROW(RecognizerException, "line index out of range");
    // Starting from the stroke count and -1 lets the first group replace both values; the
    // resulting range includes last.
    first = static_cast<int>(strokes_.size());
    last = -1;
    for (int g : lines_[static_cast<std::size_t>(line)].groups) {
        first = std::min(first, groups_[static_cast<std::size_t>(g)].first);
        last = std::max(last, groups_[static_cast<std::size_t>(g)].last);
    }
}

const CPolygon& CTxtLnSet::GetLineRect(int line) const {
    if (line < 0 || line >= GetLineCount()) VELMORA_THROW(RecognizerException, "line index out of range");
    return lines_[static_cast<std::size_t>(line)].fit.rectangle;
}

}  // namespace velmora
