#pragma once
// Polylines, closed polygons, convex hulls and sets of polylines over the single-precision
// primitives, plus the few free functions the text-line segmentation needs. Every shape owns its
// vertex array (copying copies it). Index errors report their message through the diagnostics
// hook and raise the engine's internal failure.
#include <vector>

#include "LatticeManager/Segmentation/GeometryPrimitives.h"

namespace velmora {

class CCurve {
public:
    CCurve() = default;
    CCurve(int count, const CPoint2D* points);

    int Count() const { return static_cast<int>(points_.size()); }
    const std::vector<CPoint2D>& Points() const { return points_; }
    const CPoint2D& GetVertex(int i) const;
    float Length() const;
    // Starts from left = 1e10, right = -1e10, top = -1e10, bottom = 1e10.
    CBox BoundingBox() const;
    CPoint2D Centroid() const;
    void RemoveVertex(int i);
    void RemoveRepeatedVertices();
    bool Crosses(const CCurve& other) const;
    float DistanceTo(const CCurve& other) const;
    // 1e10 for a polyline without vertices.
    float DistanceTo(const CPoint2D& p) const;
    // Even spacing by a circle walk: see the .cpp.
    void Resample(float step);
    void Export(CPoint2D* out) const;

private:
    std::vector<CPoint2D> points_;
};

// Closed: the stored list ends with a copy of the first vertex, so GetVertex(Count()) is valid.
class CPolygon {
public:
    CPolygon() = default;
    CPolygon(int count, const CPoint2D* points);
    explicit CPolygon(const class CConvexHull& hull);

    int Count() const { return count_; }
    const CPoint2D& GetVertex(int i) const;
    float Area() const;
    CBox BoundingBox() const;
    bool Contains(const CPoint2D& p) const;
    // 1 inside other, 0 outside, -1 crossing.
    int Against(const CPolygon& other) const;
    // Both convex. False when this lies outside other (other lying inside this is not detected:
    // callers test containment first).
    bool IntersectConvex(const CPolygon& other, CPolygon& result) const;

private:
    int count_ = 0;
    std::vector<CPoint2D> points_;  // count_ + 1 entries, or none
};

// Gift wrapping; vertices counter-clockwise from the lowest point (largest x among equal y).
class CConvexHull {
public:
    CConvexHull() = default;
    CConvexHull(int count, const CPoint2D* points);
    explicit CConvexHull(const class CCurveSet& curves);

    int Count() const { return count_; }
    const CPoint2D& GetVertex(int i) const;
    const std::vector<CPoint2D>& ClosedPoints() const { return points_; }

private:
    void Build(std::vector<CPoint2D> points);

    int count_ = 0;
    std::vector<CPoint2D> points_;  // count_ + 1 entries, or none
};

class CCurveSet {
public:
    CCurveSet() = default;
    CCurveSet(int count, const int* pointCounts, const CPoint2D* points);

    int Count() const { return static_cast<int>(counts_.size()); }
    int Total() const { return static_cast<int>(points_.size()); }
    const std::vector<int>& PointCounts() const { return counts_; }
    const std::vector<CPoint2D>& Points() const { return points_; }
    CCurve GetCurve(int i) const;
    float TotalLength() const;
    void Resample(float step);
    CConvexHull ConvexHull() const { return CConvexHull(*this); }
    void Export(int* pointCounts, CPoint2D* points) const;

private:
    std::vector<int> counts_;
    std::vector<CPoint2D> points_;
};

void FlipPointsY(int count, CPoint2D* points);

struct ExtremeResult {
    int largest = 0;   // index of the largest signed offset along the direction
    int smallest = 0;  // index of the smallest
    float spread = 0.0f;
};
// Offsets are measured from point 0 along direction / |direction|.
ExtremeResult ExtremePoints(int count, const CPoint2D* points, const CPoint2D& direction);

struct RectangleResult {
    CPolygon rectangle;      // four vertices, closed
    float thickness = 0.0f;  // extent along the normal
    float length = 0.0f;     // extent across it
};
RectangleResult BoundingRectangle(int count, const CPoint2D* points, const CPoint2D& normal);

int FindInIndexList(int count, const int* values, int value);
bool RemoveFromIndexList(int& count, int* values, int value);

}  // namespace velmora
