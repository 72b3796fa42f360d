#pragma once
// The sound-symbol encoding of a hiragana word: one symbol per mora, of five kinds (0 plain mora,
// 1 "ん", 2 long vowel, 3 "っ", 4 contracted mora), written as decimal digits after a leading 9.
// Codes are digit strings, so words of any length compare whole.
#include <QString>
#include <vector>

namespace velmora::lessons {

// The index of the first long-vowel pair (two kana) or contracted long vowel (three kana) the
// word begins with, or -1.
int LongVowelIndex(const QString& word);

// "9" followed by the word's symbol digits in reading order, e.g. かあさん → "90201".
QString SoundSymbolCode(const QString& word);

// A tile placed in the answer area: its symbol digit and its Left.
struct PlacedTile {
    int digit;
    int left;
};

// The code an arrangement spells: 9 × 10^n plus, for every tile, its digit × 10^r where r is
// the number of tiles further right (tiles with equal Left add their digits in the same place).
QString ArrangementCode(const std::vector<PlacedTile>& tiles);

}  // namespace velmora::lessons
