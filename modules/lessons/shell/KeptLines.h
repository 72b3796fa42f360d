#pragma once
// What an editor's save writes in place of the lines it loaded: the teacher's untouched lines as
// they were, byte for byte, and only the questions that changed written anew.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velmora::lessons {
namespace kept_lines {

enum class Edit { Keep, Change, Remove, Insert };

// A middle of more pairs than this (a hundred thousand questions all moved) is paired question by
// question instead: its table would take gigabytes.
inline constexpr std::size_t kMaxTableCells = 4 * 1024 * 1024;

// How was[wasBegin, wasEnd) became now[nowBegin, nowEnd): their longest common subsequence stays,
// so that an edit in the middle keeps every line around it.
template <class Question>
void MiddleEdits(const std::vector<Question>& was, std::size_t wasBegin, std::size_t wasEnd,
                 const std::vector<Question>& now, std::size_t nowBegin, std::size_t nowEnd,
                 std::vector<Edit>& edits) {
    const std::size_t n = wasEnd - wasBegin;
    const std::size_t m = nowEnd - nowBegin;
    if ((n + 1) * (m + 1) > kMaxTableCells) {
        const std::size_t paired = std::min(n, m);
        for (std::size_t i = 0; i < paired; ++i)
            edits.push_back(was[wasBegin + i] == now[nowBegin + i] ? Edit::Keep : Edit::Change);
        edits.insert(edits.end(), n - paired, Edit::Remove);
        edits.insert(edits.end(), m - paired, Edit::Insert);
        return;
    }
    const auto W = [&](std::size_t a) -> const Question& { return was[wasBegin + a]; };
    const auto N = [&](std::size_t b) -> const Question& { return now[nowBegin + b]; };
    // kept[a][b]: how many of W(a..) stay unchanged, in order, among N(b..).
    std::vector<std::vector<int>> kept(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t a = n; a-- > 0;) {
        for (std::size_t b = m; b-- > 0;) {
            kept[a][b] = W(a) == N(b) ? kept[a + 1][b + 1] + 1 : std::max(kept[a + 1][b], kept[a][b + 1]);
        }
    }
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < n) {
        const bool more = b < m;
        if (more && W(a) == N(b) && kept[a][b] == kept[a + 1][b + 1] + 1) {
            edits.push_back(Edit::Keep);
            ++a, ++b;
        } else if (more && kept[a][b] == kept[a + 1][b + 1]) {
            edits.push_back(Edit::Change);
            ++a, ++b;
        } else if (!more || kept[a + 1][b] == kept[a][b]) {
            edits.push_back(Edit::Remove);
            ++a;
        } else {
            edits.push_back(Edit::Insert);
            ++b;
        }
    }
    edits.insert(edits.end(), m - b, Edit::Insert);
}

}  // namespace kept_lines

// The lines a save writes for `questions` in place of the `loaded` lines they came from: a loaded
// line whose question (parse(line), compared with ==) is unchanged stays as it was, as does every
// line that is no question (parse gives nothing); a changed question takes the place of its line
// (lineOf(question)), a removed one takes its line away, and a new one follows the others. parse
// is called once for each loaded line, in order, so it may count (the reader's question limit).
template <class Question, class Parse, class LineOf>
std::vector<std::string> KeepUntouchedLines(const std::vector<std::string>& loaded,
                                            const std::vector<Question>& questions, Parse parse, LineOf lineOf) {
    using kept_lines::Edit;
    std::vector<std::size_t> questionLines;  // the loaded lines that are questions
    std::vector<Question> was;               // and their questions
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (std::optional<Question> question = parse(loaded[i])) {
            questionLines.push_back(i);
            was.push_back(std::move(*question));
        }
    }
    // The common beginning and end are kept without a table: most saves change a few questions.
    const std::size_t n = was.size();
    const std::size_t m = questions.size();
    std::size_t head = 0;
    while (head < n && head < m && was[head] == questions[head]) ++head;
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && was[n - 1 - tail] == questions[m - 1 - tail]) ++tail;
    std::vector<Edit> edits(head, Edit::Keep);
    kept_lines::MiddleEdits(was, head, n - tail, questions, head, m - tail, edits);
    edits.insert(edits.end(), tail, Edit::Keep);

    std::vector<std::string> lines;
    std::size_t next = 0;  // the next loaded line not yet written or dropped
    std::size_t a = 0;
    std::size_t b = 0;
    for (const Edit edit : edits) {
        if (a < n) {
            for (; next < questionLines[a]; ++next) lines.push_back(loaded[next]);
        } else {
            // New questions after the last loaded one follow every loaded line.
            for (; next < loaded.size(); ++next) lines.push_back(loaded[next]);
        }
        switch (edit) {
            case Edit::Keep:
                lines.push_back(loaded[questionLines[a]]);
                ++a, ++b, ++next;
                break;
            case Edit::Change:
                lines.push_back(lineOf(questions[b]));  // in its place
                ++a, ++b, ++next;
                break;
            case Edit::Remove:
                ++a, ++next;
                break;
            case Edit::Insert:
                lines.push_back(lineOf(questions[b]));
                ++b;
                break;
        }
    }
    for (; next < loaded.size(); ++next) lines.push_back(loaded[next]);
    return lines;
}

}  // namespace velmora::lessons
