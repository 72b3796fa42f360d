#pragma once
// The texts the sheets derive from the page's lists: the quiz's boxed words and readings, the
// readings over the word list and the example sentences split around their answer.
#include <QString>
#include <QStringList>

namespace velmora::print {

// The box that stands for a character to be found.
inline const QString kBoxCharacter = QStringLiteral("□");
// One full-width space between the words of a list.
inline const QString kWordGap = QStringLiteral("　");
// What "・" between the readings of a word's characters becomes on the sheets.
inline const QString kReadingSeparator = QStringLiteral("/");

// Reading `index` of a list of readings as the kanji reading sheet shows it: every "・" turned
// into "/"; an item the list does not have is an empty reading.
QString SheetReading(const QStringList& readings, int index);

// The word with the character at 1-based position max(draw, 1) replaced by the box, where draw
// is a random integer below length + 1 (so the first character is chosen twice as often).
QString BoxOneCharacter(const QString& word, int draw);

// The reading with ⌊length / 2⌋ of its characters, chosen by a random shuffle, boxed; a chosen
// "/" stays, so such a reading shows fewer boxes.
QString MaskReading(const QString& reading);

// A reading for the word list: every "/" removed, a half-width space before each character.
QString SpacedReading(QString reading);

// An example sentence around its answer "（kanji）". Without brackets the part before is empty,
// the answer is the first character and the whole sentence follows the box.
struct SentenceParts {
    QString before;
    QString answer;
    QString after;
};
SentenceParts SplitSentence(const QString& sentence);

}  // namespace velmora::print
