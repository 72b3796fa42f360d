/*
 * Measures, resamples, intersects and wraps lists of 2D points. Polygons and hulls store their
 * first vertex again at the end, so edge loops can read entry i + 1 without wrapping the index.
 * Hull building first cleans its input through the polyline class, and the closed list it produces
 * moves straight into a polygon; convex intersection gets its result that way. A curve set keeps
 * one flat point array beside per-curve counts, and the two must change together. The rectangle
 * fit runs the extreme-point search twice, in perpendicular directions.
 */
#include "LatticeManager/Segmentation/GeometryShapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Common/Diagnostics.h"
#include "Common/EngineException.h"

namespace velmora {
namespace {

// Stands in for infinity in empty boxes, in distance minima and as the far end of the containment
// ray, so coordinates have to stay well below it.
constexpr float kFar = 1e10f;
constexpr float kFullTurn = 6.2831852f;

// Being noreturn, it can also end a function that returns a value, as in CSegment::Parallelogram.
[[noreturn]] void FailGeometry(const char* text) {
    ReportMessage(std::string(text) + "\n");
    VELMORA_THROW(RecognizerException, text);
}

CBox BoxOfPoints(const CPoint2D* points, int count) {
    // The box starts inside out, so the first point replaces all four sides: a single point (3, 5)
    // gives left = right = 3 and top = bottom = 5. Top is the larger y. Without points the
    // inverted box is returned as it is.
    CBox box(kFar, -kFar, -kFar, kFar);
    for (int i = 0; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.right = std::max(box.right, points[i].x);
        box.top = std::max(box.top, points[i].y);
        box.bottom = std::min(box.bottom, points[i].y);
    }
    return box;
}

// Three points a, b, c become a, b, c, a. The early return keeps points[0] from being read when
// there is none.
std::vector<CPoint2D> Closed(int count, const CPoint2D* points) {
    if (count <= 0) return {};
    std::vector<CPoint2D> closed(points, points + count);
    closed.push_back(points[0]);
    return closed;
}

// Turn from the previous edge angle, in [0, 2pi), with kTiny snapped to 0.
float NormalisedTurn(float turn) {
    // The snap has to come before the wrap. Otherwise an edge that continues straight on, but
    // rounds to slightly below the previous angle, would count as almost a full turn and lose to
    // every other candidate.
    if (std::fabs(turn) < kTiny) return 0.0f;
    // From a previous angle of 6.0 to a new one of 0.5 the difference is -5.5, which wraps to
    // about 0.78.
    if (turn < -kTiny) return turn + kFullTurn;
    return turn;
}

}  // namespace

CCurve::CCurve(int count, const CPoint2D* points) {
    // The pointer is not read when count is zero or negative, so it may then be null.
    if (count > 0) points_.assign(points, points + count);
}

const CPoint2D& CCurve::GetVertex(int i) const {
    if (i < 0 || i >= Count()) FailGeometry("Index over range or NULL pointer in CCurve::GetVertex() !");
    return points_[static_cast<std::size_t>(i)];
}

float CCurve::Length() const {
    float length = 0.0f;
    // Starting at 1 gives length 0 for an empty or single-vertex curve.
    for (std::size_t i = 1; i < points_.size(); ++i) length += points_[i].DistanceTo(points_[i - 1]);
    return length;
}

CBox CCurve::BoundingBox() const { return BoxOfPoints(points_.data(), Count()); }

// This is the plain mean of the vertices, not weighted by edge length, so densely sampled
// stretches pull it towards them. The sums are kept in double so that long curves do not lose
// small contributions.
CPoint2D CCurve::Centroid() const {
    if (points_.empty()) return {};
    double sx = 0.0, sy = 0.0;
    for (const auto& p : points_) {
        sx += p.x;
        sy += p.y;
    }
    return {static_cast<float>(sx / points_.size()), static_cast<float>(sy / points_.size())};
}

void CCurve::RemoveVertex(int i) {
    // The last remaining vertex is never removed, and a bad index is ignored here rather than
    // raised as in GetVertex.
    if (Count() <= 1 || i < 0 || i >= Count()) return;
    points_.erase(points_.begin() + i);
}

// Each kept vertex is compared with its successor until one differs, so a whole run of repeats
// collapses onto its first point. Only neighbours are compared: a place visited again later stays
// in the list.
void CCurve::RemoveRepeatedVertices() {
    for (std::size_t i = 0; i + 1 < points_.size(); ++i)
        while (i + 1 < points_.size() && points_[i + 1].Coincides(points_[i])) points_.erase(points_.begin() + i + 1);
}

bool CCurve::Crosses(const CCurve& other) const {
    // The box test spares distant curves the edge-by-edge comparison, whose cost is the product of
    // the two edge counts.
    if (!BoundingBox().Overlaps(other.BoundingBox())) return false;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const CSegment mine(points_[i], points_[i + 1]);
        for (std::size_t j = 0; j + 1 < other.points_.size(); ++j)
            if (mine.Intersects(CSegment(other.points_[j], other.points_[j + 1]))) return true;
    }
    return false;
}

