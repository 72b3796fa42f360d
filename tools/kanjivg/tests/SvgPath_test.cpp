/*
 * Checks two steps: ParseSvgPath turns path data into subpaths of cubic segments, and
 * FlattenSubpath turns one subpath into a list of points within a tolerance. The parsing tests are
 * tables of path strings with their expected points; Vertices reduces parsed subpaths to their
 * ends, and control points get a table of their own. The flattening tests build their input with
 * ParseSvgPath, so a parser failure shows up there too. Parsed coordinates are compared through
 * ExpectNear, while several flattened results are compared exactly.
 */
#include "kanjivg/SvgPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::kanjivg {

// GoogleTest finds this by argument-dependent lookup, so it has to stay outside the unnamed
// namespace below.
void PrintTo(const PenPoint& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }

namespace {

// Absolute tolerance: wide enough for rounding in sums and thirds, yet far below the smallest
// table coordinate, 0.001.
constexpr double kEps = 1e-9;

void ExpectNear(PenPoint actual, PenPoint expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

// Start and segment ends of every subpath, flattened into one list per subpath.
std::vector<std::vector<PenPoint>> Vertices(const std::vector<Subpath>& subpaths) {
    std::vector<std::vector<PenPoint>> result;
    for (const auto& subpath : subpaths) {
        // The list opens with the start, so a lone "M1,2", which has no segments, still gives one
        // point.
        result.push_back({subpath.start});
        for (const auto& segment : subpath.segments) result.back().push_back(segment.end);
    }
    return result;
}

struct VertexCase {
    const char* d;
    std::vector<std::vector<PenPoint>> vertices;
};

// Relative forms add to the current point: "m1,2 3,4" ends at (1+3, 2+4) = (4, 6), and a repeated
// "c" measures its second curve from the first one's end, so 3,3 twice reaches (6, 6). H and V
// change one coordinate and keep the other. Z moves the current point back to the subpath's start,
// which is why "Z L2,2" opens the next subpath at (0, 0).
TEST(SvgPathParse, ReadsCommandsNumbersAndImplicitRepeats) {
    const VertexCase cases[] = {
        {"", {}},
        {"M1,2", {{{1, 2}}}},
        {"M1,2 3,4", {{{1, 2}, {3, 4}}}},  // pairs after M are linetos
        {"m1,2 3,4", {{{1, 2}, {4, 6}}}},  // ... relative after m
        {"M1.5-2.3", {{{1.5, -2.3}}}},     // a sign starts the next number
        {"M1e-3,2E+1", {{{0.001, 20}}}},
        {"M0.5.5", {{{0.5, 0.5}}}},  // a second point starts the next number
        {"M-.5+.25", {{{-0.5, 0.25}}}},
        {"  M 1 , 2\n\tL 3 4  ", {{{1, 2}, {3, 4}}}},
        {"M0,0 L1,0 l0,1 Z", {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}}},  // Z adds the closing segment
        {"M0,0 L1,0 L0,0 z", {{{0, 0}, {1, 0}, {0, 0}}}},          // ... unless already there
        {"M0,0 h5 v5 H1 V2", {{{0, 0}, {5, 0}, {5, 5}, {1, 5}, {1, 2}}}},
        {"M0,0c1,1,2,2,3,3 1,1,2,2,3,3", {{{0, 0}, {3, 3}, {6, 6}}}},
        {"M10,10C11,11,12,12,13,13c1,0,2,0,3,0", {{{10, 10}, {13, 13}, {16, 13}}}},
        {"M0,0L1,1M5,5L6,6", {{{0, 0}, {1, 1}}, {{5, 5}, {6, 6}}}},
        {"M0,0l1,1m1,1l1,1", {{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}}},
        {"M0,0L1,0Z L2,2", {{{0, 0}, {1, 0}, {0, 0}}, {{0, 0}, {2, 2}}}},  // drawing after Z: new subpath
    };
    for (const auto& c : cases) {
        const auto vertices = Vertices(ParseSvgPath(c.d));
        // The sizes are asserted before indexing, since the loops use one index for both lists; a
        // mismatch ends the whole test, leaving later cases unrun.
        ASSERT_EQ(vertices.size(), c.vertices.size()) << c.d;
        for (std::size_t s = 0; s < vertices.size(); ++s) {
            ASSERT_EQ(vertices[s].size(), c.vertices[s].size()) << c.d;
            for (std::size_t i = 0; i < vertices[s].size(); ++i) ExpectNear(vertices[s][i], c.vertices[s][i], c.d);
        }
    }
}

// Lines are held as cubics too, with controls at one and two thirds: L3,3 from the origin gives
// (1, 1) and (2, 2). The mirrored control is twice the current point minus the previous second
// control: with (2, 3) and the point (4, 4) it is (6, 5). A line before S does not count as a
// cubic, although it is stored as one.
TEST(SvgPathParse, ControlPointsOfCurvesAndSmoothCurves) {
    const struct {
        const char* d;
        std::vector<CubicSegment> segments;
    } cases[] = {
        {"M1,1c1,0,2,1,3,3", {{{2, 1}, {3, 2}, {4, 4}}}},
        // S mirrors the previous cubic's second control point about the current point.
        {"M0,0C1,1,2,2,3,3S5,5,6,6", {{{1, 1}, {2, 2}, {3, 3}}, {{4, 4}, {5, 5}, {6, 6}}}},
        {"M0,0c0,1,2,3,4,4s1,2,3,3", {{{0, 1}, {2, 3}, {4, 4}}, {{6, 5}, {5, 6}, {7, 7}}}},
        // Without a cubic before it, S starts its control at the current point.
        {"M2,2s1,1,3,0", {{{2, 2}, {3, 3}, {5, 2}}}},
        {"M0,0L3,3S4,1,5,0", {{{1, 1}, {2, 2}, {3, 3}}, {{3, 3}, {4, 1}, {5, 0}}}},
        {"M0,0S1,1,2,2 3,1,4,0", {{{0, 0}, {1, 1}, {2, 2}}, {{3, 3}, {3, 1}, {4, 0}}}},
    };
    for (const auto& c : cases) {
        const auto subpaths = ParseSvgPath(c.d);
        ASSERT_EQ(subpaths.size(), 1u) << c.d;
        ASSERT_EQ(subpaths[0].segments.size(), c.segments.size()) << c.d;
        for (std::size_t i = 0; i < c.segments.size(); ++i) {
            ExpectNear(subpaths[0].segments[i].control1, c.segments[i].control1, std::string(c.d) + " c1");
            ExpectNear(subpaths[0].segments[i].control2, c.segments[i].control2, std::string(c.d) + " c2");
            ExpectNear(subpaths[0].segments[i].end, c.segments[i].end, std::string(c.d) + " end");
        }
    }
}

// One bad part fails the whole call, even after a valid moveto; no partial result is expected.
TEST(SvgPathParse, MalformedDataIsAnError) {
    const char* const cases[] = {
        "L1,1",  // drawing before a moveto
        "1,2",   // numbers without a command
        "M1",    // odd coordinate
        "M1,x",
        "M.,1",
        "M0,0 Q1,1,2,2",  // quadratic curves are not supported
        "M0,0 A1,1,0,0,1,2,2",
        "M0,0 Z 5",
        "M0,0 c1,1,2,2",  // cubic short of its end point
        "M1e",
        "Z",
    };
    for (const char* d : cases) EXPECT_THROW(ParseSvgPath(d), SvgPathError) << d;
    // The loop above already requires this string to throw, so this block looks only at the
    // message, which must quote the unsupported command letter.
    try {
        ParseSvgPath("M0,0 Q1,1,2,2");
    } catch (const SvgPathError& error) {
        EXPECT_NE(std::string(error.what()).find("'Q'"), std::string::npos) << error.what();
    }
}

// The lines are stored as cubics, yet flattening must add no points between their ends, and the
// shared corner (10, 0) must appear once.
TEST(SvgPathFlatten, StraightSegmentsGiveTheirEndsOnly) {
    const auto points = FlattenSubpath(ParseSvgPath("M0,0L10,0L10,10")[0], 0.01);
    EXPECT_EQ(points, (std::vector<PenPoint>{{0, 0}, {10, 0}, {10, 10}}));
}

TEST(SvgPathFlatten, CurvesStayWithinToleranceOfTheCurve) {
    // The classic cubic for a quarter circle of radius 50 about (0,0); it departs from the
    // circle by at most 0.00028 of the radius.
    const double k = 0.5522847498 * 50;
    const std::string d = "M50,0C50," + std::to_string(k) + "," + std::to_string(k) + ",50,0,50";
    const Subpath subpath = ParseSvgPath(d)[0];
    for (const double tolerance : {0.5, 0.05, 0.005}) {
        const auto points = FlattenSubpath(subpath, tolerance);
        // A single chord from (50, 0) to (0, 50) passes about 14.6 inside the circle, so even the
        // coarsest tolerance needs a point in between.
        ASSERT_GE(points.size(), 3u);
        EXPECT_EQ(points.front(), (PenPoint{50, 0}));
        ExpectNear(points.back(), {0, 50}, "end");
        // The slack is 0.015, just above the 0.014 by which the cubic itself may leave the circle.
        const double slack = 50 * 0.0003;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(std::hypot(points[i].x, points[i].y), 50, slack) << "point " << i;
            if (i == 0) continue;
            // A chord of a circle lies deepest inside it at its midpoint, so the gap there
            // measures the flattening error of the whole chord.
            const PenPoint mid{(points[i - 1].x + points[i].x) / 2, (points[i - 1].y + points[i].y) / 2};
            EXPECT_LE(50 - std::hypot(mid.x, mid.y), tolerance + slack) << "chord " << i;
        }
    }
    // A finer tolerance must give more points, which shows that the argument is used; the next
    // line requires equal input to give equal output.
    EXPECT_LT(FlattenSubpath(subpath, 0.5).size(), FlattenSubpath(subpath, 0.005).size());
    EXPECT_EQ(FlattenSubpath(subpath, 0.05), FlattenSubpath(subpath, 0.05));
}

// With all four points equal the result still holds both start and end, hence the repeated (5, 5).
TEST(SvgPathFlatten, DegenerateCurvesEnd) {
    const auto points = FlattenSubpath(ParseSvgPath("M5,5c0,0,0,0,0,0")[0], 1e-9);
    EXPECT_EQ(points, (std::vector<PenPoint>{{5, 5}, {5, 5}}));
    // This curve returns to its start, so its overall chord has no length, and the tolerance is
    // too small to limit the work. The bound allows 65536 pieces plus the start, and the last
    // point must still be exact.
    const auto loop = FlattenSubpath(ParseSvgPath("M0,0C100,100,-100,100,0,0")[0], 1e-12);
    EXPECT_LE(loop.size(), (1u << 16) + 1);
    EXPECT_EQ(loop.back(), (PenPoint{0, 0}));
}

}  // namespace
}  // namespace velmora::kanjivg
