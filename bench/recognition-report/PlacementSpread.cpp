/*
 * Tallies, per report group, how one handwriting sample fares when it is placed differently in the
 * writing box. CountPlacements takes a sample's verdicts and updates its group's counters;
 * PlacementSpreadTable turns each group and then their sum into rows. A position in the verdicts
 * stands for a placement throughout, so they must come in the order of TracingPlacements.
 */
#include "PlacementSpread.h"

#include <algorithm>

#include "ReportTally.h"

namespace velmora::report {

namespace {

void Add(PlacementGroupScore& into, const PlacementGroupScore& from) {
    into.samples += from.samples;
    into.rightEverywhere += from.rightEverywhere;
    into.changed += from.changed;
    // Grown before adding, because a fresh total starts with an empty rightAt.
    into.rightAt.resize(std::max(into.rightAt.size(), from.rightAt.size()));
    for (std::size_t p = 0; p < from.rightAt.size(); ++p) into.rightAt[p] += from.rightAt[p];
}

std::vector<std::string> Cells(const std::string& name, const PlacementGroupScore& g) {
    // An empty range has no smallest or largest element to dereference, so a group without samples
    // takes zero for both.
    const auto [worst, best] = g.rightAt.empty() ? std::pair{0, 0}
                                                 : std::pair{*std::min_element(g.rightAt.begin(), g.rightAt.end()),
                                                             *std::max_element(g.rightAt.begin(), g.rightAt.end())};
    return {name,
            std::to_string(g.samples),
            Percent(g.rightEverywhere, g.samples),
            Percent(g.changed, g.samples),
            Percent(worst, g.samples),
            Percent(best, g.samples)};
}

}  // namespace

const std::vector<modelbuilder::Placement>& TracingPlacements() {
    static const std::vector<modelbuilder::Placement> placements = [] {
        std::vector<modelbuilder::Placement> all;
        // Two fills times five shifts give 10 placements, the first five at full size.
        for (const double fill : {1.0, 0.85})
            for (const auto& [x, y] : {std::pair{0.0, 0.0}, {-0.05, -0.05}, {0.05, -0.05}, {-0.05, 0.05}, {0.05, 0.05}})
                all.push_back({fill, x, y});
        return all;
    }();
    return placements;
}

PlacementGroupScore PlacementScores::Total() const {
    PlacementGroupScore total;
    for (const PlacementGroupScore& g : groups) Add(total, g);
    return total;
}

void CountPlacements(PlacementScores& scores, int group, const std::vector<bool>& verdicts) {
    if (verdicts.empty()) return;
    if (scores.groups.size() <= static_cast<std::size_t>(group)) scores.groups.resize(group + 1);
    PlacementGroupScore& g = scores.groups[group];
    g.rightAt.resize(std::max(g.rightAt.size(), verdicts.size()));
    const auto right = static_cast<std::size_t>(std::count(verdicts.begin(), verdicts.end(), true));
    ++g.samples;
    // With 10 verdicts, 10 right counts as right everywhere, 7 right as changed, and 0 right as
    // neither.
    g.rightEverywhere += right == verdicts.size();
    g.changed += right > 0 && right < verdicts.size();
    for (std::size_t p = 0; p < verdicts.size(); ++p) g.rightAt[p] += verdicts[p];
}

std::string PlacementSpreadTable(const std::vector<ReportGroup>& groups, const PlacementScores& scores) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t g = 0; g < groups.size(); ++g)
        rows.push_back(Cells(groups[g].name, g < scores.groups.size() ? scores.groups[g] : PlacementGroupScore{}));
    // Worst and best come from the summed counts per placement here, not from the groups' own
    // extremes: {5, 3} and {2, 4} add up to {7, 7}, so both are 7.
    rows.push_back(Cells("all", scores.Total()));
    return Table({"Group", "Samples", "verdict at every placement", "verdict changes across placements",
                  "verdict at the worst placement", "verdict at the best placement"},
                 rows);
}

}  // namespace velmora::report
