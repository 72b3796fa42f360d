#pragma once
// What the line report counts: per line length the character error rate (edit distance between
// the recognised and the written codes over the written length), whole lines read exactly and
// the time the engine took; and the Markdown tables made from the counts.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmora::report {

// Levenshtein distance: insertions, deletions and substitutions cost one each.
int EditDistance(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b);

// The two-byte codes of a Shift-JIS text; single bytes (the CR LF after each line) are left out.
std::vector<std::uint16_t> SjisCodes(const char* text);
// The UTF-8 text of two-byte Shift-JIS codes.
std::string Utf8Text(const std::vector<std::uint16_t>& codes);

struct LineCounts {
    int lines = 0;
    long long characters = 0;  // written
    long long edits = 0;
    int exact = 0;
    double seconds = 0;

    void Add(const std::vector<std::uint16_t>& written, const std::vector<std::uint16_t>& read, double elapsed);
    void Add(const LineCounts& other);
    double ErrorRate() const { return characters ? static_cast<double>(edits) / static_cast<double>(characters) : 0.0; }
    double ExactShare() const { return lines ? static_cast<double>(exact) / lines : 0.0; }
    double MillisecondsPerLine() const { return lines ? 1000.0 * seconds / lines : 0.0; }
    double MillisecondsPerTenCharacters() const {
        return characters ? 10000.0 * seconds / static_cast<double>(characters) : 0.0;
    }
};

// Counts by line length, with the total row.
class LineTally {
public:
    void Add(const std::vector<std::uint16_t>& written, const std::vector<std::uint16_t>& read, double elapsed);
    const std::map<int, LineCounts>& ByLength() const { return byLength_; }
    LineCounts Total() const;
    // | length | lines | characters | CER | exact lines | ms per line | ms per 10 characters |, one
    // row per length and the row "all".
    std::string Table() const;

private:
    std::map<int, LineCounts> byLength_;
};

// "12.3 %" of a share in 0 ... 1.
std::string Percent(double share);

}  // namespace velmora::report
