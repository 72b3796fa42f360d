/*
 * Turns one delimited task-list line into a word with its cards, and measures a word so that the
 * lesson can compare its length with the number of cards.
 */
#include "Dumo01Question.h"

#include "platform/core/StringList.h"

namespace velmora::lessons {

std::optional<Dumo01Question> ParseDumo01Line(const std::string& line) {
    const std::vector<std::string> fields = platform::SplitDelimited(line);
    if (fields.empty() || fields.front().empty()) return std::nullopt;
    Dumo01Question question{QString::fromStdString(fields.front()), {}};
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (!fields[i].empty()) question.letters << QString::fromStdString(fields[i]);
    }
    if (question.letters.isEmpty()) return std::nullopt;
    return question;
}

// A surrogate pair counts as one here, where QString::size() would give two.
int LetterCount(const QString& word) { return static_cast<int>(word.toUcs4().size()); }

}  // namespace velmora::lessons
