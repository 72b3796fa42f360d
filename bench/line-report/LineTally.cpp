/*
 * Scores recognised lines against the written ones and prints the result as a Markdown table.
 * SjisCodes makes code vectors from Shift-JIS text, LineTally::Add files each pair under its
 * written length, and LineCounts::Add measures it with EditDistance and sums the raw counts. Rates
 * are worked out from those sums when asked for, so the "all" row weighs every written character
 * alike instead of averaging the rows above it.
 */
#include "LineTally.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "platform/core/TextEncoding.h"

namespace velmora::report {

namespace {

// Bytes 0xA1 to 0xDF lie between the two ranges because Shift-JIS uses them for single-byte
// half-width katakana.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Row(const std::string& label, const LineCounts& c) {
    return "| " + label + " | " + std::to_string(c.lines) + " | " + std::to_string(c.characters) + " | " +
           Percent(c.ErrorRate()) + " | " + Percent(c.ExactShare()) + " | " + Fixed(c.MillisecondsPerLine(), 1) +
           " | " + Fixed(c.MillisecondsPerTenCharacters(), 1) + " |\n";
}

}  // namespace

// For {1, 2, 3} against {1, 3} the row goes from 0 1 2 through 1 0 1 and 2 1 1 to 3 2 1, whose
// last cell is the distance 1.
int EditDistance(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b) {
    // One row of the distance table at a time: row[j] = distance of a[0, i) and b[0, j).
    std::vector<int> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Kept before row[j] is overwritten, as the next column needs this old value as its
            // diagonal.
            const int above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::vector<std::uint16_t> SjisCodes(const char* text) {
    std::vector<std::uint16_t> codes;
    if (!text) return codes;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // The zero check keeps a lead byte at the end from pairing with the terminator, after
        // which ++p would carry the loop past the text.
        if (!IsLeadByte(*p) || p[1] == 0) continue;
        codes.push_back(static_cast<std::uint16_t>(p[0] << 8 | p[1]));
        ++p;
    }
    return codes;
}

std::string Utf8Text(const std::vector<std::uint16_t>& codes) {
    std::string sjis;
    for (const std::uint16_t c : codes) {
        sjis.push_back(static_cast<char>(c >> 8));
        sjis.push_back(static_cast<char>(c & 0xFF));
    }
    return platform::Cp932ToUtf8(sjis);
}

void LineCounts::Add(const std::vector<std::uint16_t>& written, const std::vector<std::uint16_t>& read,
                     double elapsed) {
    ++lines;
    characters += static_cast<long long>(written.size());
    // Surplus recognised codes count too, so edits can exceed the written length: {1} read as {2,
    // 3, 4} costs 3, an error rate of 300 %.
    const int distance = EditDistance(written, read);
    edits += distance;
    if (distance == 0) ++exact;
    seconds += elapsed;
}

void LineCounts::Add(const LineCounts& other) {
    lines += other.lines;
    characters += other.characters;
    edits += other.edits;
    exact += other.exact;
    seconds += other.seconds;
}

void LineTally::Add(const std::vector<std::uint16_t>& written, const std::vector<std::uint16_t>& read, double elapsed) {
    byLength_[static_cast<int>(written.size())].Add(written, read, elapsed);
}

LineCounts LineTally::Total() const {
    LineCounts total;
    for (const auto& [length, counts] : byLength_) total.Add(counts);
    return total;
}

std::string LineTally::Table() const {
    std::string table =
        "| length | lines | characters | CER | exact lines | ms per line | ms per 10 characters |\n"
        "|---|---|---|---|---|---|---|\n";
    for (const auto& [length, counts] : byLength_) table += Row(std::to_string(length), counts);
    return table + Row("all", Total());
}

std::string Percent(double share) { return Fixed(100.0 * share, 1) + " %"; }

}  // namespace velmora::report
