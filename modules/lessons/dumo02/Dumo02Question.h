#pragma once
// One question of the word reading lesson: the words shown one after another, and the line they
// came from written again as comma text (what a save writes back).
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace velmora::lessons {

struct Dumo02Question {
    QString text;
    QStringList words;

    // The same question is the same words, however its line was written ("いぬ, ねこ" or
    // "いぬ,ねこ"): a save keeps the line of an unchanged question as it was.
    bool operator==(const Dumo02Question& other) const { return words == other.words; }
};

// A task-list line: one word per comma-text field that is not empty ("さる,,きじ" has two). A line
// without any word (empty, or only blanks and commas) gives nothing, so every question shown has
// a word to read.
std::optional<Dumo02Question> ParseDumo02Line(const std::string& line);

// The question the editor makes from the memo's lines: empty and blank lines are passed over, the
// others are the words, and the text joins them by the comma-text rule, so that a word holding a
// comma, a blank or a quote reads back whole. No word left: a question without words.
Dumo02Question QuestionFromLines(const QStringList& lines);

// The question's words run together, as the question list shows them.
QString DisplayText(const Dumo02Question& question);

// The display types: 0 ("１") shows the words as they are, 1 ("２") hides the second-to-last
// letter behind "＿", 2 ("３") the second letter. A word of one letter is shown as it is.
QString HideLetter(const QString& word, int displayType);

}  // namespace velmora::lessons
