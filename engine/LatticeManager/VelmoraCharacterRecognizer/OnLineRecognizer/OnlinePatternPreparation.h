#pragma once
// Turns a pattern into the online matcher's feature sequence: a linear scaling into a 300-unit
// frame (the longer side spans 250 units, centred on 150), the strokes' feature points, and one
// record per feature point with the step to the next one.
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"

namespace velmora {

// Changes the pattern in place. False, with an empty feature sequence, for a pattern without
// strokes or with a stroke of fewer than two feature points.
bool PrepareOnlinePattern(CharacterPattern& pattern);

// The scaling step alone (no feature points); nothing for a pattern without points.
void ScaleIntoOnlineFrame(CharacterPattern& pattern);

}  // namespace velmora
