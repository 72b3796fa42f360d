/*
 * Decides where lines and characters may begin, redoing the decisions only from the committed
 * start on. Preparation resets the cut kinds, measures one character size over all the ink, marks
 * the lines and then resamples the strokes with a step derived from that size. Each line next goes
 * to the gap model, or to the box path when the ink has writing boxes. Last, older boundaries are
 * settled, changed strokes are listed, and the committed start and cut kinds are stored in the ink
 * for the next run.
 */
#include "LatticeManager/Segmentation/CharacterSegmenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

#include "Common/Diagnostics.h"

namespace velmora::segmentation {
namespace {

// Ink of size 250 is walked in steps of 8.25, about 30 to a character.
constexpr double kResampleStepPerSize = 8.25 / 250.0;
constexpr int kTextLineMinimumStrokes = 6;  // fewer strokes past the committed start: no line search
constexpr int kCommittedKept = 5;           // the last boundaries that stay open

// value + 0.5, truncated toward zero (the engine's rounding).
std::int32_t Round(double value) { return static_cast<std::int32_t>(value + 0.5); }

}  // namespace

// Members are initialised in the order of their declaration, so segmentModel_ must stay declared
// before modelFailed_.
CharacterSegmenter::CharacterSegmenter(const std::string& modelPath)
    : segmentModel_(modelPath), modelFailed_(segmentModel_.Failed()) {}

CharacterSegmenter::CharacterSegmenter(GapClassifierModel model)
    : segmentModel_(std::move(model)), modelFailed_(segmentModel_.Failed()) {}

// Points every sigma along the trace; each output point is measured from the last one kept, so
// input points closer than one step are passed over. A stroke of one point becomes two equal
// points. The step is floored at 1: ink of taps alone has a size of 0.
void CharacterSegmenter::Resample(Stroke& stroke, double sigma) {
    if (stroke.points.empty()) return;
    sigma = std::max(sigma, 1.0);
    const std::vector<InkPoint>& input = stroke.points;
    std::vector<InkPoint> out{input.front()};
    bool full = false;
    for (std::size_t i = 1; i < input.size() && !full; ++i) {
        // Distance left over from one input point counts towards the next. With sigma 10 on a
        // horizontal trace, a point at 25 yields 10 and 20; a following point at 32 is 12 away
        // from 20 and yields 30.
        const InkPoint q = out.back();
        const InkPoint& p = input[i];
        const double length = std::hypot(static_cast<double>(p.x - q.x), static_cast<double>(p.y - q.y));
        const std::int32_t d = Round(length);
        const auto m = static_cast<std::int32_t>(d / sigma);
        for (std::int32_t j = 1; j <= m; ++j) {
            // At the limit the rest of the stroke is dropped; the flag also ends the outer loop.
            if (out.size() >= static_cast<std::size_t>(kMaxResampledPoints)) {
                char text[64];
                std::snprintf(text, sizeof text, "d:%d dth:%d n:%d", d, static_cast<int>(sigma), m);
                ReportMessage(p.x == q.x ? "k error2" : text, "");
                full = true;
                break;
            }
            if (p.x == q.x) {
                const double dy = p.y > q.y ? j * sigma : -j * sigma;
                out.push_back({q.x, Round(q.y + dy)});
            } else {
                // Since sigma is at least 1, reaching this line means d is at least 1, so length
                // is not zero.
                const double t = j * sigma / length;
                out.push_back({Round(q.x + (p.x - q.x) * t), Round(q.y + (p.y - q.y) * t)});
            }
        }
    }
    // A stroke that never moves a whole step keeps its first and last input points, and so still
    // has a segment.
    if (out.size() == 1) out.push_back(input.back());
    stroke.points = std::move(out);
}

// Character size from the larger half of the strokes.
std::int32_t CharacterSegmenter::EstimateSize(Stroke* strokes, int count, std::vector<std::int32_t>& sizes) {
    if (count <= 0) return 0;
    sizes.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        // Besides giving the size, this stores the boxes that line separation reads later.
        const Box box = strokes[k].ComputeBoundingBox();
        sizes[static_cast<std::size_t>(k)] =
            strokes[k].points.empty() ? 0 : std::max(box.right - box.left, box.bottom - box.top);
    }
    // The half is rounded up, and small marks fall out of the mean: sizes 10, 80, 90, 100, 20 keep
    // 100, 90 and 80, which gives 90.
    const std::size_t c = (static_cast<std::size_t>(count) + 1) / 2;
    std::partial_sort(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(c), sizes.begin() + count,
                      std::greater<>());
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < c; ++i) sum += sizes[i];
    return static_cast<std::int32_t>(sum / static_cast<std::int64_t>(c));
}

