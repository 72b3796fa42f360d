/*
 * Counts recognizer answers and lays the counts out as a Markdown report. Score is called once for
 * each answer and updates a column's group counts and its maps of wrong answers; FormatMarkdown
 * later reads the finished columns and joins the tables. Totals are summed from the group counts
 * whenever they are asked for, so nothing has to be kept in step. The tables set columns side by
 * side and take shared sample counts from one of them, so the columns should be scored over the
 * same samples. Recognition time is not measured here: the caller fills in a column's seconds.
 */
#include "ReportTally.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "TracingVerdict.h"
#include "platform/core/TextEncoding.h"

namespace velmora::report {

// The 100.0 makes the division a floating-point one. One decimal is kept, so 1 of 3 prints as
// "33.3 %" and 9999 of 10000 as "100.0 %": a full rate in a table does not prove that there were
// no errors.
std::string Percent(int part, int whole) {
    if (whole == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", 100.0 * part / whole);
    return text;
}

namespace {

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Cells are written as given, so they must hold no "|" or line break, which would break the row
// apart. The cells "a" and "b" give "| a | b |" and a newline.
std::string Row(const std::vector<std::string>& cells) {
    std::string row = "|";
    for (const std::string& cell : cells) row += " " + cell + " |";
    return row + "\n";
}

}  // namespace

// The row of "---" makes Markdown read the first row as the header, and the closing blank line
// separates the table from what follows. Rows need as many cells as the header; nothing pads them.
std::string Table(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
    std::string out = Row(header);
    out += Row(std::vector<std::string>(header.size(), "---"));
    for (const auto& row : rows) out += Row(row);
    return out + "\n";
}

namespace {

// The cells must stay in the order and number of the headers that AccuracyTable adds for a column,
// including the top-10 cell under the same condition. The verdict can add its two counts because
// Score counts a same-shape error only when the first answer is wrong: 95 right and 3 same-shape
// of 100 give "98.0 %".
std::vector<std::string> ScoreCells(const ColumnScores& column, const GroupScore& score) {
    std::vector<std::string> cells{Percent(score.top1, score.samples)};
    if (column.candidateCount > 1) cells.push_back(Percent(score.top10, score.samples));
    cells.push_back(std::to_string(score.sameShapeErrors));
    cells.push_back(Percent(score.top1 + score.sameShapeErrors, score.samples));
    return cells;
}

std::string AccuracyTable(const ReportTables& tables) {
    std::vector<std::string> header{"Group", "Characters", "Samples"};
    for (const ColumnScores& column : tables.columns) {
        header.push_back(column.name + " top-1");
        if (column.candidateCount > 1) header.push_back(column.name + " top-10");
        header.push_back(column.name + " same-shape errors");
        header.push_back(column.name + " verdict");
    }
    std::vector<std::vector<std::string>> rows;
    int characters = 0;
    // Runs one step past the last group; that extra step builds the "all" row.
    for (std::size_t g = 0; g <= tables.groups.size(); ++g) {
        const bool total = g == tables.groups.size();
        // The running sum is complete once the total row is reached. A character that belongs to
        // two groups is counted twice in it.
        const int groupCharacters = total ? characters : static_cast<int>(tables.groups[g].characters.size());
        characters += total ? 0 : groupCharacters;
        // The sample count is shown once per row and comes from the first column.
        const int samples = tables.columns.empty() ? 0
                            : total                ? tables.columns[0].Total().samples
                                                   : tables.columns[0].groups[g].samples;
        std::vector<std::string> row{total ? "all" : tables.groups[g].name, std::to_string(groupCharacters),
                                     std::to_string(samples)};
        for (const ColumnScores& column : tables.columns) {
            const auto cells = ScoreCells(column, total ? column.Total() : column.groups[g]);
            row.insert(row.end(), cells.begin(), cells.end());
        }
        rows.push_back(std::move(row));
    }
    return Table(header, rows);
}

// Gives the first column of that name, or null. The pointer leads into tables.columns, so it is
// good only while that vector is left alone.
const ColumnScores* ColumnNamed(const ReportTables& tables, const std::string& name) {
    for (const ColumnScores& column : tables.columns)
        if (column.name == name) return &column;
    return nullptr;
}

}  // namespace

std::string VerdictTable(const ReportTables& tables) {
    const ColumnScores* check = ColumnNamed(tables, tables.checkColumn);
    const ColumnScores* call = ColumnNamed(tables, tables.callColumn);
    // The empty string tells FormatMarkdown to drop the section's heading too.
    if (!check || !call) return {};
    std::vector<std::vector<std::string>> rows;
    const auto verdict = [](const GroupScore& g) { return g.top1 + g.sameShapeErrors; };
    // Subtracts the unrounded rates, so the result can differ in the last digit from subtracting
    // the printed ones: 2 of 3 against 1 of 3 prints 66.7 and 33.3, but a difference of 33.3. A
    // positive figure means that the check did better than the call.
    const auto difference = [&](const GroupScore& a, const GroupScore& b) -> std::string {
        if (a.samples == 0 || b.samples == 0) return "-";
        return Fixed(100.0 * verdict(a) / a.samples - 100.0 * verdict(b) / b.samples, 1);
    };
    // Score lengthens a column's lists only as far as the highest group it has met, so a later
    // group may have no entry; it is read here as zero samples and prints "-".
    const auto at = [](const std::vector<GroupScore>& groups, std::size_t g) {
        return g < groups.size() ? groups[g] : GroupScore{};
    };
    for (std::size_t g = 0; g <= tables.groups.size(); ++g) {
        const bool total = g == tables.groups.size();
        const GroupScore a = total ? check->Total() : at(check->groups, g);
        const GroupScore b = total ? call->Total() : at(call->groups, g);
        const GroupScore insideA = total ? check->InsideTotal() : at(check->insideGroups, g);
        const GroupScore insideB = total ? call->InsideTotal() : at(call->insideGroups, g);
        // The sample counts shown are the check's, while each rate is divided by its own column's
        // count.
        rows.push_back({total ? "all" : tables.groups[g].name, std::to_string(a.samples),
                        Percent(verdict(a), a.samples), Percent(verdict(b), b.samples), difference(a, b),
                        std::to_string(insideA.samples), Percent(verdict(insideA), insideA.samples),
                        Percent(verdict(insideB), insideB.samples), difference(insideA, insideB)});
    }
    return Table({"Group", "Samples", check->name + " verdict", call->name + " verdict", "Difference (points)",
                  "Samples inside the box", "check inside", "call inside", "Difference inside (points)"},
                 rows);
}

namespace {

// The same columns over the samples that keep every stroke in their box: what the recognizers
// make of the character itself, apart from boxed recognition's handling of ink outside the box.
std::string InsideBoxTable(const ReportTables& tables) {
    // Without columns there is no count to show, so only a header is printed.
    if (tables.columns.empty()) return Table({"Samples inside the box"}, {});
    const int all = tables.columns[0].Total().samples;
    const int inside = tables.columns[0].InsideTotal().samples;
    std::vector<std::string> header{"Samples inside the box", "Samples with a stroke centred outside"};
    // A sample enters the inside counts only when it does not spill, so the difference of the two
    // totals is the number that do.
    std::vector<std::string> row{std::to_string(inside), std::to_string(all - inside)};
    for (const ColumnScores& column : tables.columns) {
        header.push_back(column.name + " top-1");
        const GroupScore total = column.InsideTotal();
        row.push_back(Percent(total.top1, total.samples));
    }
    return Table(header, {row});
}

std::string SpeedTable(const ReportTables& tables) {
    std::vector<std::vector<std::string>> rows;
    for (const ColumnScores& column : tables.columns) {
        const int samples = column.Total().samples;
        // A column without measured time prints "-" instead of dividing by zero; 500 samples in
        // 2.5 seconds print as 200.0.
        rows.push_back({column.name, std::to_string(samples), Fixed(column.seconds, 2),
                        column.seconds > 0 ? Fixed(samples / column.seconds, 1) : "-"});
    }
    return Table({"Recognizer", "Samples", "Seconds", "Characters per second"}, rows);
}

std::string ResourceTable(const ReportTables& tables) {
    std::vector<std::vector<std::string>> rows;
    for (const ResourceRow& r : tables.resources)
        rows.push_back({r.name, Fixed(r.loadSeconds * 1000, 1), Fixed(r.modelMegabytes, 2), Fixed(r.peakMegabytes, 1),
                        Fixed(r.growthMegabytes, 1)});
    return Table({"Recognizer", "Model load (ms)", "Model on disk (MB)", "Peak memory after load (MB)",
                  "Peak growth by the load (MB)"},
                 rows);
}

std::string SameShapeTable(const ReportTables& tables) {
    // Collects the pairs of every column, with one count per column for each pair. Being an
    // ordered map, it also sorts the rows by truth and then answer.
    std::map<std::pair<std::string, std::string>, std::vector<int>> counts;
    for (std::size_t c = 0; c < tables.columns.size(); ++c)
        for (const auto& [pair, n] : tables.columns[c].sameShapes) {
            auto& row = counts[pair];
            // Fills the columns that lack this pair with 0. When the pair turns up again in a
            // later column the size already fits, and the counts set before are kept.
            row.resize(tables.columns.size());
            row[c] = n;
        }
    if (counts.empty()) return "No same-shape confusions.\n\n";
    std::vector<std::string> header{"Truth", "Answer"};
    for (const ColumnScores& column : tables.columns) header.push_back(column.name);
    std::vector<std::vector<std::string>> rows;
    for (const auto& [pair, n] : counts) {
        std::vector<std::string> row{pair.first, pair.second};
        for (const int count : n) row.push_back(std::to_string(count));
        rows.push_back(std::move(row));
    }
    return Table(header, rows);
}

// Rows by falling count over all columns, then by truth and answer.
std::string ConfusionTable(const ReportTables& tables) {
    std::map<std::pair<std::string, std::string>, std::vector<int>> counts;
    for (std::size_t c = 0; c < tables.columns.size(); ++c)
        for (const auto& [pair, n] : tables.columns[c].confusions) {
            auto& row = counts[pair];
            row.resize(tables.columns.size());
            row[c] = n;
        }
    if (counts.empty()) return "No top-1 errors.\n\n";
    std::vector<std::pair<int, std::pair<std::string, std::string>>> order;
    // The total is negated so that a plain ascending sort puts the most frequent error first:
    // totals of 3 and 7 become -3 and -7, and -7 sorts ahead. Equal totals are ordered by the
    // pair.
    for (const auto& [pair, n] : counts) order.push_back({-std::accumulate(n.begin(), n.end(), 0), pair});
    std::sort(order.begin(), order.end());
    std::vector<std::string> header{"Truth", "Answer"};
    for (const ColumnScores& column : tables.columns) header.push_back(column.name);
    std::vector<std::vector<std::string>> rows;
    for (const auto& [negativeTotal, pair] : order) {
        std::vector<std::string> row{pair.first, pair.second};
        // The lookup finds an existing entry, since the order was built from this same map.
        for (const int count : counts[pair]) row.push_back(std::to_string(count));
        rows.push_back(std::move(row));
    }
    return Table(header, rows);
}

}  // namespace

namespace {

GroupScore Sum(const std::vector<GroupScore>& groups) {
    GroupScore total;
    for (const GroupScore& g : groups) {
        total.samples += g.samples;
        total.top1 += g.top1;
        total.top10 += g.top10;
        total.sameShapeErrors += g.sameShapeErrors;
    }
    return total;
}

}  // namespace

GroupScore ColumnScores::Total() const { return Sum(groups); }
GroupScore ColumnScores::InsideTotal() const { return Sum(insideGroups); }

// Only the first candidate counts, and an empty answer fails before it is looked at.
bool TaskVerdict(const ReportSample& sample, const std::vector<std::string>& answer) {
    return !answer.empty() && tracing::AnswerMatches(answer[0], platform::EncodeUtf8(sample.truth.codePoint));
}

void Score(ColumnScores& column, const ReportSample& sample, const std::vector<std::string>& answer) {
    // Both lists grow together and never shrink, so samples may arrive in any group order and the
    // two indexings below stay in range.
    const auto groupCount = std::max(column.groups.size(), static_cast<std::size_t>(sample.group) + 1);
    column.groups.resize(groupCount);
    column.insideGroups.resize(groupCount);
    const std::string truth = platform::EncodeUtf8(sample.truth.codePoint);
    const bool right = !answer.empty() && answer[0] == truth;
    // Tested only for a wrong first answer, which keeps same-shape errors and top-1 hits apart, so
    // that they can be added up as the verdict.
    const bool sameShape = !right && TaskVerdict(sample, answer);
    const auto count = [&](GroupScore& into) {
        ++into.samples;
        into.sameShapeErrors += sameShape;
        // Looks for the truth among the first ten candidates and stops at the first hit, so a
        // repeated candidate is not counted twice. Found at position 0 it raises both top1 and
        // top10; at position 2 it raises top10 alone.
        for (std::size_t i = 0; i < answer.size() && i < 10; ++i) {
            if (answer[i] != truth) continue;
            into.top1 += i == 0;
            ++into.top10;
            break;
        }
    };
    count(column.groups[sample.group]);
    // A spilling sample still counts in the full figures above; it is left out only of the inside
    // ones.
    if (!sample.spillsOutOfBox) count(column.insideGroups[sample.group]);
    if (right) return;
    ++column.confusions[{truth, answer.empty() ? "-" : answer[0]}];
    // A same-shape verdict requires a non-empty answer, so the first candidate exists here.
    if (sameShape) ++column.sameShapes[{truth, answer[0]}];
}

// Each table brings its own closing blank line, so a heading can follow it directly.
std::string FormatMarkdown(const ReportTables& tables) {
    std::string out = "# Recognition report\n\n";
    const std::string verdicts = VerdictTable(tables);
    if (!verdicts.empty())
        out += "## The tracing check beside the one-character call (the task's verdict)\n\n" + verdicts;
    out += "## Accuracy (boxed, one character at a time)\n\n" + AccuracyTable(tables);
    out += "## Samples inside their box\n\n" + InsideBoxTable(tables);
    out +=
        "## Same-shape confusions (top-1 answers: look-alikes, a kana and its small form)\n\n" + SameShapeTable(tables);
    // Added as they stand, so each section must bring its own heading and closing blank line.
    for (const std::string& section : tables.sections) out += section;
    if (tables.listConfusions) out += "## All top-1 errors\n\n" + ConfusionTable(tables);
    out += "## Speed (one thread)\n\n" + SpeedTable(tables);
    out += "## Models\n\n" + ResourceTable(tables);
    // Notes are parted by a single newline, which Markdown joins into one paragraph unless a note
    // carries its own list mark or blank line.
    for (const std::string& note : tables.notes) out += note + "\n";
    return out;
}

}  // namespace velmora::report
