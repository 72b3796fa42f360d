#pragma once
// The report's samples with their short marks (a dakuten, a dot) written as a quick mouse flick:
// a mark made in a few mouse moves, of which the tracing task and the input pad send every third,
// reaches the engine as one or two points. Beside the same samples captured a point every 4
// pixels, so that the two captures differ in the marks alone.
#include <cstdint>
#include <string>
#include <vector>

#include "ReportGroups.h"
#include "TracingCapture.h"

namespace velmora::report {

// The sample's strokes captured in the writing area: a short mark as a flick at a step drawn for
// it from the report's own stream (the model builder's flick range), every other stroke as the
// tracing capture records it.
struct FlickedCapture {
    modules::StrokeList captured;
    std::vector<bool> marks;  // per stroke: a short mark, flicked
    bool HasMarks() const;
};
FlickedCapture CaptureWithFlicks(const modelbuilder::PenCharacter& pen, std::uint64_t seed, std::uint64_t classKey,
                                 int index);

// Ink already in the writing area as a pen character of its size, for the columns' Recognize.
modelbuilder::PenCharacter InWritingArea(const modules::StrokeList& strokes);
modelbuilder::PenCharacter InWritingArea(const std::vector<std::vector<modules::InkPoint>>& strokes);

// Per group, over its samples with a short mark: the marks and how many of them the send path
// leaves one or two points, with both captures, and the task's verdict of the check and of the
// one-character call on what each capture sends.
struct FlickGroup {
    int samples = 0;
    int marks = 0;
    int onePointCaptured = 0, twoPointsCaptured = 0;
    int onePointFlicked = 0, twoPointsFlicked = 0;
    int checkCaptured = 0, checkFlicked = 0;
    int callCaptured = 0, callFlicked = 0;
    FlickGroup& operator+=(const FlickGroup& other);
};
// Counts the marks of one sample (captured: the same strokes a point every 4 pixels).
void CountMarks(FlickGroup& group, const FlickedCapture& flicked, const modules::StrokeList& captured);

std::string FlickTable(const std::vector<ReportGroup>& groups, const std::vector<FlickGroup>& counts);

}  // namespace velmora::report
