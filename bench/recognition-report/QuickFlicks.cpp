/*
 * Redraws the short marks of a pen character as quick flicks and counts what becomes of them on
 * the way to the engine. CaptureWithFlicks builds the strokes and flags the marks, CountMarks
 * compares them with an ordinary capture of the same sample, and FlickTable prints the sums. The
 * flags, the flicked strokes and the ordinary capture share one stroke order, and the comparison
 * relies on it.
 */
#include "QuickFlicks.h"

#include <algorithm>

#include "DeterministicRandom.h"
#include "FlickedMarks.h"
#include "ReportTally.h"

namespace velmora::report {

namespace {

// The flicks' steps draw from a stream of the report's own.
constexpr std::uint64_t kFlickStream = 0x666C6B72ull;

modules::StrokePoints AsStrokePoints(const std::vector<modelbuilder::PenPoint>& points) {
    modules::StrokePoints out;
    out.reserve(points.size());
    for (const auto& p : points) out.push_back({p.x, p.y});
    return out;
}

std::vector<modelbuilder::PenPoint> AsPenPoints(const modules::StrokePoints& points) {
    std::vector<modelbuilder::PenPoint> out;
    out.reserve(points.size());
    for (const auto& p : points) out.push_back({p.x, p.y});
    return out;
}

// Runs one stroke through the send path's sampling and adds one to the matching counter; a stroke
// that leaves any other number of points changes neither.
void CountSent(const modules::StrokePoints& stroke, int& onePoint, int& twoPoints) {
    std::vector<modules::InkPoint> sent;
    modules::SampleStroke(stroke, sent);
    onePoint += sent.size() == 1;
    twoPoints += sent.size() == 2;
}

}  // namespace

// FlickTable builds its last row with this, so a counter left out here would stay zero in that
// row.
FlickGroup& FlickGroup::operator+=(const FlickGroup& other) {
    samples += other.samples;
    marks += other.marks;
    onePointCaptured += other.onePointCaptured;
    twoPointsCaptured += other.twoPointsCaptured;
    onePointFlicked += other.onePointFlicked;
    twoPointsFlicked += other.twoPointsFlicked;
    checkCaptured += other.checkCaptured;
    checkFlicked += other.checkFlicked;
    callCaptured += other.callCaptured;
    callFlicked += other.callFlicked;
    return *this;
}

bool FlickedCapture::HasMarks() const { return std::ranges::find(marks, true) != marks.end(); }

FlickedCapture CaptureWithFlicks(const modelbuilder::PenCharacter& pen, std::uint64_t seed, std::uint64_t classKey,
                                 int index) {
    // Made anew for each call from seed, class key and index, so no draw carries over from another
    // sample.
    auto random = modelbuilder::DeterministicRandom::ForStream(seed ^ kFlickStream, classKey,
                                                               static_cast<std::uint64_t>(index));
    const modules::StrokeList recorded = RecordedStrokes(pen);
    FlickedCapture out;
    for (std::size_t s = 0; s < pen.strokes.size(); ++s) {
        const auto inArea = AsPenPoints(recorded[s]);
        // Tested on the stroke in writing-area coordinates, since the limit is measured against
        // the area's side.
        const bool mark = modelbuilder::IsShortMark(inArea, kWritingArea);
        out.marks.push_back(mark);
        if (!mark) {
            out.captured.push_back(AsCaptured(pen.strokes[s], pen.boxSize));
            continue;
        }
        // The drawn share of the area's side becomes a length: 0.03 of a 720-pixel area is a step
        // of 21.6. Only marks draw, so the other strokes do not shift the sequence.
        const double step =
            random.Uniform(modelbuilder::kFlickSlowestStep, modelbuilder::kFlickFastestStep) * kWritingArea;
        out.captured.push_back(AsStrokePoints(modelbuilder::FlickedStroke(inArea, step)));
    }
    return out;
}

// The box size is the area itself, so the coordinates go in unscaled.
modelbuilder::PenCharacter InWritingArea(const modules::StrokeList& strokes) {
    modelbuilder::PenCharacter pen{kWritingArea, {}};
    for (const auto& stroke : strokes) pen.strokes.push_back(AsPenPoints(stroke));
    return pen;
}

// Does the same for points as they are sent; an empty stroke stays in place as an empty stroke.
modelbuilder::PenCharacter InWritingArea(const std::vector<std::vector<modules::InkPoint>>& strokes) {
    modelbuilder::PenCharacter pen{kWritingArea, {}};
    for (const auto& stroke : strokes) {
        pen.strokes.emplace_back();
        for (const auto& p : stroke) pen.strokes.back().push_back({p.x, p.y});
    }
    return pen;
}

// Leaves group.samples to the caller. The flags found while flicking also pick the strokes of the
// ordinary capture, by position.
void CountMarks(FlickGroup& group, const FlickedCapture& flicked, const modules::StrokeList& captured) {
    for (std::size_t s = 0; s < flicked.marks.size() && s < captured.size(); ++s) {
        if (!flicked.marks[s]) continue;
        ++group.marks;
        CountSent(captured[s], group.onePointCaptured, group.twoPointsCaptured);
        CountSent(flicked.captured[s], group.onePointFlicked, group.twoPointsFlicked);
    }
}

std::string FlickTable(const std::vector<ReportGroup>& groups, const std::vector<FlickGroup>& counts) {
    std::vector<std::vector<std::string>> rows;
    FlickGroup all;
    const auto row = [](const std::string& name, const FlickGroup& g) {
        return std::vector<std::string>{name,
                                        std::to_string(g.samples),
                                        std::to_string(g.marks),
                                        std::to_string(g.onePointCaptured) + " / " + std::to_string(g.onePointFlicked),
                                        std::to_string(g.twoPointsCaptured) + " / " + std::to_string(g.twoPointsFlicked),
                                        Percent(g.checkCaptured, g.samples) + " / " + Percent(g.checkFlicked, g.samples),
                                        Percent(g.callCaptured, g.samples) + " / " + Percent(g.callFlicked, g.samples)};
    };
    // A group without counts gets no row, and the last row sums just the rows printed.
    for (std::size_t g = 0; g < groups.size() && g < counts.size(); ++g) {
        const FlickGroup& c = counts[g];
        rows.push_back(row(groups[g].name, c));
        all += c;
    }
    rows.push_back(row("all", all));
    return Table({"Group", "Samples with a short mark", "Short marks", "Sent as one point: captured / flicked",
                  "As two points: captured / flicked", "Tracing check: captured / flicked",
                  "One-character call: captured / flicked"},
                 rows);
}

}  // namespace velmora::report
