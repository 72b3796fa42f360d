/*
 * Runs character segmentation on a converted copy of the engine's ink set and carries the results
 * back. Segment builds the copy, lets the segmenter change it in place, then writes stroke values
 * and incremental state into the caller's set. One stroke template serves both directions, with
 * the ConvertBox overloads choosing the box conversion from the argument type.
 */
#include "LatticeManager/CharacterSegmenterAdapter.h"

#include <algorithm>

namespace velmora {

namespace {

segmentation::Box ToSegmentation(const Box& b) { return {b.left, b.top, b.right, b.bottom}; }
Box FromSegmentation(const segmentation::Box& b) { return {b.left, b.top, b.right, b.bottom}; }
Box ConvertBox(const segmentation::Box& b) { return FromSegmentation(b); }
segmentation::Box ConvertBox(const Box& b) { return ToSegmentation(b); }

// The two stroke types carry the same values under the same names; one copy serves both ways.
template <typename From, typename To>
void CopyStroke(const From& from, To& to) {
    // On the way back the target still holds its old points, so they must go before the new ones
    // are appended.
    to.points.clear();
    to.points.reserve(from.points.size());
    for (const auto& p : from.points) to.points.push_back({p.x, p.y});
    to.boundingBox = ConvertBox(from.boundingBox);
    to.pathLength = from.pathLength;
    to.gapMeasure = from.gapMeasure;
    to.crossingMeasure = from.crossingMeasure;
    // The cast keeps the number, so both cutKind types must give each kind the same value.
    to.cutKind = static_cast<decltype(to.cutKind)>(from.cutKind);
    to.blockBox = ConvertBox(from.blockBox);
    to.lineTop = from.lineTop;
    to.lineBottom = from.lineBottom;
    to.characterSize = from.characterSize;
    to.effectiveSize = from.effectiveSize;
    to.cutLogProbability = from.cutLogProbability;
    to.joinLogProbability = from.joinLogProbability;
    to.lineCentre = from.lineCentre;
}

segmentation::InkSet ToSegmentation(const InkSet& ink) {
    segmentation::InkSet view;
    view.strokes.resize(ink.strokes.size());
    for (std::size_t i = 0; i < ink.strokes.size(); ++i) {
        const Stroke& from = ink.strokes[i];
        segmentation::Stroke& to = view.strokes[i];
        CopyStroke(from, to);
    }
    for (const Box& box : ink.writingBoxes) view.writingBoxes.push_back(ToSegmentation(box));
    view.writingArea = {ink.writingArea.width, ink.writingArea.height, ink.writingArea.left,
                        ink.writingArea.top,   ink.writingArea.right,  ink.writingArea.bottom};
    view.changedStrokes = ink.changedStrokes;
    view.committedStart = ink.committedStart;
    view.previousCutKinds = ink.previousCutKinds;
    // Input only: TakeResults copies neither these boundaries nor the writing boxes and area back.
    view.committedBoundaries = ink.committedBoundaries;
    return view;
}

// Segmentation replaces the points of the strokes it resamples and sets every per-stroke value.
void TakeResults(const segmentation::InkSet& view, InkSet& ink) {
    // The shorter list sets the limit, so neither is read past its end and surplus engine strokes
    // keep their old values.
    const std::size_t n = std::min(ink.strokes.size(), view.strokes.size());
    for (std::size_t i = 0; i < n; ++i) {
        const segmentation::Stroke& from = view.strokes[i];
        Stroke& to = ink.strokes[i];
        CopyStroke(from, to);
    }
    ink.changedStrokes = view.changedStrokes;
    ink.committedStart = view.committedStart;
    ink.previousCutKinds = view.previousCutKinds;
}

}  // namespace

void CharacterSegmenterAdapter::Segment(InkSet& inkSet) {
    segmentation::InkSet view = ToSegmentation(inkSet);
    segmenter_.Segment(view);
    TakeResults(view, inkSet);
}

}  // namespace velmora
