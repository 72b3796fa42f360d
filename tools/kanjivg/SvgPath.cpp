#include "kanjivg/SvgPath.h"

#include <charconv>
#include <cmath>
#include <string>

namespace velmora::kanjivg {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == ','; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class PathScanner {
public:
    explicit PathScanner(std::string_view d) : d_(d) {}

    void SkipSeparators() {
        while (at_ < d_.size() && IsSeparator(d_[at_])) ++at_;
    }
    bool AtEnd() {
        SkipSeparators();
        return at_ == d_.size();
    }
    // True when a number (not a command letter) comes next.
    bool NumberFollows() {
        SkipSeparators();
        if (at_ == d_.size()) return false;
        const char c = d_[at_];
        return IsDigit(c) || c == '.' || c == '-' || c == '+';
    }
    char Command() {
        SkipSeparators();
        return d_[at_++];
    }
    // A number of the path grammar: sign, digits with at most one point, optional exponent.
    // "1.5-2.3" is two numbers and so is "0.5.5".
    double Number() {
        SkipSeparators();
        const std::size_t begin = at_;
        std::size_t end = at_;
        if (end < d_.size() && (d_[end] == '-' || d_[end] == '+')) ++end;
        std::size_t digits = 0;
        while (end < d_.size() && IsDigit(d_[end])) ++end, ++digits;
        if (end < d_.size() && d_[end] == '.') {
            ++end;
            while (end < d_.size() && IsDigit(d_[end])) ++end, ++digits;
        }
        if (digits == 0) Fail("a number expected");
        if (end < d_.size() && (d_[end] == 'e' || d_[end] == 'E')) {
            std::size_t exponent = end + 1;
            if (exponent < d_.size() && (d_[exponent] == '-' || d_[exponent] == '+')) ++exponent;
            if (exponent < d_.size() && IsDigit(d_[exponent])) {
                end = exponent;
                while (end < d_.size() && IsDigit(d_[end])) ++end;
            }
        }
        // from_chars takes no leading '+' and ignores the locale's decimal separator.
        const std::size_t parseBegin = d_[begin] == '+' ? begin + 1 : begin;
        double value = 0;
        const auto result = std::from_chars(d_.data() + parseBegin, d_.data() + end, value);
        if (result.ec != std::errc() || result.ptr != d_.data() + end) Fail("a malformed number");
        at_ = end;
        return value;
    }
    PenPoint Point() {
        const double x = Number();
        const double y = Number();
        return {x, y};
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw SvgPathError("path data: " + what + " at offset " + std::to_string(at_) + " of \"" + std::string(d_) +
                           "\"");
    }

private:
    std::string_view d_;
    std::size_t at_ = 0;
};

PenPoint Plus(PenPoint a, PenPoint b) { return {a.x + b.x, a.y + b.y}; }

CubicSegment Line(PenPoint from, PenPoint to) {
    return {{from.x + (to.x - from.x) / 3, from.y + (to.y - from.y) / 3},
            {from.x + 2 * (to.x - from.x) / 3, from.y + 2 * (to.y - from.y) / 3},
            to};
}

// Reads the path data command by command into subpaths; the pen state is where the next command
// starts.
class PathBuilder {
public:
    explicit PathBuilder(std::string_view d) : scanner_(d) {}

    std::vector<Subpath> Run() {
        char command = 0;
        while (!scanner_.AtEnd()) {
            if (!scanner_.NumberFollows()) {
                command = scanner_.Command();
            } else if (command == 0 || command == 'Z' || command == 'z') {
                scanner_.Fail("a number without a command");
            }
            command = Apply(command);
        }
        return std::move(subpaths_);
    }

private:
    // Runs one command on its numbers; returns the command that numbers after them repeat.
    char Apply(char command) {
        const bool relative = command >= 'a' && command <= 'z';
        const PenPoint origin = relative ? current_ : PenPoint{};
        switch (command) {
            case 'M':
            case 'm':
                MoveTo(Plus(origin, scanner_.Point()));
                // Further coordinate pairs after a moveto are linetos of the same relativity.
                return relative ? 'l' : 'L';
            case 'Z':
            case 'z':
                ClosePath();
                return command;
            default:
                Draw(command, relative, origin);
                return command;
        }
    }

    void MoveTo(PenPoint to) {
        current_ = to;
        subpaths_.push_back({current_, {}, false});
        lastWasCubic_ = false;
    }

