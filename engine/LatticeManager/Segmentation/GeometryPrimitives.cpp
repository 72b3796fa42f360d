/*
 * Computes angles, distances, projections and intersections for points, lines, segments, circles
 * and boxes. The segment operations are built from the simpler ones: a pair is screened with boxes
 * and side tests, then the carrying lines are solved, and results are limited to the segments by
 * bounding boxes. Apart from the caller's output points no state is written, so calls need no
 * order. Line coefficients are not normalised, so tolerances applied to them or to cross products
 * scale with segment length.
 */
#include "LatticeManager/Segmentation/GeometryPrimitives.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// Single-precision angle constants of the line segmentation's angle convention.
constexpr float kHalfPi = 1.5707963f;
// Slightly below the float nearest to pi, so swapping in a library constant shifts the results of
// Angle in their last digits.
constexpr float kPi = 3.1415925f;
constexpr float kThreeHalvesPi = 4.712389f;
constexpr float kTwoPi = 6.283185f;

}  // namespace

float CPoint2D::Length() const { return std::sqrt(x * x + y * y); }

float CPoint2D::DistanceTo(const CPoint2D& q) const { return Distance(x, y, q.x, q.y); }

float Distance(float x1, float y1, float x2, float y2) {
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

bool CPoint2D::Coincides(const CPoint2D& q) const {
    return std::fabs(x - q.x) < kCoincidence && std::fabs(y - q.y) < kCoincidence;
}

CPoint2D CPoint2D::Unit() const {
    const float length = Length();
    if (length < kTiny) return {};
    return {x / length, y / length};
}

CPoint2D CPoint2D::UnitPerpendicular() const {
    const float length = Length();
    if (length < kTiny) return {};
    // A clockwise quarter turn with y up: (1, 0) becomes (0, -1).
    return {y / length, -x / length};
}

float CPoint2D::Angle() const {
    if (Length() < kTiny) return -1.0f;
    if (std::fabs(x) < kTiny) {
        if (y > kTiny) return kHalfPi;
        if (y < -kTiny) return kThreeHalvesPi;
        return -1.0f;
    }
    if (x > kTiny) {
        // atan only covers the right half plane, so the quadrant is restored by an offset: (1, -1)
        // gives -0.785 + 2pi = 5.498, and (-1, 1) gives -0.785 + pi = 2.356.
        const float angle = std::atan(y / x);
        return y >= 0.0f ? angle : angle + kTwoPi;
    }
    if (x < -kTiny) return std::atan(y / x) + kPi;
    // x of exactly +-kTiny falls between the three cases: no defined angle.
    return -1.0f;
}

float CPoint2D::AngleTo(const CPoint2D& v) const {
    const float lu = Length();
    const float lv = v.Length();
    if (lu < kTiny || lv < kTiny) return -1.0f;
    float c = Dot(v / (lu * lv));
    // Rounding can push the cosine past 1, where acos returns NaN. The snap also turns angles
    // below about 0.0014 into exactly 0.
    if (c > 0.999999f) c = 1.0f;
    if (c < -0.999999f) c = -1.0f;
    return std::acos(c);
}

float CPoint2D::SignedDistanceToLine(const CLine& line) const {
    // For a line from Through(p1, p2), points left of the direction p1 to p2 come out negative:
    // (0, 1) against (0, 0)-(2, 0) gives -1.
    return (line.a * x + line.b * y + line.c) / std::sqrt(line.a * line.a + line.b * line.b);
}

float CPoint2D::DistanceToLine(const CLine& line) const { return std::fabs(SignedDistanceToLine(line)); }

bool CPoint2D::InsideBox(float left, float right, float bottom, float top) const {
    // Each product is negative between the two bounds, whichever is larger. The slack applies to
    // the product, so it reaches about 0.03 beyond a zero-width box but only about 0.0001 beyond
    // one 10 wide.
    return (x - right) * (x - left) <= kCoincidence && (y - bottom) * (y - top) <= kCoincidence;
}

float CPoint2D::ProjectionParameter(const CPoint2D& a, const CPoint2D& b) const {
    const CPoint2D ab = b - a;
    // With A equal to B the dot product is 0, so t is 0 and DistanceToSegment measures to A.
    const float length = std::max(ab.Length(), kTiny);
    return ab.Dot(*this - a) / (length * length);
}

float CPoint2D::DistanceToSegment(const CPoint2D& a, const CPoint2D& b) const {
    const float t = ProjectionParameter(a, b);
    if (t <= kTiny) return DistanceTo(a);
    if (t >= 0.999999f) return DistanceTo(b);
    return DistanceTo(CLine::Through(a, b).Foot(*this));
}

bool CPoint2D::LiesOnSegment(const CPoint2D& a, const CPoint2D& b) const {
    if (Coincides(a) || Coincides(b)) return true;
    // The cross product is the distance from the line times |AB|, so a segment 10 long admits
    // points within 0.0001. The box test then excludes points on the line beyond the ends.
    if (std::fabs((a - *this).Cross(b - a)) >= kCoincidence) return false;
    const CBox box = CBox::FromCorners(a.x, a.y, b.x, b.y);
    return InsideBox(box.left, box.right, box.bottom, box.top);
}

CLine CLine::Through(const CPoint2D& p1, const CPoint2D& p2) {
    return {p2.y - p1.y, p1.x - p2.x, p1.y * (p2.x - p1.x) + p1.x * (p1.y - p2.y)};
}

CLine CLine::WithNormal(const CPoint2D& normal, const CPoint2D& through) {
    return {normal.x, normal.y, -(normal.x * through.x + normal.y * through.y)};
}

CPoint2D CLine::UnitDirection() const {
    const float length = std::sqrt(a * a + b * b);
    // For a line from Through(p1, p2) this points from p2 back to p1. a and b must not both be
    // zero.
    return {b / length, -a / length};
}

int CLine::Intersect(const CLine& other, CPoint2D& point) const {
    // Cramer's rule: x = 2 (1, 0, -2) and y = 3 (0, 1, -3) give h = 1 and the point (2, 3).
    const float h = a * other.b - b * other.a;
    if (std::fabs(h) < kCoincidence) {
        const bool same =
            std::fabs(a * other.c - other.a * c) < kCoincidence && std::fabs(b * other.c - other.b * c) < kCoincidence;
        return same ? -1 : 0;
    }
    point = {(b * other.c - other.b * c) / h, (other.a * c - a * other.c) / h};
    return 1;
}

CPoint2D CLine::Foot(const CPoint2D& p) const {
    const CLine perpendicular(b, -a, a * p.y - b * p.x);
    // Intersect leaves its output alone unless it returns 1, so p itself is the result when a * a
    // + b * b is below kCoincidence.
    CPoint2D foot = p;
    Intersect(perpendicular, foot);
    return foot;
}

int CLine::CrossCircle(const CCircle& circle, CPoint2D& first, CPoint2D& second) const {
    const CPoint2D foot = Foot(circle.centre);
    const float e = (foot - circle.centre).Length();
    const float r = circle.radius;
    if (e - r > kCoincidence) return -1;
    if (std::fabs(e - r) <= kCoincidence) {
        first = second = foot;
        return 0;
    }
    // Half the chord: radius 5 at distance 3 gives 4. The tangent case has already returned, so
    // the root is of a positive number.
    const float h = std::sqrt(r * r - e * e);
    const CPoint2D u = UnitDirection();
    first = foot + u * h;
    second = foot - u * h;
    return 1;
}

CBox CBox::FromCorners(float x1, float y1, float x2, float y2) {
    return {std::min(x1, x2), std::max(x1, x2), std::max(y1, y2), std::min(y1, y2)};
}

float CBox::Width() const { return std::fabs(right - left); }
float CBox::Height() const { return std::fabs(top - bottom); }
float CBox::Size() const { return std::max(right - left, top - bottom); }

bool CBox::Overlaps(const CBox& o) const {
    return left - o.right <= kCoincidence && right - o.left >= -kCoincidence && top - o.bottom >= -kCoincidence &&
           bottom - o.top <= kCoincidence;
}

// lambda is the ratio of the part next to p0 to the part next to p1, so 3 gives the point three
// quarters of the way to p1. It must not be -1.
CPoint2D CSegment::PointAtRatio(float lambda) const { return (p1 * lambda + p0) / (lambda + 1.0f); }

bool CSegment::Straddles(const CSegment& other) const {
    const CPoint2D ab = other.p1 - other.p0;
    // The second product has its operands swapped, so opposite sides give a positive result and an
    // endpoint on the line gives 0.
    return (p0 - other.p0).Cross(ab) * ab.Cross(p1 - other.p0) >= -kCoincidence;
}

bool CSegment::Intersects(const CSegment& other) const {
    // Collinear segments that lie apart pass both straddle tests with products of 0; the box test
    // rejects them.
    return Box().Overlaps(other.Box()) && Straddles(other) && other.Straddles(*this);
}

bool CSegment::IntersectionPoint(const CSegment& other, CPoint2D& point) const {
    if (!Intersects(other)) return false;
    // Point-like segments are handled first because Through would give them near-zero
    // coefficients, which Intersect reports as the same line.
    if (Length() < kCoincidence) {
        point = p0;
        return true;
    }
    if (other.Length() < kCoincidence) {
        point = other.p0;
        return true;
    }
    const int kind = CLine::Through(p0, p1).Intersect(CLine::Through(other.p0, other.p1), point);
    if (kind == 1) return true;
    if (kind == 0) return false;
    // Collinear overlap: the midpoint of the first two endpoints lying on the other segment.
    const CPoint2D candidates[4] = {p0, p1, other.p0, other.p1};
    const bool onOther[4] = {p0.LiesOnSegment(other.p0, other.p1), p1.LiesOnSegment(other.p0, other.p1),
                             other.p0.LiesOnSegment(p0, p1), other.p1.LiesOnSegment(p0, p1)};
    // Preset so that the midpoint is defined even if the tolerances accept fewer than two
    // endpoints. For (0, 0)-(4, 0) and (2, 0)-(6, 0) the loop finds (4, 0) and (2, 0), giving (3,
    // 0).
    CPoint2D found[2] = {p0, p1};
    int foundCount = 0;
    for (int i = 0; i < 4 && foundCount < 2; ++i)
        if (onOther[i]) found[foundCount++] = candidates[i];
    point = (found[0] + found[1]) / 2.0f;
    return true;
}

int CSegment::CrossCircle(const CCircle& circle, CPoint2D& first, CPoint2D& second) const {
    CPoint2D a, b;
    const int kind = CLine::Through(p0, p1).CrossCircle(circle, a, b);
    if (kind < 0) return -1;
    const CBox box = Box();
    // The crossings already lie on the carrying line, so the bounding box alone decides whether
    // they belong to the segment.
    const bool aInside = a.InsideBox(box.left, box.right, box.bottom, box.top);
    if (kind == 0) {
        if (!aInside) return -1;
        first = second = a;
        return 0;
    }
    const bool bInside = b.InsideBox(box.left, box.right, box.bottom, box.top);
    if (aInside && bInside) {
        first = a;
        second = b;
        return 1;
    }
    // One end lies inside the circle, so a single crossing is reported with the tangent's code. A
    // segment wholly inside gives -1.
    if (aInside || bInside) {
        first = second = aInside ? a : b;
        return 0;
    }
    return -1;
}

CSegment CSegment::ProjectOnto(const CLine& line) const { return {line.Foot(p0), line.Foot(p1)}; }

float CSegment::DistanceTo(const CSegment& other) const {
    if (Intersects(other)) return 0.0f;
    // Segments that do not meet are closest at an endpoint of one of them, so four point distances
    // suffice.
    return std::min({p0.DistanceToSegment(other.p0, other.p1), p1.DistanceToSegment(other.p0, other.p1),
                     other.p0.DistanceToSegment(p0, p1), other.p1.DistanceToSegment(p0, p1)});
}

}  // namespace velmora
