/*
 * Turns the lines of the part table into BLK records and cuts a kanji's strokes into its parts.
 * ReadPartTable builds the list that FindBlock and ParseQuestionLine search; a question is a copy
 * of its table entry with the reading added. The entry's partEnds then drive TraceHoldsParts and
 * PartStrokes, which rely on the ends rising as ReadGroup enforces.
 */
#include "PartTable.h"

#include <QString>
#include <algorithm>

#include "platform/core/Conversion.h"
#include "platform/core/StringList.h"

namespace velmora::lessons {
namespace {

constexpr int kGroupLines = 3;
const QString kOpen = QStringLiteral("（");
const QString kClose = QStringLiteral("）");

std::optional<std::int32_t> NumberField(const std::vector<std::string>& fields, std::size_t index) {
    if (index >= fields.size()) return std::nullopt;
    return platform::TryStrToInt(fields[index]);
}

// Field 0 of the grade and ends lines is skipped unread. One bad number rejects the whole group,
// so a block never carries a partial list of ends.
std::optional<BLK> ReadGroup(const std::string& kanjiLine, const std::string& gradeLine, const std::string& endsLine) {
    const std::vector<std::string> kanji = platform::SplitDelimited(kanjiLine);
    if (kanji.empty() || kanji.front().empty()) return std::nullopt;
    const std::optional<std::int32_t> grade = NumberField(platform::SplitDelimited(gradeLine), 1);
    if (!grade) return std::nullopt;
    BLK block{*grade, kanji.front(), {}, {}};
    const std::vector<std::string> ends = platform::SplitDelimited(endsLine);
    for (std::size_t i = 1; i < ends.size(); ++i) {
        const std::optional<std::int32_t> end = NumberField(ends, i);
        // Each part holds at least one stroke.
        const std::int32_t previous = block.partEnds.empty() ? 0 : block.partEnds.back();
        // Ends are running stroke totals: 3, 7 means strokes 1 to 3, then 4 to 7. A first end of 0
        // or a repeated end is refused.
        if (!end || *end <= previous) return std::nullopt;
        block.partEnds.push_back(*end);
    }
    if (block.partEnds.empty()) return std::nullopt;
    return block;
}

}  // namespace

std::vector<BLK> ReadPartTable(const std::vector<std::string>& lines) {
    std::vector<BLK> blocks;
    // A rejected group still uses up its three lines, so later groups stay aligned; one or two
    // leftover lines at the end are ignored.
    for (std::size_t at = 0; at + kGroupLines <= lines.size(); at += kGroupLines) {
        if (std::optional<BLK> block = ReadGroup(lines[at], lines[at + 1], lines[at + 2]))
            blocks.push_back(std::move(*block));
    }
    return blocks;
}

// With duplicate kanji the first entry wins; -1 means none.
int FindBlock(const std::vector<BLK>& blocks, const std::string& kanji) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].kanji == kanji) return static_cast<int>(i);
    }
    return -1;
}

std::optional<BLK> ParseQuestionLine(const std::string& line, const std::vector<BLK>& blocks) {
    const QString text = QString::fromStdString(line);
    // Counted in code points, so a kanji outside the BMP, two QChars long, is still taken whole as
    // the first character.
    const std::u32string characters = text.toStdU32String();
    if (characters.size() < 3 || !text.contains(kOpen) || !text.contains(kClose)) return std::nullopt;
    const int found = FindBlock(blocks, QString::fromStdU32String(characters.substr(0, 1)).toStdString());
    if (found < 0) return std::nullopt;
    BLK question = blocks[static_cast<std::size_t>(found)];
    // What the brackets hold, so that okurigana before them ("祭り（まつり）") stays out.
    const qsizetype open = text.indexOf(kOpen) + kOpen.size();
    const qsizetype close = text.indexOf(kClose, open);
    // Without a closing bracket after the opening one, length -1 takes the rest of the line.
    question.reading = text.mid(open, close < 0 ? -1 : close - open).toStdString();
    return question;
}

modules::StrokeList PartStrokes(const modules::StrokeList& strokes, const std::vector<std::int32_t>& partEnds,
                                int part) {
    if (part < 0 || part >= static_cast<int>(partEnds.size())) return {};
    const std::size_t first = part == 0 ? 0 : static_cast<std::size_t>(partEnds[static_cast<std::size_t>(part) - 1]);
    // A trace shorter than the table expects yields a cut or empty part instead of reading past
    // its end.
    const std::size_t end = std::min(strokes.size(), static_cast<std::size_t>(partEnds[static_cast<std::size_t>(part)]));
    if (first >= end) return {};
    return {strokes.begin() + static_cast<std::ptrdiff_t>(first), strokes.begin() + static_cast<std::ptrdiff_t>(end)};
}

bool TraceHoldsParts(const modules::StrokeList& strokes, const std::vector<std::int32_t>& partEnds) {
    // The last end is the largest, so checking it covers every part.
    return !partEnds.empty() && static_cast<std::size_t>(partEnds.back()) <= strokes.size();
}

}  // namespace velmora::lessons