    void ClosePath() {
        if (subpaths_.empty()) scanner_.Fail("closepath before any moveto");
        Subpath& subpath = subpaths_.back();
        if (!(current_ == subpath.start)) subpath.segments.push_back(Line(current_, subpath.start));
        subpath.closed = true;
        current_ = subpath.start;
        lastWasCubic_ = false;
    }

    // The subpath a drawing command adds to; one right after a closepath starts a new subpath at
    // the same point.
    Subpath& OpenSubpath() {
        if (subpaths_.empty()) scanner_.Fail("a drawing command before any moveto");
        if (subpaths_.back().closed) subpaths_.push_back({current_, {}, false});
        return subpaths_.back();
    }

    // Every drawing command adds one segment; only a cubic leaves a control point for a following
    // smooth cubic to mirror.
    void Draw(char command, bool relative, PenPoint origin) {
        Subpath& subpath = OpenSubpath();
        switch (command) {
            case 'L':
            case 'l':
                LineTo(subpath, Plus(origin, scanner_.Point()));
                return;
            case 'H':
            case 'h':
                LineTo(subpath, {(relative ? current_.x : 0) + scanner_.Number(), current_.y});
                return;
            case 'V':
            case 'v':
                LineTo(subpath, {current_.x, (relative ? current_.y : 0) + scanner_.Number()});
                return;
            case 'C':
            case 'c': {
                const PenPoint c1 = Plus(origin, scanner_.Point());
                const PenPoint c2 = Plus(origin, scanner_.Point());
                const PenPoint to = Plus(origin, scanner_.Point());
                CubicTo(subpath, c1, c2, to);
                return;
            }
            case 'S':
            case 's': {
                // The first control point mirrors the last cubic's second one, else it is the current point.
                const PenPoint c1 = lastWasCubic_
                                        ? PenPoint{2 * current_.x - lastControl_.x, 2 * current_.y - lastControl_.y}
                                        : current_;
                const PenPoint c2 = Plus(origin, scanner_.Point());
                const PenPoint to = Plus(origin, scanner_.Point());
                CubicTo(subpath, c1, c2, to);
                return;
            }
            default:
                scanner_.Fail(std::string("an unsupported command '") + command + "'");
        }
    }

    void LineTo(Subpath& subpath, PenPoint to) {
        subpath.segments.push_back(Line(current_, to));
        current_ = to;
        lastWasCubic_ = false;
    }

    void CubicTo(Subpath& subpath, PenPoint c1, PenPoint c2, PenPoint to) {
        subpath.segments.push_back({c1, c2, to});
        current_ = to;
        lastControl_ = c2;
        lastWasCubic_ = true;
    }

    PathScanner scanner_;
    std::vector<Subpath> subpaths_;
    PenPoint current_;
    PenPoint lastControl_;  // second control point of the last cubic, for S/s
    bool lastWasCubic_ = false;
};

}  // namespace

std::vector<Subpath> ParseSvgPath(std::string_view d) { return PathBuilder(d).Run(); }

namespace {

double DistanceToLine(PenPoint p, PenPoint a, PenPoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length < 1e-12) return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

PenPoint Mid(PenPoint a, PenPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// de Casteljau halving until both control points lie within tolerance of the chord; the depth
// bound keeps degenerate input finite.
void Subdivide(PenPoint p0, PenPoint p1, PenPoint p2, PenPoint p3, double tolerance, int depth,
               std::vector<PenPoint>& out) {
    if (depth >= 16 || (DistanceToLine(p1, p0, p3) <= tolerance && DistanceToLine(p2, p0, p3) <= tolerance)) {
        out.push_back(p3);
        return;
    }
    const PenPoint p01 = Mid(p0, p1), p12 = Mid(p1, p2), p23 = Mid(p2, p3);
    const PenPoint p012 = Mid(p01, p12), p123 = Mid(p12, p23);
    const PenPoint middle = Mid(p012, p123);
    Subdivide(p0, p01, p012, middle, tolerance, depth + 1, out);
    Subdivide(middle, p123, p23, p3, tolerance, depth + 1, out);
}

}  // namespace

std::vector<PenPoint> FlattenSubpath(const Subpath& subpath, double tolerance) {
    std::vector<PenPoint> points{subpath.start};
    PenPoint from = subpath.start;
    for (const auto& segment : subpath.segments) {
        Subdivide(from, segment.control1, segment.control2, segment.end, tolerance, 0, points);
        from = segment.end;
    }
    return points;
}

}  // namespace velmora::kanjivg
