/*
 * Thins a glyph bitmap to a skeleton and turns the skeleton into strokes. ThinToSkeleton peels the
 * ink until nothing more comes off; TraceSkeleton then builds a SkeletonGraph, whose nodes are
 * clusters of end and junction pixels and whose edges are the pixel paths between them. DropSpurs
 * has to run before Strokes, because a junction that loses its spur may be left with two edges
 * that then join into one stroke. The strokes are finally filtered by length, smoothed, given a
 * direction and sorted.
 */
#include "GlyphSkeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace velmora::modelbuilder {

namespace {

// The eight neighbours, clockwise from north.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// A path that runs straight on through a junction turns by less than this.
constexpr double kStraightOn = 45.0 * std::numbers::pi / 180.0;
// The direction of a path at a junction: towards its point this many pixels along.
constexpr int kDirectionReach = 6;

// At answers false outside the bitmap, so pixels on the border need no case of their own.
int NeighbourCount(const GlyphBitmap& b, int x, int y) {
    int n = 0;
    for (int k = 0; k < 8; ++k) n += b.At(x + kDx[k], y + kDy[k]) ? 1 : 0;
    return n;
}

// One sub-iteration of the thinning: the pixels to clear, found on the unchanged bitmap.
bool ThinningPass(GlyphBitmap& b, bool first) {
    // The verdicts are collected first and applied after the scan, so no pixel's fate depends on
    // the order in which the bitmap is read.
    std::vector<std::size_t> clear;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            if (!b.At(x, y)) continue;
            bool p[8];
            for (int k = 0; k < 8; ++k) p[k] = b.At(x + kDx[k], y + kDy[k]);
            int count = 0, transitions = 0;
            for (int k = 0; k < 8; ++k) {
                count += p[k] ? 1 : 0;
                transitions += (!p[k] && p[(k + 1) % 8]) ? 1 : 0;
            }
            // Fewer than two neighbours is a stroke's end or a lone dot, more than six is the
            // inside of the ink. Transitions count the changes from blank to ink round the ring: a
            // pixel with ink only east and west has two, and clearing it would cut the line, so it
            // stays.
            if (count < 2 || count > 6 || transitions != 1) continue;
            // p[0] north, p[2] east, p[4] south, p[6] west.
            const bool keep = first ? (p[0] && p[2] && p[4]) || (p[2] && p[4] && p[6])
                                    : (p[0] && p[2] && p[6]) || (p[0] && p[4] && p[6]);
            // The first pass clears pixels that are blank to the east, blank to the south, or
            // blank to both north and west; the second does the opposite sides. Taking the sides
            // in turn keeps a line two pixels wide from being cleared from both sides at once.
            if (!keep) clear.push_back(static_cast<std::size_t>(y * b.width + x));
        }
    }
    for (const auto i : clear) b.ink[i] = 0;
    return !clear.empty();
}

// A dropped edge stays in the list with removed set, so edge numbers do not shift; Strokes and
// Degrees skip it. A ring, or a path that returns to its cluster, has from equal to to.
struct Edge {
    Polyline points;  // from the centre of cluster `from` to the centre of cluster `to`
    int from = -1;
    int to = -1;
    bool removed = false;
};

// One of the two ends of an edge, as seen from the cluster it touches: atStart is the end at
// `from`, otherwise the end at `to`.
struct EdgeEnd {
    int edge = -1;
    bool atStart = true;
};

// Holds the bitmap by reference, so the skeleton has to outlive the graph and stay unchanged. The
// constructor does the whole tracing; afterwards only the edges' removed flags change.
class SkeletonGraph {
public:
    explicit SkeletonGraph(const GlyphBitmap& skeleton) : b_(skeleton) {
        cluster_.assign(static_cast<std::size_t>(b_.width * b_.height), -1);
        visited_.assign(cluster_.size(), 0);
        // The order matters: paths are traced outwards from clusters, so those must exist first,
        // and a ring can be told only by its pixels still being unvisited when the other paths are
        // done.
        FindClusters();
        TraceEdges();
        TraceLoops();
    }

