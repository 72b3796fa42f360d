#pragma once
// What an editor's save writes in place of the lines it loaded: the teacher's untouched lines as
// they were, byte for byte, and only the questions that changed written anew.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velmora::lessons {

// The lines a save writes for `questions` in place of the `loaded` lines they came from: a loaded
// line whose question (parse(line), compared with ==) is unchanged stays as it was, as does every
// line that is no question (parse gives nothing); a changed question takes the place of its line
// (lineOf(question)), a removed one takes its line away, and a new one follows the others.
template <class Question, class Parse, class LineOf>
std::vector<std::string> KeepUntouchedLines(const std::vector<std::string>& loaded,
                                            const std::vector<Question>& questions, Parse parse, LineOf lineOf) {
    std::vector<std::size_t> questionLines;  // the loaded lines that are questions
    std::vector<Question> was;               // and their questions
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (std::optional<Question> question = parse(loaded[i])) {
            questionLines.push_back(i);
            was.push_back(std::move(*question));
        }
    }
    // kept[a][b]: how many of was[a..] stay unchanged, in order, among questions[b..] (their
    // longest common subsequence), so that an edit in the middle keeps every line around it.
    const std::size_t n = was.size();
    const std::size_t m = questions.size();
    std::vector<std::vector<int>> kept(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t a = n; a-- > 0;) {
        for (std::size_t b = m; b-- > 0;) {
            kept[a][b] = was[a] == questions[b] ? kept[a + 1][b + 1] + 1 : std::max(kept[a + 1][b], kept[a][b + 1]);
        }
    }
    std::vector<std::string> lines;
    std::size_t next = 0;  // the next loaded line not yet written or dropped
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < n) {
        for (; next < questionLines[a]; ++next) lines.push_back(loaded[next]);
        const bool more = b < m;
        if (more && was[a] == questions[b] && kept[a][b] == kept[a + 1][b + 1] + 1) {
            lines.push_back(loaded[questionLines[a]]);
            ++a, ++b, ++next;
        } else if (more && kept[a][b] == kept[a + 1][b + 1]) {
            lines.push_back(lineOf(questions[b]));  // changed in its place
            ++a, ++b, ++next;
        } else if (!more || kept[a + 1][b] == kept[a][b]) {
            ++a, ++next;  // removed
        } else {
            lines.push_back(lineOf(questions[b]));  // new before this line
            ++b;
        }
    }
    for (; next < loaded.size(); ++next) lines.push_back(loaded[next]);
    for (; b < m; ++b) lines.push_back(lineOf(questions[b]));
    return lines;
}

}  // namespace velmora::lessons
