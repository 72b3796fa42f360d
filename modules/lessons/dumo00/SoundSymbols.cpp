/*
 * Turns a word and a row of placed tiles into digit strings of the same form, so that one can be
 * compared with the other. The word is consumed from the front: at each step a table lookup on
 * what remains decides which symbol comes next and how many kana it uses up. The tiles go by place
 * value instead, their left edges alone setting the order. The only shared state is the table,
 * built on first use and only read afterwards.
 */
#include "SoundSymbols.h"

#include <QStringList>

namespace velmora::lessons {
namespace {

// Searched in this order: 0-63 a mora and its lengthening vowel, 64-96 a contracted mora and its
// lengthening vowel.
const QStringList& LongVowels() {
    static const QStringList table = QStringLiteral(
                                         "かあ さあ たあ なあ はあ まあ やあ らあ わあ "
                                         "きい しい ちい にい ひい みい りい "
                                         "くう すう つう ぬう ふう むう ゆう るう "
                                         "けえ せえ てえ ねえ へえ めえ れえ "
                                         "こう そう とう のう ほう もう よう ろう "
                                         "があ ざあ だあ ばあ "
                                         "ぎい じい ぢい びい "
                                         "ぐう ずう づう ぶう "
                                         "げえ ぜえ でえ べえ "
                                         "ごう ぞう どう ぼう "
                                         "ぱあ ぴい ぷう ぺえ ぽう "
                                         "きゃあ しゃあ ちゃあ にゃあ ひゃあ みゃあ りゃあ "
                                         "きゅう しゅう ちゅう にゅう ひゅう みゅう りゅう "
                                         "きょう しょう ちょう にょう ひょう みょう りょう "
                                         "ぎゃあ じゃあ ぢゃあ びゃあ "
                                         "ぎゅう じゅう ぢゅう びゅう "
                                         "ぎょう じょう ぢょう びょう")
                                         .split(QLatin1Char(' '));
    return table;
}

// Tied to the table's order: a pair added or removed before きゃあ moves this, or the wrong number of
// kana is consumed.
constexpr int kFirstContractedLongVowel = 64;

bool IsSmallYa(QChar c) { return c == QChar(u'ゃ') || c == QChar(u'ゅ') || c == QChar(u'ょ'); }

}  // namespace

int LongVowelIndex(const QString& word) {
    const QStringList& table = LongVowels();
    for (int i = 0; i < table.size(); ++i) {
        // No entry is a prefix of another, so at most one can match. An empty word matches none.
        if (word.startsWith(table[i])) return i;
    }
    return -1;
}

QString SoundSymbolCode(const QString& word) {
    QString code = QStringLiteral("9");
    QString rest = word;
    while (!rest.isEmpty()) {
        const int i = LongVowelIndex(rest);
        // Long vowels are tried before the bare contracted mora: きゅうしょく gives 42, 4, 0, while the
        // reverse order would split きゅう into 4 and 0.
        if (i >= kFirstContractedLongVowel) {
            code += QStringLiteral("42");
            rest.remove(0, 3);
        } else if (i >= 0) {
            code += QStringLiteral("02");
            rest.remove(0, 2);
        } else if (rest.size() >= 2 && IsSmallYa(rest[1])) {
            code += QLatin1Char('4');
            rest.remove(0, 2);
        } else {
            // Hiragana lie in the basic plane: one UTF-16 unit is one character.
            code += rest[0] == QChar(u'ん')   ? QLatin1Char('1')
                    : rest[0] == QChar(u'っ') ? QLatin1Char('3')
                                              : QLatin1Char('0');
            rest.remove(0, 1);
        }
    }
    return code;
}

QString ArrangementCode(const std::vector<PlacedTile>& tiles) {
    const std::size_t n = tiles.size();
    // Decimal places, units first; place n holds the leading 9, and carries may run past it.
    std::vector<int> places(n + 1, 0);
    places[n] = 9;
    for (const PlacedTile& tile : tiles) {
        std::size_t r = 0;
        // The strict comparison keeps a tile from counting itself and gives tiles with equal Left
        // the same place.
        for (const PlacedTile& other : tiles) r += other.left > tile.left ? 1 : 0;
        places[r] += tile.digit;
    }
    // The size is read afresh each round, so a place appended by a carry is visited too. Three 4s
    // at one Left make 12 in the units, which becomes 2 carry 1: "9012".
    for (std::size_t p = 0; p < places.size(); ++p) {
        if (places[p] < 10) continue;
        if (p + 1 == places.size()) places.push_back(0);
        places[p + 1] += places[p] / 10;
        places[p] %= 10;
    }
    QString code;
    for (auto it = places.rbegin(); it != places.rend(); ++it) code += QChar(u'0' + *it);
    return code;
}

}  // namespace velmora::lessons