    void DropSpurs(double minSpur, double minPiece) {
        // The degrees are taken once, before anything is dropped, so the outcome does not depend
        // on the order of the edges.
        const auto degree = Degrees();
        for (auto& e : edges_) {
            const double length = PolylineLength(e.points);
            const int a = degree[static_cast<std::size_t>(e.from)], z = degree[static_cast<std::size_t>(e.to)];
            // A spur has one free end and one end at a junction of three or more. With minSpur 10,
            // a branch of length 6 that ends freely goes, while a path of length 6 between two
            // junctions stays.
            const bool spur = (a == 1 && z >= 3) || (z == 1 && a >= 3);
            const bool alone = a == 1 && z == 1 && e.from != e.to;
            if ((spur && length < minSpur) || (alone && length < minPiece)) e.removed = true;
        }
    }

    StrokeSet Strokes() {
        // Links between edge ends at every junction: (edge, end) -> the end it continues into.
        std::vector<std::optional<EdgeEnd>> link(edges_.size() * 2);
        // Edge 3 has slot 6 for its start and slot 7 for its end.
        const auto slot = [](EdgeEnd end) { return static_cast<std::size_t>(end.edge * 2 + (end.atStart ? 0 : 1)); };
        for (std::size_t c = 0; c < centres_.size(); ++c) {
            std::vector<EdgeEnd> ends;
            for (std::size_t e = 0; e < edges_.size(); ++e) {
                if (edges_[e].removed) continue;
                if (edges_[e].from == static_cast<int>(c)) ends.push_back({static_cast<int>(e), true});
                if (edges_[e].to == static_cast<int>(c)) ends.push_back({static_cast<int>(e), false});
            }
            // Two ends are joined whatever the angle: here a spur was dropped or the cluster lay
            // in the middle of a path, so a sharp corner stays within one stroke. A ring's two
            // ends are linked to each other in the same way.
            if (ends.size() == 2) {
                link[slot(ends[0])] = ends[1];
                link[slot(ends[1])] = ends[0];
                continue;
            }
            // The pairs that run most nearly straight on are joined first.
            struct Pair {
                double turn;
                std::size_t i, j;
            };
            std::vector<Pair> pairs;
            for (std::size_t i = 0; i < ends.size(); ++i)
                for (std::size_t j = i + 1; j < ends.size(); ++j) {
                    // Both directions point away from the junction, so a path running straight on
                    // has opposite directions and a turn near 0. At the centre of 十 the facing
                    // arms give about 0 degrees and neighbouring arms about 90, which is over the
                    // limit, so two strokes come out.
                    const double turn = std::numbers::pi - TurnBetween(DirectionAt(ends[i]), DirectionAt(ends[j]));
                    if (turn < kStraightOn) pairs.push_back({turn, i, j});
                }
            std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& l, const Pair& r) { return l.turn < r.turn; });
            std::vector<bool> used(ends.size(), false);
            for (const auto& p : pairs) {
                // An end joins at most one other; an end left without a partner has no link, and a
                // stroke begins or finishes there.
                if (used[p.i] || used[p.j]) continue;
                used[p.i] = used[p.j] = true;
                link[slot(ends[p.i])] = ends[p.j];
                link[slot(ends[p.j])] = ends[p.i];
            }
        }

        StrokeSet strokes;
        std::vector<bool> done(edges_.size(), false);
        const auto walk = [&](EdgeEnd start) {
            Polyline line;
            EdgeEnd at = start;
            // A closed chain leads back to an edge already done, which is what stops the walk.
            while (!done[static_cast<std::size_t>(at.edge)]) {
                done[static_cast<std::size_t>(at.edge)] = true;
                const Polyline& points = edges_[static_cast<std::size_t>(at.edge)].points;
                const auto append = [&](const PointF& p) {
                    // Neighbouring edges both hold the centre of the cluster they share; it is
                    // added once.
                    if (line.empty() || line.back().x != p.x || line.back().y != p.y) line.push_back(p);
                };
                if (at.atStart) {
                    for (const auto& p : points) append(p);
                } else {
                    for (auto it = points.rbegin(); it != points.rend(); ++it) append(*it);
                }
                // Having entered the edge at one end, the walk leaves by the other and follows
                // that end's link.
                const EdgeEnd far{at.edge, !at.atStart};
                const auto next = link[slot(far)];
                if (!next) break;
                at = *next;
            }
            if (!line.empty()) strokes.push_back(std::move(line));
        };
        // Chains with a free end first, then closed ones.
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            if (edges_[e].removed || done[e]) continue;
            for (const bool atStart : {true, false}) {
                const EdgeEnd end{static_cast<int>(e), atStart};
                // An end without a link is the free end of a chain. Starting in the middle instead
                // would split the chain in two.
                if (!done[e] && !link[slot(end)]) walk(end);
            }
        }
        // What is left has no free end, so any edge may serve as the start.
        for (std::size_t e = 0; e < edges_.size(); ++e)
            if (!edges_[e].removed && !done[e]) walk({static_cast<int>(e), true});
        return strokes;
    }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * b_.width + x); }
    // One neighbour marks an end, none a lone dot, three or more a junction. Pixels with exactly
    // two are the paths between.
    bool IsNode(int x, int y) const { return b_.At(x, y) && NeighbourCount(b_, x, y) != 2; }

    // Touching node pixels are flooded into one cluster, since a junction of a thinned glyph is
    // often several pixels. A lone dot becomes a cluster without edges and so gives no stroke.
    void FindClusters() {
        for (int y = 0; y < b_.height; ++y) {
            for (int x = 0; x < b_.width; ++x) {
                if (!IsNode(x, y) || cluster_[Index(x, y)] >= 0) continue;
                const int id = static_cast<int>(centres_.size());
                std::vector<std::pair<int, int>> stack{{x, y}};
                cluster_[Index(x, y)] = id;
                double sx = 0, sy = 0;
                int n = 0;
                while (!stack.empty()) {
                    const auto [cx, cy] = stack.back();
                    stack.pop_back();
                    sx += cx;
                    sy += cy;
                    ++n;
                    for (int k = 0; k < 8; ++k) {
                        const int nx = cx + kDx[k], ny = cy + kDy[k];
                        if (IsNode(nx, ny) && cluster_[Index(nx, ny)] < 0) {
                            cluster_[Index(nx, ny)] = id;
                            stack.push_back({nx, ny});
                        }
                    }
                }
                // The centre is the mean of the pixels: (4,5), (5,5), (6,5) and (5,6) give (5,
                // 5.25).
                centres_.push_back({sx / n, sy / n});
            }
        }
    }

    // From every cluster along each path that leaves it, to the cluster where the path ends.
    void TraceEdges() {
        for (int y = 0; y < b_.height; ++y) {
            for (int x = 0; x < b_.width; ++x) {
                const int from = cluster_[Index(x, y)];
                if (from < 0) continue;
                for (int k = 0; k < 8; ++k) {
                    const int nx = x + kDx[k], ny = y + kDy[k];
                    // A visited neighbour belongs to a path already traced, perhaps from its other
                    // end, so a path gives one edge and not two.
                    if (!b_.At(nx, ny) || visited_[Index(nx, ny)]) continue;
                    const int other = cluster_[Index(nx, ny)];
                    if (other >= 0) continue;  // inside the cluster
                    edges_.push_back(Walk(from, nx, ny));
                }
            }
        }
    }

    // Follows a path from its first pixel until it touches a cluster. A path pixel has two
    // neighbours, so apart from the one it came from there is a single way on. The edge always has
    // at least two points, the centre and the first pixel, which DirectionAt relies on.
    Edge Walk(int from, int x, int y) {
        Edge edge;
        edge.from = from;
        edge.points.push_back(centres_[static_cast<std::size_t>(from)]);
        int px = -1, py = -1;
        while (true) {
            visited_[Index(x, y)] = 1;
            edge.points.push_back({double(x), double(y)});
            int next = -1, end = -1;
            for (int k = 0; k < 8; ++k) {
                const int nx = x + kDx[k], ny = y + kDy[k];
                if (!b_.At(nx, ny) || (nx == px && ny == py)) continue;
                const int c = cluster_[Index(nx, ny)];
                if (c >= 0) {
                    // Back into the cluster it left only after a step away from it.
                    if (c != from || edge.points.size() > 2) end = c;
                } else if (!visited_[Index(nx, ny)] && next < 0) {
                    next = k;
                }
            }
            // Touching a cluster ends the path even if a path pixel is also open. With neither,
            // the path was a single pixel lying against its own cluster, and the edge is booked as
            // returning there.
            if (next < 0 || end >= 0) {
                edge.to = end >= 0 ? end : from;
                if (end >= 0) edge.points.push_back(centres_[static_cast<std::size_t>(end)]);
                return edge;
            }
            px = x;
            py = y;
            x += kDx[next];
            y += kDy[next];
        }
    }

    // Rings without a junction or an end (an O drawn alone): cut open at their first pixel.
    void TraceLoops() {
        for (int y = 0; y < b_.height; ++y) {
            for (int x = 0; x < b_.width; ++x) {
                if (!b_.At(x, y) || visited_[Index(x, y)] || cluster_[Index(x, y)] >= 0) continue;
                const int id = static_cast<int>(centres_.size());
                centres_.push_back({double(x), double(y)});
                cluster_[Index(x, y)] = id;
                visited_[Index(x, y)] = 1;
                // One neighbour is enough: the walk comes round through the other and closes on
                // the first pixel, now a cluster of its own.
                for (int k = 0; k < 8; ++k) {
                    const int nx = x + kDx[k], ny = y + kDy[k];
                    if (b_.At(nx, ny) && !visited_[Index(nx, ny)]) {
                        edges_.push_back(Walk(id, nx, ny));
                        break;
                    }
                }
            }
        }
    }

    std::vector<int> Degrees() const {
        std::vector<int> degree(centres_.size(), 0);
        for (const auto& e : edges_) {
            if (e.removed) continue;
            ++degree[static_cast<std::size_t>(e.from)];
            ++degree[static_cast<std::size_t>(e.to)];
        }
        return degree;
    }

    double DirectionAt(EdgeEnd end) const {
        const Polyline& p = edges_[static_cast<std::size_t>(end.edge)].points;
        // A short edge is measured to its far point: with 4 points the reach is 3 instead of 6.
        const std::size_t reach = std::min<std::size_t>(kDirectionReach, p.size() - 1);
        return end.atStart ? Direction(p.front(), p[reach]) : Direction(p.back(), p[p.size() - 1 - reach]);
    }

    const GlyphBitmap& b_;
    // The cluster number of each pixel, an index into centres_; -1 for blank pixels and for those
    // on a path.
    std::vector<int> cluster_;
    // Set for path pixels once an edge has taken them; pixels found by FindClusters are never
    // marked.
    std::vector<std::uint8_t> visited_;
    std::vector<PointF> centres_;
    std::vector<Edge> edges_;
};

