#pragma once
// The feature points of a pattern's strokes: each stroke's end points and the points where it
// bends by more than a tolerance of 1/35 of the character's longer side (recursive chord split).
#include "LatticeManager/VelmoraCharacterRecognizer/CharacterPattern.h"

namespace velmora {

// Computes the box, fills every stroke's feature points and sets hasFeaturePoints. A one-point
// stroke gets its point twice.
void ExtractFeaturePoints(CharacterPattern& pattern);

}  // namespace velmora
