#pragma once
// Plain stroke geometry of the sample synthesis: strokes as polylines of double points, in the
// writing order, before they become pen points.
#include <vector>

namespace velmora::modelbuilder {

struct PointF {
    double x = 0;
    double y = 0;
};
using Polyline = std::vector<PointF>;
using StrokeSet = std::vector<Polyline>;

struct BoundsF {
    double left = 0, top = 0, right = 0, bottom = 0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
};

double PolylineLength(const Polyline& line);
// Bounds over all points of all strokes; all zero for an empty set.
BoundsF StrokeBounds(const StrokeSet& strokes);
PointF PolylineCentre(const Polyline& line);
// Points every `spacing` units of arc length, first and last point kept; a line of one point or
// of zero length gives its first point alone.
Polyline ResampleByLength(const Polyline& line, double spacing);
// The part of the line between the arc-length fractions from and to (0 <= from < to <= 1).
Polyline CutPolyline(const Polyline& line, double from, double to);
// A hook is a sharp turn (over 80 degrees) in the last quarter of a stroke of evenly spaced
// points; the arc-length fraction where it starts, or 1 when the stroke has none.
double HookStart(const Polyline& uniform);
// The direction from a to b, radians.
double Direction(PointF a, PointF b);
// The size of the turn between two directions, 0 to pi.
double TurnBetween(double a, double b);

}  // namespace velmora::modelbuilder
