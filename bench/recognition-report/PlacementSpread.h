#pragma once
// The tracing check over the placements a child's tracing has: the same handwriting with the
// model's box at 85 to 100 % of the writing area, shifted by up to 5 %. A verdict that changes
// between them depends on where the character sits, not on how it was written.
#include <string>
#include <vector>

#include "ReportGroups.h"
#include "SampleSynthesizer.h"

namespace velmora::report {

// Both ends of the fill, each centred and shifted to the four corners.
const std::vector<modelbuilder::Placement>& TracingPlacements();

struct PlacementGroupScore {
    int samples = 0;
    int rightEverywhere = 0;  // the verdict holds at every placement
    int changed = 0;          // right at some placements and wrong at others
    std::vector<int> rightAt;  // per placement
};

struct PlacementScores {
    std::vector<PlacementGroupScore> groups;  // per report group
    PlacementGroupScore Total() const;
};

// Counts one sample's verdicts, one per placement in TracingPlacements' order.
void CountPlacements(PlacementScores& scores, int group, const std::vector<bool>& verdicts);

// Per group: samples, right at every placement, the share whose verdict changes, and the verdict
// at the worst and at the best placement.
std::string PlacementSpreadTable(const std::vector<ReportGroup>& groups, const PlacementScores& scores);

}  // namespace velmora::report
