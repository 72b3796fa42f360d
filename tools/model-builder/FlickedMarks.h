#pragma once
// Short strokes as a quick flick of the mouse gives them: a dakuten, a handakuten or a dot made in
// a few mouse moves. The tracing task and the input pad send every third captured point, so such
// a mark reaches the engine as one or two points, which the online classifier sees as a stroke
// that does not move.
#include <cstddef>
#include <vector>

#include "DeterministicRandom.h"
#include "PenInputRenderer.h"

namespace velmora::modelbuilder {

// A stroke whose pen path is at most this share of the writing box side is a short mark.
inline constexpr double kShortMarkShare = 0.15;
// A flick's mouse moves, as shares of the writing box side: the fast end of the mouse-ink
// capture (a move every 0.7 to 3 % of the writing area at an even pace, up to 1.8 times that at its
// speed spread), where a mark of a twelfth of the box takes two to four moves.
inline constexpr double kFlickFastestStep = 0.05;
inline constexpr double kFlickSlowestStep = 0.02;
// The send path keeps the first captured point and every third one after it.
inline constexpr std::size_t kSentPointStep = 3;

double PenPathLength(const std::vector<PenPoint>& stroke);
bool IsShortMark(const std::vector<PenPoint>& stroke, int boxSize);

// The points a capture records of the stroke's path drawn in moves of `step` pixels: its first
// and last point and the moves between, evenly spaced (one point for a stroke that does not move).
std::vector<PenPoint> FlickedStroke(const std::vector<PenPoint>& stroke, double step);
// The points of a captured stroke that the send path keeps.
std::vector<PenPoint> SentPoints(const std::vector<PenPoint>& captured);

// The character with every short mark flicked at a step drawn for it and thinned as it is sent;
// the other strokes stay as they are.
PenCharacter WithSentFlicks(const PenCharacter& pen, DeterministicRandom& random);

}  // namespace velmora::modelbuilder