float CCurve::DistanceTo(const CPoint2D& p) const {
    // A single vertex forms no edge, so the loop below would leave the result at kFar.
    if (points_.size() == 1) return p.DistanceTo(points_[0]);
    float best = kFar;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i)
        best = std::min(best, p.DistanceToSegment(points_[i], points_[i + 1]));
    return best;
}

// Once crossings are ruled out, the shortest link between two polylines has a vertex at one end at
// least. Measuring the vertices of each curve against the edges of the other therefore suffices,
// but both directions are needed. If either curve is empty the result is kFar.
float CCurve::DistanceTo(const CCurve& other) const {
    if (Crosses(other)) return 0.0f;
    float best = kFar;
    for (const auto& p : points_) best = std::min(best, other.DistanceTo(p));
    for (const auto& p : other.points_) best = std::min(best, DistanceTo(p));
    return best;
}

// Walks a circle of radius step along the polyline: each crossing of the circle with the
// current segment becomes the next output point and the new centre. Degenerate segments are
// passed over; the last input point is kept when it lies more than step / 2 beyond the last
// output point (or when nothing but the first point was produced).
void CCurve::Resample(float step) {
    const int n = Count();
    // A step that is too small, or a curve without an edge, leaves the points unchanged.
    if (step < kTiny || n < 2) return;
    std::vector<CPoint2D> out{points_[0]};
    CCircle circle(points_[0], step);
    // l is the input index at which the current segment began. After an output point, current is
    // only the rest of that segment, while l stays put.
    int l = 0;
    CSegment current(points_[0], points_[1]);
    for (;;) {
        bool exhausted = false;
        // An output point that lands on a segment's end leaves a remainder without length, so this
        // loop also moves the walk on to the next input segment.
        while (current.p0.Coincides(current.p1)) {
            if (l + 1 >= n - 1) {
                exhausted = true;
                break;
            }
            ++l;
            current = CSegment(points_[static_cast<std::size_t>(l)], points_[static_cast<std::size_t>(l) + 1]);
        }
        if (exhausted || l + 1 >= n) break;
        CPoint2D first, second;
        const int kind = current.CrossCircle(circle, first, second);
        if (kind >= 0) {
            // Two crossings only arise from rounding at a start on the circle: the one nearer
            // the segment's end is the forward one.
            CPoint2D q = first;
            if (kind == 1 && second.DistanceTo(current.p1) < first.DistanceTo(current.p1)) q = second;
            // A crossing at the centre itself (a step below the coincidence tolerance) would
            // never advance: treat it as no crossing.
            if (!q.Coincides(circle.centre)) {
                out.push_back(q);
                // Moving the centre and cutting the segment at the same point keeps the walk going
                // forward, since the part already covered is no longer tested.
                circle.centre = q;
                current = CSegment(q, current.p1);
                continue;
            }
        }
        // The segment ended before leaving the circle. The centre stays where it is while the next
        // segment is tried, so outputs are step apart in a straight line, which is shorter than
        // the path around a corner.
        ++l;
        if (l + 1 < n) {
            current = CSegment(points_[static_cast<std::size_t>(l)], points_[static_cast<std::size_t>(l) + 1]);
            continue;
        }
        const CPoint2D& last = points_.back();
        // With step 4, the line from (0, 0) to (11, 0) gives x = 0, 4, 8 and then 11, because the
        // rest of 3 exceeds 2. A line ending at 10 stops at 8, because its rest of 2 does not.
        if (last.DistanceTo(out.back()) > step / 2.0f || out.size() == 1) out.push_back(last);
        break;
    }
    points_ = std::move(out);
}

