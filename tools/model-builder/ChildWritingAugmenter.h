#pragma once
// Augmentation that makes clean model strokes look like a child's writing: every stroke is moved,
// turned, lengthened or shortened, bent and sometimes loses its hook; the whole character is
// turned, sheared and squeezed. The test variant mixes the distortions in other proportions (a
// stronger elastic warp, more broken strokes, fewer hooks) from random streams of its own, so
// that accuracy is not judged on the training generator's own habits; it keeps the character
// the one it stands for. Coordinates are those of the input (the 109-unit model box).
#include "DeterministicRandom.h"
#include "StrokeGeometry.h"

namespace velmora::modelbuilder {

struct AugmentationSettings {
    double strokeShift = 0;       // deviation of each stroke's shift, in model-box units
    double strokeRotation = 0;    // deviation of each stroke's turn about its centre, radians
    double strokeScale = 0;       // deviation of each stroke's size factor around 1
    double bend = 0;              // deviation of the bow height, as a fraction of the stroke length
    double trimEnds = 0;          // largest fraction cut off either end of a stroke
    double extendEnds = 0;        // largest fraction added to either end along its direction
    double hookDropChance = 0;    // chance that a hook at a stroke's end is left out
    double globalRotation = 0;    // deviation of the whole character's turn, radians
    double globalShear = 0;       // deviation of the horizontal shear factor
    double aspect = 0;            // deviation of the log of the width/height ratio
    double elasticAmplitude = 0;  // deviation of the smooth warp, in model-box units (0 = none)
    double splitChance = 0;       // chance that a long stroke breaks in two with a small gap
};

// strength 0 gives clean strokes; 1 a typical strong child hand, 1.5 a careless one, up to 2 the
// most careless (kana train up to there). Elastic warps and broken strokes appear too.
AugmentationSettings TrainingAugmentation(double strength);
// The stronger, differently made distortions of the evaluation samples.
AugmentationSettings TestAugmentation();

StrokeSet AugmentStrokes(const StrokeSet& strokes, const AugmentationSettings& settings, DeterministicRandom& random);

}  // namespace velmora::modelbuilder
