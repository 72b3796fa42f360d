#pragma once
// One page of a print collection: the word and kanji lists that the worksheets are drawn from.
// Plain values, copied and compared member by member.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace velmora::print {

// Hiragana reading lists.
struct PR_RH {
    QStringList wd;  // hiragana words
    QStringList sr;  // rows of the hiragana word search
    friend bool operator==(const PR_RH&, const PR_RH&) = default;
};

// Kanji reading lists.
struct PR_RK {
    QStringList wd;  // kanji words
    QStringList ym;  // their readings, syllables separated by "・"
    QStringList sr;  // rows of the kanji word search
    // Four word orders, each a list of positions in `wd`, made by the page editor.
    std::array<std::vector<std::int32_t>, 4> idx;
    friend bool operator==(const PR_RK&, const PR_RK&) = default;
};

// A kanji list.
struct PR_WK {
    QStringList kj;
    friend bool operator==(const PR_WK&, const PR_WK&) = default;
};

// Kanji with their readings and example sentences.
struct PR_WK3 {
    QStringList kj;
    QStringList ym;
    QStringList ex;
    friend bool operator==(const PR_WK3&, const PR_WK3&) = default;
};

struct PRINT_DATA {
    QString name;  // printed at the top right of every sheet
    PR_RH rh;      // hiragana word search and fill-in quiz
    PR_RK rk;      // kanji reading (the quiz reads rk.idx too)
    PR_WK wk1;     // kanji writing (1)
    PR_WK wk2;     // kanji writing (2)
    PR_WK3 wk3;    // kanji retention
    PR_WK wk4;     // kanji writing (3)
    friend bool operator==(const PRINT_DATA&, const PRINT_DATA&) = default;
};

}  // namespace velmora::print