// The caller provides room for Count() points.
void CCurve::Export(CPoint2D* out) const { std::copy(points_.begin(), points_.end(), out); }

// A negative count is clamped to zero to agree with the empty list that Closed returns for it.
CPolygon::CPolygon(int count, const CPoint2D* points) : count_(std::max(count, 0)), points_(Closed(count, points)) {}

// The hull's list already ends with its first vertex, so it must not be closed again.
CPolygon::CPolygon(const CConvexHull& hull) : count_(hull.Count()), points_(hull.ClosedPoints()) {}

const CPoint2D& CPolygon::GetVertex(int i) const {
    // Index count_ is allowed and yields the closing copy. The test for an empty list is still
    // needed, because with count_ at 0 the index 0 passes the range test.
    if (i < 0 || i > count_ || points_.empty())
        FailGeometry("Index over range or NULL pointer in CPolygon::GetVertex() !");
    return points_[static_cast<std::size_t>(i)];
}

// Shoelace sum over the edges; the absolute value makes the result independent of orientation. For
// (0, 0), (2, 0), (2, 1), (0, 1) the terms are 0, 2, 2, 0, giving area 2. The products are formed
// in double because large ones nearly cancel far from the origin.
float CPolygon::Area() const {
    if (count_ < 3) return 0.0f;
    double sum = 0.0;
    for (int i = 0; i < count_; ++i) {
        const CPoint2D& a = points_[static_cast<std::size_t>(i)];
        const CPoint2D& b = points_[static_cast<std::size_t>(i) + 1];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(std::fabs(sum) / 2.0);
}

CBox CPolygon::BoundingBox() const { return BoxOfPoints(points_.data(), count_); }

// Ray casting towards +x; a point on an edge is inside. Horizontal edges are skipped and an edge
// whose lower end lies at the point's height does not count, so a vertex on the ray counts once.
bool CPolygon::Contains(const CPoint2D& p) const {
    const CSegment ray(p, CPoint2D(kFar, p.y));
    int crossings = 0;
    for (int i = 0; i < count_; ++i) {
        const CPoint2D& a = points_[static_cast<std::size_t>(i)];
        const CPoint2D& b = points_[static_cast<std::size_t>(i) + 1];
        // This test must precede the skip of horizontal edges, or points lying on such an edge
        // would be missed.
        if (p.LiesOnSegment(a, b)) return true;
        if (std::fabs(a.y - b.y) < kCoincidence) continue;
        const CPoint2D& lower = a.y < b.y ? a : b;
        // With p at height 2, an edge from y = 0 to 2 counts and its neighbour from y = 2 to 4
        // does not, giving one crossing. At a peak touching the ray both edges count, at a valley
        // neither does, so the parity is unaffected.
        if (std::fabs(lower.y - p.y) > kCoincidence && CSegment(a, b).Intersects(ray)) ++crossings;
    }
    return crossings % 2 == 1;
}

// Adds up the verdicts of this polygon's edges. One crossing edge settles the matter at once, and
// a mix of inside and outside edges also gives -1. The comparison with count_ comes first, so a
// polygon without vertices yields 1.
int CPolygon::Against(const CPolygon& other) const {
    int inside = 0;
    for (int i = 0; i < count_; ++i) {
        const int kind = CSegment(points_[static_cast<std::size_t>(i)], points_[static_cast<std::size_t>(i) + 1])
                             .AgainstPolygon(other);
        if (kind < 0) return -1;
        inside += kind;
    }
    if (inside == count_) return 1;
    if (inside == 0) return 0;
    return -1;
}

bool CPolygon::IntersectConvex(const CPolygon& other, CPolygon& result) const {
    // On this exit result is left untouched.
    if (Against(other) == 0) return false;
    std::vector<CPoint2D> collected;
    for (int i = 0; i < count_; ++i)
        if (other.Contains(points_[static_cast<std::size_t>(i)]))
            collected.push_back(points_[static_cast<std::size_t>(i)]);
    for (int i = 0; i < other.count_; ++i)
        if (Contains(other.points_[static_cast<std::size_t>(i)]))
            collected.push_back(other.points_[static_cast<std::size_t>(i)]);
    // The corners of the overlap are vertices of one polygon inside the other, or edge crossings.
    // Squares spanning 0 to 2 and 1 to 3 on both axes give (2, 2), (1, 1) and the crossings (2, 1)
    // and (1, 2).
    for (int i = 0; i < count_; ++i) {
        const CSegment mine(points_[static_cast<std::size_t>(i)], points_[static_cast<std::size_t>(i) + 1]);
        for (int j = 0; j < other.count_; ++j) {
            const CSegment theirs(other.points_[static_cast<std::size_t>(j)],
                                  other.points_[static_cast<std::size_t>(j) + 1]);
            CPoint2D point;
            if (theirs.IntersectionPoint(mine, point)) collected.push_back(point);
        }
    }
    // The points were collected in no useful order; the hull puts them in order around the
    // overlap. This is correct only because the intersection of convex shapes is itself convex.
    result = CPolygon(CConvexHull(static_cast<int>(collected.size()), collected.data()));
    return true;
}

bool CSegment::CrossesCurve(const CCurve& curve) const {
    if (!Box().Overlaps(curve.BoundingBox())) return false;
    const auto& points = curve.Points();
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (Intersects(CSegment(points[i], points[i + 1]))) return true;
    return false;
}

int CSegment::AgainstPolygon(const CPolygon& polygon) const {
    for (int i = 0; i < polygon.Count(); ++i) {
        const CPoint2D& a = polygon.GetVertex(i);
        const CPoint2D& b = polygon.GetVertex(i + 1);
        // An edge that merely touches an end of this segment is not a crossing; the midpoint then
        // decides. For a square spanning 0 to 4, the segment from (4, 2) to (6, 2) touches the
        // right side, but its midpoint (5, 2) is outside, so the result is 0.
        if (Intersects(CSegment(a, b)) && !p0.LiesOnSegment(a, b) && !p1.LiesOnSegment(a, b)) return -1;
    }
    return polygon.Contains(Midpoint()) ? 1 : 0;
}

// Only the heading of direction matters, since it is scaled to distance. Form 1 extends the
// segment to one side, form 2 to both. For a segment of length 4, a perpendicular direction and
// distance 1, the areas are 4 and 8. Any other form raises the failure.
CPolygon CSegment::Parallelogram(float distance, const CPoint2D& direction, int form) const {
    const CPoint2D offset = direction.Unit() * distance;
    if (form == 1) {
        const CPoint2D corners[4] = {p0 + offset, p0, p1, p1 + offset};
        return CPolygon(4, corners);
    }
    if (form == 2) {
        const CPoint2D corners[4] = {p0 + offset, p0 - offset, p1 - offset, p1 + offset};
        return CPolygon(4, corners);
    }
    FailGeometry("Error in CPolygon CSegment::Parallelogram()!");
}

CConvexHull::CConvexHull(int count, const CPoint2D* points) {
    Build(count > 0 ? std::vector<CPoint2D>(points, points + count) : std::vector<CPoint2D>{});
}

// The points of all curves are pooled, so the boundaries between curves have no influence on the
// hull.
CConvexHull::CConvexHull(const CCurveSet& curves) { Build(curves.Points()); }

const CPoint2D& CConvexHull::GetVertex(int i) const {
    if (i < 0 || i > count_ || points_.empty())
        FailGeometry("Index over range or NULL pointer in CConvexHull::GetVertex() !");
    return points_[static_cast<std::size_t>(i)];
}

void CConvexHull::Build(std::vector<CPoint2D> input) {
    CCurve cleaned(static_cast<int>(input.size()), input.data());
    cleaned.RemoveRepeatedVertices();
    const std::vector<CPoint2D>& p = cleaned.Points();
    const int m = static_cast<int>(p.size());
    // One or two points enclose nothing and need no wrapping; two points are stored as a, b, a.
    if (m <= 2) {
        count_ = m;
        points_ = Closed(m, p.data());
        return;
    }
    // No point lies below the start, or level with it to its right. Every direction from it is
    // thus above 0 and at most half a turn, so a previous angle of 0 makes the first turn pick the
    // lowest direction.
    int start = 0;
    for (int i = 1; i < m; ++i)
        if (p[i].y < p[start].y || (p[i].y == p[start].y && p[i].x > p[start].x)) start = i;
    std::vector<int> candidates(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) candidates[static_cast<std::size_t>(i)] = i;
    // Only the first candidateCount entries are live; removal shifts the rest down without
    // shrinking the vector.
    int candidateCount = m;
    std::vector<int> hull{start};
    float previousAngle = 0.0f;
    // Every pass either closes the hull or removes one candidate, so m passes suffice.
    for (int pass = 0; pass < m; ++pass) {
        const CPoint2D& current = p[static_cast<std::size_t>(hull.back())];
        // Unless a candidate wins, the pass closes the hull. The initial angle of a full turn also
        // bounds the walk: with a previous angle of 5 the turn to beat is about 1.28, so a
        // candidate at 5.5 wins with 0.5 and one at 1 loses with 2.28.
        int best = start;
        float bestAngle = kFullTurn;
        for (int c = 0; c < candidateCount; ++c) {
            const int index = candidates[static_cast<std::size_t>(c)];
            const float angle = (p[static_cast<std::size_t>(index)] - current).Angle();
            // The start remains a candidate so that the walk can return to it, which means the
            // first pass meets the current point itself; such an entry has no direction to
            // compare.
            if (angle == -1.0f) continue;
            const float turn = NormalisedTurn(angle - previousAngle);
            const float bestTurn = NormalisedTurn(bestAngle - previousAngle);
            const bool farther = current.DistanceTo(p[static_cast<std::size_t>(index)]) >
                                 current.DistanceTo(p[static_cast<std::size_t>(best)]) + kTiny;
            // Among points in the same direction the farthest wins, so points in the middle of a
            // hull edge do not become vertices.
            if (turn < bestTurn || (turn == bestTurn && farther)) {
                best = index;
                bestAngle = angle;
            }
        }
        previousAngle = bestAngle;
        if (best == start) break;
        hull.push_back(best);
        RemoveFromIndexList(candidateCount, candidates.data(), best);
    }
    count_ = static_cast<int>(hull.size());
    points_.clear();
    for (int index : hull) points_.push_back(p[static_cast<std::size_t>(index)]);
    // The closing copy is not included in count_.
    points_.push_back(p[static_cast<std::size_t>(start)]);
}

// The curves lie back to back in points, in the order of their counts.
CCurveSet::CCurveSet(int count, const int* pointCounts, const CPoint2D* points) {
    if (count <= 0) return;
    counts_.assign(pointCounts, pointCounts + count);
    long total = 0;
    for (int c : counts_) total += std::max(c, 0);
    points_.assign(points, points + total);
}

CCurve CCurveSet::GetCurve(int i) const {
    if (i < 0 || i >= Count()) FailGeometry("Index over range or NULL pointer in CCurveSet::GetCurve()!");
    std::size_t offset = 0;
    // With counts 3 and 2, curve 1 starts at offset 3. The result is a copy, so changing it does
    // not affect the set.
    for (int k = 0; k < i; ++k) offset += static_cast<std::size_t>(counts_[static_cast<std::size_t>(k)]);
    return CCurve(counts_[static_cast<std::size_t>(i)], points_.data() + offset);
}

float CCurveSet::TotalLength() const {
    float length = 0.0f;
    // Measuring curve by curve leaves out the jump from the end of one curve to the start of the
    // next.
    for (int i = 0; i < Count(); ++i) length += GetCurve(i).Length();
    return length;
}

void CCurveSet::Resample(float step) {
    if (step < kTiny) return;
    std::vector<CPoint2D> resampled;
    std::size_t offset = 0;
    for (auto& count : counts_) {
        CCurve curve(count, points_.data() + offset);
        // The offset must advance by the old count before count is overwritten, because points_
        // keeps the old layout until the loop ends.
        offset += static_cast<std::size_t>(count);
        curve.Resample(step);
        count = curve.Count();
        resampled.insert(resampled.end(), curve.Points().begin(), curve.Points().end());
    }
    points_ = std::move(resampled);
}

// The caller provides room for Count() counts and Total() points.
void CCurveSet::Export(int* pointCounts, CPoint2D* points) const {
    std::copy(counts_.begin(), counts_.end(), pointCounts);
    std::copy(points_.begin(), points_.end(), points);
}

void FlipPointsY(int count, CPoint2D* points) {
    for (int i = 0; i < count; ++i) points[i].y = -points[i].y;
}

ExtremeResult ExtremePoints(int count, const CPoint2D* points, const CPoint2D& direction) {
    ExtremeResult result;
    if (count <= 0) return result;
    // This is a divisor below, so direction must not be the zero vector.
    const float length = direction.Length();
    // Point 0 has offset 0 and is the first holder of both extremes, so largest is never negative
    // and smallest never positive.
    float largest = 0.0f, smallest = 0.0f;
    for (int i = 1; i < count; ++i) {
        const float offset = (points[i] - points[0]).Dot(direction) / length;
        // A gain within kTiny does not move the index, so near ties stay with the earlier point.
        // For (0, 0), (3, 1), (-2, 5) along (2, 0) the offsets are 0, 3 and -2: largest is 1,
        // smallest is 2, spread is 5.
        if (offset - largest > kTiny) {
            largest = offset;
            result.largest = i;
        }
        if (smallest - offset > kTiny) {
            smallest = offset;
            result.smallest = i;
        }
    }
    result.spread = largest - smallest;
    return result;
}

RectangleResult BoundingRectangle(int count, const CPoint2D* points, const CPoint2D& normal) {
    RectangleResult result;
    if (count <= 0) return result;
    const ExtremeResult across = ExtremePoints(count, points, normal);
    // The normal turned clockwise by a quarter and scaled to length 1; normal must not be zero.
    const CPoint2D along = CPoint2D(normal.y, -normal.x) / normal.Length();
    const ExtremeResult lengthwise = ExtremePoints(count, points, along);
    result.thickness = across.spread;
    result.length = lengthwise.spread;
    const CLine upper = CLine::WithNormal(normal, points[across.largest]);
    const CLine lower = CLine::WithNormal(normal, points[across.smallest]);
    const CPoint2D& farPoint = points[lengthwise.largest];
    const CPoint2D& nearPoint = points[lengthwise.smallest];
    // The corners go round the outline, so the polygon does not cross itself. For (0, 0), (4, 1),
    // (2, 3) and normal (0, 1) they are (4, 3), (0, 3), (0, 0), (4, 0), with thickness 3 and
    // length 4.
    const CPoint2D corners[4] = {upper.Foot(farPoint), upper.Foot(nearPoint), lower.Foot(nearPoint),
                                 lower.Foot(farPoint)};
    result.rectangle = CPolygon(4, corners);
    return result;
}

int FindInIndexList(int count, const int* values, int value) {
    for (int i = 0; i < count; ++i)
        if (values[i] == value) return i;
    return -1;
}

// Removes the first occurrence only and keeps the order of the rest. The array itself is not
// shortened; the caller's count marks the live part, and it is unchanged when the value is absent.
bool RemoveFromIndexList(int& count, int* values, int value) {
    const int at = FindInIndexList(count, values, value);
    if (at < 0) return false;
    std::copy(values + at + 1, values + count, values + at);
    --count;
    return true;
}

}  // namespace velmora
