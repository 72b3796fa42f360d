#pragma once
// The gaps inside a run of groups of a text line: each group's extent, projected onto the run's
// axis, is a segment pointing along the run; overlapping extents are merged in order of their
// start, and the largest gap between what remains is the run's inner gap.
#include <vector>

#include "LatticeManager/Segmentation/GeometryPrimitives.h"

namespace velmora {

// segments[k] starts distanceFromStart[k] from the first point of the run. The segments are
// ordered by that distance (for each position, every later one whose distance is strictly
// smaller is exchanged with it); then each segment not yet absorbed, in order, absorbs every
// later one not yet absorbed whose first endpoint lies closer to its first endpoint than its
// length, taking over that one's second endpoint when it reaches further. The result is the
// largest distance from the second endpoint of one remaining segment to the first endpoint of
// the next; 0 with fewer than two.
float LargestGapBetweenExtents(std::vector<CSegment> segments, std::vector<float> distanceFromStart);

}  // namespace velmora
