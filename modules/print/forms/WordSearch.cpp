/*
 * Builds word-search rows by putting shuffled words into shuffled filler characters, and the index
 * orders in which the quizzes show their words. The rows use the words and the pool as copies, so
 * the caller's lists keep their order.
 */
#include "WordSearch.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "platform/core/Random.h"

namespace velmora::print {

QStringList MakeSearchRows(QStringList words, std::vector<QString> pool) {
    words = words.mid(0, kSearchRowCount);
    QStringList rows;
    for (int r = 0; r < kSearchRowCount; ++r) {
        platform::RandomShuffle(words.begin(), words.end());
        platform::RandomShuffle(pool.begin(), pool.end());
        const int used = std::min<int>(kSearchWordsPerRow, static_cast<int>(words.size()));
        int wordLength = 0;
        for (int n = 0; n < used; ++n) wordLength += static_cast<int>(words[n].size());
        // Three words of 5 leave 20 filler characters; words beyond 35 leave none, and a pool that
        // is too small gives a shorter row.
        const int fill = std::clamp(kSearchRowLength - wordLength, 0, static_cast<int>(pool.size()));
        QString row;
        for (int i = 0; i < fill; ++i) row += pool[static_cast<std::size_t>(i)];
        // p is 1-based: a word goes in before the p-th character (appended past the end).
        int p = 3;
        for (int n = 0; n < used; ++n) {
            // d may be 0, which the remainder cannot take, or negative once p is past the row's
            // end. With 20 fillers and p = 3, d is 5, so the first word goes in at p 3 to 7.
            const int d = (static_cast<int>(row.size()) - p) / (kSearchWordsPerRow - n);
            if (d != 0) p += std::rand() % std::abs(d);
            row.insert(std::clamp(p - 1, 0, static_cast<int>(row.size())), words[n]);
            p += static_cast<int>(words[n].size()) + 3;
        }
        rows << row;
    }
    return rows;
}

std::array<std::vector<std::int32_t>, 4> MakeWordOrders(int n) {
    std::array<std::vector<std::int32_t>, 4> orders;
    orders[0].resize(static_cast<std::size_t>(std::max(n, 0)));
    std::iota(orders[0].begin(), orders[0].end(), 0);
    for (int k = 1; k < 4; ++k) {
        orders[k] = orders[0];
        platform::RandomShuffle(orders[k].begin(), orders[k].end());
    }
    return orders;
}

int QuizWordCount(int hiraganaWords, int kanjiWords) {
    return std::clamp(std::max(hiraganaWords, kanjiWords), 0, kQuizWords);
}

}  // namespace velmora::print
