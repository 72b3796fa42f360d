#pragma once
// A pen character as the tracing task captures and sends it: scaled from its box onto the task's
// writing area, a point every few pixels of its path as a mouse capture records it, and every
// third captured point sent to the engine.
#include <vector>

#include "PenInputRenderer.h"
#include "RecognitionCheck.h"

namespace velmora::report {

// The task's writing area on a screen 1024 pixels high, and the path length between two mouse
// moves that its capture records there.
inline constexpr int kWritingArea = 720;
inline constexpr int kMouseStep = 4;

// One stroke scaled from its box onto the writing area, with a point every kMouseStep pixels of
// its path (and at every pen point).
modules::StrokePoints AsCaptured(const std::vector<modelbuilder::PenPoint>& stroke, int boxSize);

// Every stroke of the character as the task captures it.
modules::StrokeList CapturedStrokes(const modelbuilder::PenCharacter& pen);
// Every stroke scaled onto the writing area, its pen points taken as the capture's own (ink whose
// points stand for the mouse's moves, as the mouse-ink generator makes it): no points added.
modules::StrokeList RecordedStrokes(const modelbuilder::PenCharacter& pen);

// The points of every stroke that the task's check sends (captured, then every third point).
std::vector<std::vector<modules::InkPoint>> SentStrokes(const modules::StrokeList& captured);
std::vector<std::vector<modules::InkPoint>> SentStrokes(const modelbuilder::PenCharacter& pen);

// The writing box the task's check sends with the captured ink: its writing area, grown to cover
// ink run past the edge.
modules::WritingBox SentWritingBox(const modules::StrokeList& captured);

}  // namespace velmora::report
