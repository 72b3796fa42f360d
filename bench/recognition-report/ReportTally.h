#pragma once
// Counts of one recognizer column over the report's samples, and the Markdown tables made of
// all columns side by side.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ReportGroups.h"

namespace velmora::report {

struct GroupScore {
    int samples = 0;
    int top1 = 0;
    int top10 = 0;
    // Top-1 errors that the tracing task's verdict takes as the character traced: a look-alike, or
    // a kana and its small form (TracingVerdict.h).
    int sameShapeErrors = 0;
};

struct ColumnScores {
    std::string name;
    int candidateCount = 1;          // top-10 is shown only for columns with more than one candidate
    std::vector<GroupScore> groups;  // per report group
    // Per report group, the samples that keep the centre of every stroke in their box.
    std::vector<GroupScore> insideGroups;
    double seconds = 0;                                             // recognition time over all samples, one thread
    std::map<std::pair<std::string, std::string>, int> sameShapes;  // (truth, answer) -> count
    // Every top-1 error, of the same shape or not: (truth, answer) -> count; the answer is "-" when
    // nothing was recognised.
    std::map<std::pair<std::string, std::string>, int> confusions;

    GroupScore Total() const;
    GroupScore InsideTotal() const;
};

// The tracing task's verdict on an answer (candidate texts, best first): its first answer is the
// character or has the shape traced.
bool TaskVerdict(const ReportSample& sample, const std::vector<std::string>& answer);

// Counts one answer (candidate texts, best first) for the sample's group.
void Score(ColumnScores& column, const ReportSample& sample, const std::vector<std::string>& answer);

struct ResourceRow {
    std::string name;
    double loadSeconds = 0;
    double modelMegabytes = 0;
    double peakMegabytes = 0;    // the process's peak resident size once this recognizer was loaded
    double growthMegabytes = 0;  // how much its loading raised that peak
};

struct ReportTables {
    std::vector<ReportGroup> groups;
    std::vector<ColumnScores> columns;
    // The columns of the summary: the tracing task's check beside the one-character call (column
    // names; no summary when either is missing).
    std::string checkColumn, callColumn;
    std::vector<ResourceRow> resources;
    std::vector<std::string> notes;  // lines printed under the tables (skipped columns, settings)
    bool listConfusions = false;     // adds the table of every top-1 error
    std::vector<std::string> sections;  // further "## " sections, after the same-shape confusions
};

std::string FormatMarkdown(const ReportTables& tables);

// Per group, the task's verdict on what the check read beside its verdict on what the
// one-character call read; empty when either column is missing.
std::string VerdictTable(const ReportTables& tables);

// A rate as the tables print it ("99.5 %"; "-" without samples), and a Markdown table.
std::string Percent(int part, int whole);
std::string Table(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows);

}  // namespace velmora::report
