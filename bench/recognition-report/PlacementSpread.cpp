#include "PlacementSpread.h"

#include <algorithm>

#include "ReportTally.h"

namespace velmora::report {

namespace {

void Add(PlacementGroupScore& into, const PlacementGroupScore& from) {
    into.samples += from.samples;
    into.rightEverywhere += from.rightEverywhere;
    into.changed += from.changed;
    into.rightAt.resize(std::max(into.rightAt.size(), from.rightAt.size()));
    for (std::size_t p = 0; p < from.rightAt.size(); ++p) into.rightAt[p] += from.rightAt[p];
}

// The verdict cells of one column.
std::vector<std::string> Cells(const PlacementGroupScore& g) {
    const auto [worst, best] = g.rightAt.empty() ? std::pair{0, 0}
                                                 : std::pair{*std::min_element(g.rightAt.begin(), g.rightAt.end()),
                                                             *std::max_element(g.rightAt.begin(), g.rightAt.end())};
    return {Percent(g.rightEverywhere, g.samples), Percent(g.changed, g.samples), Percent(worst, g.samples),
            Percent(best, g.samples)};
}

}  // namespace

const std::vector<modelbuilder::Placement>& TracingPlacements() {
    static const std::vector<modelbuilder::Placement> placements = [] {
        std::vector<modelbuilder::Placement> all;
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
    g.rightEverywhere += right == verdicts.size();
    g.changed += right > 0 && right < verdicts.size();
    for (std::size_t p = 0; p < verdicts.size(); ++p) g.rightAt[p] += verdicts[p];
}

std::string PlacementSpreadTable(const std::vector<ReportGroup>& groups, const std::vector<PlacementColumn>& columns) {
    std::vector<std::string> header{"Group", "Samples"};
    for (const PlacementColumn& column : columns)
        for (const char* cell : {" at every placement", " changes across placements", " at the worst placement",
                                 " at the best placement"})
            header.push_back(column.name + " verdict" + cell);
    std::vector<std::vector<std::string>> rows;
    for (std::size_t g = 0; g <= groups.size(); ++g) {
        const bool total = g == groups.size();
        std::vector<std::string> row{total ? "all" : groups[g].name, ""};
        for (const PlacementColumn& column : columns) {
            const PlacementGroupScore score = total                             ? column.scores.Total()
                                              : g < column.scores.groups.size() ? column.scores.groups[g]
                                                                                : PlacementGroupScore{};
            if (&column == &columns.front()) row[1] = std::to_string(score.samples);
            const auto cells = Cells(score);
            row.insert(row.end(), cells.begin(), cells.end());
        }
        rows.push_back(std::move(row));
    }
    return Table(header, rows);
}

}  // namespace velmora::report
