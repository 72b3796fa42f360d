#pragma once
// Pen input as the segmenting path hands it to the one-character recognizer: the engine's
// segmentation measures the ink's character size and resamples every stroke with a step of that
// size before the lattice recognises a hypothesis, so a classifier trained only on raw pen
// spacing meets unfamiliar ink there. The engine's own resampling does the work.
#include "PenInputRenderer.h"

namespace velmora::modelbuilder {

// The pen character as one ink set of exactly its strokes comes out of the segmentation's
// resampling (box size kept). Strokes without points stay empty.
PenCharacter ResampleAsSegmentation(const PenCharacter& pen);

}  // namespace velmora::modelbuilder
