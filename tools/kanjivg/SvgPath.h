#pragma once
// The subset of SVG path data that stroke outlines use: moveto (M/m), lineto (L/l, H/h, V/v),
// cubic Béziers (C/c, S/s) and closepath (Z/z), with implicitly repeated commands, and their
// flattening into pen points.
#include <stdexcept>
#include <string_view>
#include <vector>

namespace velmora::kanjivg {

struct PenPoint {
    double x = 0;
    double y = 0;
    bool operator==(const PenPoint&) const = default;
};

// A cubic from the end of the previous segment (or the subpath's start) through two control
// points to end. A straight line is stored as a cubic whose control points lie on it.
struct CubicSegment {
    PenPoint control1;
    PenPoint control2;
    PenPoint end;
    bool operator==(const CubicSegment&) const = default;
};

struct Subpath {
    PenPoint start;
    std::vector<CubicSegment> segments;
    bool closed = false;  // a closing segment back to start, when needed, is among the segments
};

class SvgPathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Absolute coordinates of every subpath of the path data d. Raises SvgPathError, naming the
// position, for an unknown command, a missing or malformed number, or data before the first moveto.
std::vector<Subpath> ParseSvgPath(std::string_view d);

// The points of a subpath: its start, then for every segment the points of an adaptive
// subdivision that keeps each chord within tolerance of the curve, ending with the segment's end.
// Deterministic: the same input always gives the same points.
std::vector<PenPoint> FlattenSubpath(const Subpath& subpath, double tolerance);

}  // namespace velmora::kanjivg