double CharacterSegmenter::ResampleStep(std::int32_t size) { return size * kResampleStepPerSize; }

void CharacterSegmenter::ResampleCharacter(std::vector<Stroke>& strokes) {
    std::vector<std::int32_t> sizes;
    const double step = ResampleStep(EstimateSize(strokes.data(), static_cast<int>(strokes.size()), sizes));
    for (Stroke& stroke : strokes) Resample(stroke, step);
}

bool CharacterSegmenter::Prepare(InkSet& ink, int start) {
    auto& strokes = ink.strokes;
    const int n = static_cast<int>(strokes.size());
    // The stroke at start is left out because its kind was decided by an earlier run. The ink must
    // not be empty; both callers return before this point if it is.
    for (int k = start + 1; k < n; ++k) strokes[static_cast<std::size_t>(k)].cutKind = NoCut;
    if (start == 0) strokes[0].cutKind = LineStart;

    try {
        size_ = EstimateSize(strokes.data(), n, strokeSizes_);
    } catch (const std::bad_alloc&) {
        error_ = true;
        return false;
    }

    Stroke* run = strokes.data() + start;
    const int count = n - start;
    if (!oneLine_) {
        if (count >= kTextLineMinimumStrokes) {
            // The line search may not alter the kind of the run's first stroke, so it is put back.
            const std::int32_t kept = run[0].cutKind;
            lineAdapter_.MarkLines(run, count);
            run[0].cutKind = kept;
        }
        SeparateLines(run, count, size_);
    }
    // Resampling comes after line separation, which measures pen jumps between stroke end points:
    // resampling can drop a stroke's last point.
    const double step = ResampleStep(size_);
    for (int k = start; k < n; ++k) Resample(strokes[static_cast<std::size_t>(k)], step);
    return true;
}

// Line starts from pen jumps and from vertical separation, then lines whose vertical centres lie
// close together are joined again.
void CharacterSegmenter::SeparateLines(Stroke* first, int count, std::int32_t size) {
    if (count < 1) {
        error_ = true;
        return;
    }
    if (count == 1) return;
    const double s = size;
    for (int k = 1; k < count; ++k) {
        if (first[k - 1].points.empty() || first[k].points.empty()) continue;
        const InkPoint& a = first[k - 1].points.back();
        const InkPoint& b = first[k].points.front();
        if (std::abs(a.x - b.x) > 3.0 * s || std::abs(a.y - b.y) > 3.0 * s) first[k].cutKind = LineStart;
    }
    // forward[k] covers the line's strokes up to k, backward[k] those from k to the line's end.
    // Neither reaches across a line start known so far.
    std::vector<Box> forward(static_cast<std::size_t>(count)), backward(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        forward[static_cast<std::size_t>(k)] = first[k].boundingBox;
        if (k > 0 && first[k].cutKind != LineStart)
            forward[static_cast<std::size_t>(k)].Unite(forward[static_cast<std::size_t>(k) - 1]);
    }
    for (int k = count - 1; k >= 0; --k) {
        backward[static_cast<std::size_t>(k)] = first[k].boundingBox;
        if (k + 1 < count && first[k + 1].cutKind != LineStart)
            backward[static_cast<std::size_t>(k)].Unite(backward[static_cast<std::size_t>(k) + 1]);
    }
    // The unions are not rebuilt as new starts are found here, so the result does not depend on
    // earlier finds in this loop.
    for (int k = 1; k < count; ++k) {
        const Box& f = forward[static_cast<std::size_t>(k) - 1];
        const Box& b = backward[static_cast<std::size_t>(k)];
        // Vertical overlap of the two parts, negative when there is a space between them: heights
        // 0 to 100 and 80 to 180 give 20.
        const double e = f.top < b.top ? f.bottom - b.top : b.bottom - f.top;
        const double h = std::min(f.bottom - f.top + 1, b.bottom - b.top + 1);
        const double w = std::min(f.right - f.left + 1, b.right - b.left + 1);
        // Normally an overlap under 30% of the smaller height starts a line: 20 / 101 does. If the
        // smaller height and width are both small, as with a dot, a space of more than one size is
        // needed instead. The + 1 in h keeps flat ink from dividing by zero.
        const bool line = (h <= 0.9 * s && w < 1.5 * s) ? e < -s : e / h < 0.3;
        if (line) first[k].cutKind = LineStart;
    }

    std::vector<int> starts;
    for (int k = 0; k < count; ++k)
        if (k == 0 || first[k].cutKind == LineStart) starts.push_back(k);
    std::vector<std::int32_t> centres;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        Box box;
        const int end = i + 1 < starts.size() ? starts[i + 1] : count;
        for (int k = starts[i]; k < end; ++k) box.Unite(first[k].boundingBox);
        centres.push_back((box.top + box.bottom) / 2);
    }
    // Centres are compared with their direct neighbour and not updated after a join. At size 100,
    // centres 50, 120 and 190 all join, each step being 70, under the threshold of 80. This also
    // undoes breaks made by a long sideways jump within one row.
    const auto threshold = static_cast<std::int32_t>(0.8 * s);
    for (std::size_t i = 1; i < starts.size(); ++i)
        if (std::abs(centres[i] - centres[i - 1]) < threshold) first[starts[i]].cutKind = NoCut;
}

