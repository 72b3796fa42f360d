#pragma once
// One question of the letter assembly lesson: the word and its letter cards, the word's own
// letters first and the distracting letters after them.
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace velmora::lessons {

struct Dumo01Question {
    QString word;
    QStringList letters;
};

// A task-list line: field 0 the word, fields 1 and on the letter cards (empty fields are no
// cards). An empty line, or one without a word or without letter cards, gives nothing.
std::optional<Dumo01Question> ParseDumo01Line(const std::string& line);

// The word's length in characters (not in UTF-16 units).
int LetterCount(const QString& word);

}  // namespace velmora::lessons
