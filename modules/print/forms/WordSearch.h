#pragma once
// The page editor's generators: the rows of a word search (three of the words hidden among pool
// characters in each 35-character row) and the four word orders of the kanji words.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace velmora::print {

inline constexpr int kSearchRowCount = 5;
inline constexpr int kSearchRowLength = 35;
inline constexpr int kSearchWordsPerRow = 3;

// The longest words (hiragana and kanji) and readings the editor takes, in characters.
inline constexpr int kMaxWordCharacters = 10;
inline constexpr int kMaxReadingCharacters = 20;

// The 71 kana of the picker's last list, and the pool of the hiragana word search.
inline const QString kPickerKana = QStringLiteral(
    "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
    "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ");

// Five rows from the first five of `words` and the single characters of `pool`, drawn with the
// C library generator.
QStringList MakeSearchRows(QStringList words, std::vector<QString> pool);

// Order 0 is 0 … n − 1; orders 1 to 3 are random shuffles of it.
std::array<std::vector<std::int32_t>, 4> MakeWordOrders(int n);

// The words a page's quizzes take their rows from: the hiragana quiz shows the first five
// hiragana words and the kanji reading quiz the first five kanji words, both in the page's one
// set of orders, so the orders run over the larger of the two.
inline constexpr int kQuizWords = 5;
int QuizWordCount(int hiraganaWords, int kanjiWords);

}  // namespace velmora::print