// A light moving average, ends kept: pixel steps become a line.
Polyline Smooth(const Polyline& line) {
    if (line.size() < 5) return line;
    Polyline out;
    out.push_back(line.front());
    // A window of five points moves on by two, which also halves the number of points. Seven
    // points give four: the first, the mean of 0 to 4, the mean of 2 to 6, and the last.
    for (std::size_t i = 2; i + 2 < line.size(); i += 2) {
        double x = 0, y = 0;
        for (std::size_t k = i - 2; k <= i + 2; ++k) {
            x += line[k].x;
            y += line[k].y;
        }
        out.push_back({x / 5, y / 5});
    }
    out.push_back(line.back());
    return out;
}

}  // namespace

GlyphBitmap ThinToSkeleton(GlyphBitmap bitmap) {
    while (true) {
        // Both passes have to find nothing before the work is done, as one side may still have
        // pixels to lose when the other has none. Each further round clears at least one pixel, so
        // the loop ends.
        const bool a = ThinningPass(bitmap, true);
        const bool b = ThinningPass(bitmap, false);
        if (!a && !b) return bitmap;
    }
}

StrokeSet TraceSkeleton(const GlyphBitmap& skeleton, double minSpur, double minPiece) {
    SkeletonGraph graph(skeleton);
    graph.DropSpurs(minSpur, minPiece);
    StrokeSet strokes;
    for (auto& line : graph.Strokes()) {
        // This measures finished strokes, so it also drops a short path between two junctions that
        // DropSpurs kept and that joined nothing.
        if (PolylineLength(line) < minPiece && line.size() > 1) continue;
        if (line.size() == 1) continue;
        Polyline smooth = Smooth(line);
        // Written left to right, or top to bottom where the stroke is more tall than wide.
        const double dx = smooth.back().x - smooth.front().x, dy = smooth.back().y - smooth.front().y;
        // A stroke with dx -20 and dy 5 is reversed, one with dx -5 and dy 20 is kept. A closed
        // ring has 0 for both and is left alone.
        if ((std::abs(dx) >= std::abs(dy) && dx < 0) || (std::abs(dx) < std::abs(dy) && dy < 0))
            std::reverse(smooth.begin(), smooth.end());
        strokes.push_back(std::move(smooth));
    }
    // Height counts double: a stroke starting at (40, 0) has the key 20 and comes after one
    // starting at (0, 10) with the key 10. Equal keys keep the order of tracing.
    std::stable_sort(strokes.begin(), strokes.end(), [](const Polyline& l, const Polyline& r) {
        return l.front().y + 0.5 * l.front().x < r.front().y + 0.5 * r.front().x;
    });
    return strokes;
}

}  // namespace velmora::modelbuilder
