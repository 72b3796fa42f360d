#pragma once
// Single-precision plane geometry for the text-line segmentation: points and vectors, lines in
// general form, circles, segments and axis-aligned boxes. y points up (callers flip screen ink
// first), so a box's top is its larger y and angles run counter-clockwise from +x.
// Two absolute tolerances hold throughout: kCoincidence for coincidence, straddling and
// containment tests, kTiny for zero lengths, zero angle differences and extreme-value updates.
namespace velmora {

inline constexpr float kCoincidence = 0.001f;
inline constexpr float kTiny = 1e-6f;

class CLine;
class CCurve;
class CPolygon;

class CPoint2D {
public:
    float x = 0.0f;
    float y = 0.0f;

    CPoint2D() = default;
    CPoint2D(float px, float py) : x(px), y(py) {}
    CPoint2D(int px, int py) : x(static_cast<float>(px)), y(static_cast<float>(py)) {}
    void Clear() { x = y = 0.0f; }

    CPoint2D& operator+=(const CPoint2D& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    CPoint2D operator+(const CPoint2D& v) const { return {x + v.x, y + v.y}; }
    CPoint2D operator-(const CPoint2D& v) const { return {x - v.x, y - v.y}; }
    CPoint2D operator-() const { return {-x, -y}; }
    CPoint2D operator*(float s) const { return {x * s, y * s}; }
    CPoint2D operator/(float s) const { return {x / s, y / s}; }

    float Dot(const CPoint2D& v) const { return x * v.x + y * v.y; }
    float Cross(const CPoint2D& v) const { return x * v.y - y * v.x; }
    float Length() const;
    float DistanceTo(const CPoint2D& q) const;
    // Equal within kCoincidence on both axes.
    bool Coincides(const CPoint2D& q) const;
    // (0, 0) for a vector shorter than kTiny.
    CPoint2D Unit() const;
    CPoint2D UnitPerpendicular() const;  // (y, -x) / length
    // In [0, 2pi); -1 for a zero vector.
    float Angle() const;
    // In [0, pi]; -1 when either vector is a zero vector.
    float AngleTo(const CPoint2D& v) const;
    float DistanceToLine(const CLine& line) const;
    float SignedDistanceToLine(const CLine& line) const;
    // The box [left, right] x [bottom, top], with kCoincidence slack.
    bool InsideBox(float left, float right, float bottom, float top) const;
    // t of the projection on AB (0 at A, 1 at B); |AB| is raised to kTiny when shorter.
    float ProjectionParameter(const CPoint2D& a, const CPoint2D& b) const;
    float DistanceToSegment(const CPoint2D& a, const CPoint2D& b) const;
    bool LiesOnSegment(const CPoint2D& a, const CPoint2D& b) const;
};

float Distance(float x1, float y1, float x2, float y2);

class CLine {
public:
    float a = 0.0f, b = 0.0f, c = 0.0f;  // a x + b y + c = 0

    CLine() = default;
    CLine(float la, float lb, float lc) : a(la), b(lb), c(lc) {}
    static CLine Through(const CPoint2D& p1, const CPoint2D& p2);
    static CLine WithNormal(const CPoint2D& normal, const CPoint2D& through);
    void Clear() { a = b = c = 0.0f; }

    CPoint2D UnitDirection() const;
    // 1 with the point; 0 for parallel lines, -1 for the same line (no point then).
    int Intersect(const CLine& other, CPoint2D& point) const;
    CPoint2D Foot(const CPoint2D& p) const;
    // -1 no crossing, 0 tangent (both points the foot), 1 two crossings.
    int CrossCircle(const class CCircle& circle, CPoint2D& first, CPoint2D& second) const;
};

class CCircle {
public:
    CPoint2D centre;
    float radius = 0.0f;

    CCircle() = default;
    CCircle(const CPoint2D& m, float r) : centre(m), radius(r) {}
    int CrossLine(const CLine& line, CPoint2D& first, CPoint2D& second) const {
        return line.CrossCircle(*this, first, second);
    }
};

class CBox {
public:
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;

    CBox() = default;
    CBox(float l, float r, float t, float b) : left(l), right(r), top(t), bottom(b) {}
    static CBox FromCorners(float x1, float y1, float x2, float y2);
    float Width() const;
    float Height() const;
    float Size() const;
    bool Overlaps(const CBox& other) const;
};

class CSegment {
public:
    CPoint2D p0, p1;

    CSegment() = default;
    CSegment(float x0, float y0, float x1, float y1) : p0(x0, y0), p1(x1, y1) {}
    CSegment(const CPoint2D& a, const CPoint2D& b) : p0(a), p1(b) {}
    void Clear() {
        p0.Clear();
        p1.Clear();
    }
    CSegment Reversed() const { return {p1, p0}; }

    float Length() const { return (p1 - p0).Length(); }
    CPoint2D PointAtRatio(float lambda) const;  // (lambda P1 + P0) / (lambda + 1)
    CPoint2D Midpoint() const { return PointAtRatio(1.0f); }
    CBox Box() const { return CBox::FromCorners(p0.x, p0.y, p1.x, p1.y); }
    // P0 and P1 are not strictly on one side of the line through the other segment.
    bool Straddles(const CSegment& other) const;
    bool Intersects(const CSegment& other) const;
    bool IntersectionPoint(const CSegment& other, CPoint2D& point) const;
    // -1 none, 0 one point (in first), 1 two points.
    int CrossCircle(const CCircle& circle, CPoint2D& first, CPoint2D& second) const;
    CSegment ProjectOnto(const CLine& line) const;
    float DistanceTo(const CSegment& other) const;

    // Defined with the shapes (GeometryShapes.cpp).
    bool CrossesCurve(const CCurve& curve) const;
    // -1 crossing an edge, 1 inside, 0 outside.
    int AgainstPolygon(const CPolygon& polygon) const;
    // form 1: the segment swept by distance along direction one way; form 2: both ways.
    CPolygon Parallelogram(float distance, const CPoint2D& direction, int form) const;
};

}  // namespace velmora