template <typename LineFunction>
void CharacterSegmenter::ForEachLine(InkSet& ink, int start, LineFunction run) {
    const int n = static_cast<int>(ink.strokes.size());
    // The first run begins at start whatever its kind, and k == n closes the last one. The
    // callback gets a line only after its end is found, so it may change kinds inside that line.
    int g = start;
    for (int k = start + 1; k <= n; ++k) {
        if (k < n && ink.strokes[static_cast<std::size_t>(k)].cutKind != LineStart) continue;
        run(g, k - g);
        g = k;
    }
}

void CharacterSegmenter::Segment(InkSet& ink) {
    if (modelFailed_) return;
    auto& strokes = ink.strokes;
    const int n = static_cast<int>(strokes.size());
    if (n == 0) return;
    error_ = false;
    // The stored start can lie beyond the ink if strokes were removed since the last run.
    const int s = std::clamp(ink.committedStart, 0, n - 1);
    if (!Prepare(ink, s)) return;

    if (ink.writingBoxes.empty()) {
        ForEachLine(ink, s, [&](int g, int count) { segmentModel_.SegmentLine(strokes.data() + g, count); });
    } else {
        ink.AssignStrokesToBoxes();
        ForEachLine(ink, s, [&](int g, int count) { segmentModel_.PrepareBoxBlock(strokes.data() + g, count); });
    }

    // Boundaries of earlier best paths, except the last few, are settled.
    const auto& committed = ink.committedBoundaries;
    // Eight committed boundaries leave the first three settled and the last five open.
    const std::size_t settled = committed.size() > kCommittedKept ? committed.size() - kCommittedKept : 0;
    for (int k = n - 1; k >= s; --k) {
        Stroke& stroke = strokes[static_cast<std::size_t>(k)];
        // A line start outranks a settled boundary and must not be lowered to a certain cut.
        if (stroke.cutKind == LineStart || stroke.cutKind == CertainCut) continue;
        if (std::find(committed.begin(), committed.begin() + static_cast<std::ptrdiff_t>(settled), k) !=
            committed.begin() + static_cast<std::ptrdiff_t>(settled))
            stroke.cutKind = CertainCut;
    }

    // Compared before previousCutKinds is overwritten below. Strokes added since the last run have
    // no earlier kind and are not listed.
    ink.changedStrokes.clear();
    const int previous = std::min(static_cast<int>(ink.previousCutKinds.size()), n);
    for (int l = s; l < previous; ++l)
        if (strokes[static_cast<std::size_t>(l)].cutKind != ink.previousCutKinds[static_cast<std::size_t>(l)])
            ink.changedStrokes.push_back(l);
    if (committed.size() >= kCommittedKept + 1) {
        // This is the last settled boundary: of eight, the one at index 2. The start only moves
        // forward here, and takes effect in the next run.
        const std::int32_t restart = committed[committed.size() - (kCommittedKept + 1)];
        if (restart > s) ink.committedStart = restart;
    }
    // Ink this short is always segmented from its first stroke again, whatever was set above.
    if (n <= kCommittedKept) {
        ink.changedStrokes.clear();
        ink.committedStart = 0;
    }
    ink.previousCutKinds.clear();
    for (const Stroke& stroke : strokes) ink.previousCutKinds.push_back(stroke.cutKind);
}

std::vector<InkGapFeatures> CharacterSegmenter::ExtractGapFeatures(const InkSet& ink) {
    std::vector<InkGapFeatures> features;
    if (ink.strokes.empty() || !ink.writingBoxes.empty()) return features;
    // Preparation overwrites kinds and points, so it works on a copy. The default committed data
    // plays no part, as the start is passed as 0.
    InkSet copy;
    copy.strokes = ink.strokes;
    Prepare(copy, 0);
    ForEachLine(copy, 0, [&](int g, int count) {
        // Cuts are numbered within their line: cut 3 of a line that begins at stroke 12 is
        // reported as stroke 15.
        for (const GapFeatureVector& cut :
             ExtractLineGapFeatures(copy.strokes.data() + g, count, segmentModel_.Heavy()))
            features.push_back({g + cut.stroke, cut.values});
    });
    return features;
}

}  // namespace velmora::segmentation
