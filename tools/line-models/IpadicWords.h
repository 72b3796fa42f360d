#pragma once
// Words of the mecab-ipadic word lists (Debian package mecab-ipadic: CSV files in EUC-JP, one
// entry a line: surface, left and right context ids, cost, parts of speech, conjugation, base
// form, reading, pronunciation). A word's weight falls with its cost (the lists' cost is a scaled
// negative log-likelihood); proper names count less, being rare in a schoolchild's writing. A
// word written with kanji adds its reading in hiragana too, as children write many words in kana.
#include <string>
#include <string_view>
#include <vector>

#include "ContextStatistics.h"

namespace velmora::linemodels {

inline constexpr char kIpadicDirectory[] = "/usr/share/mecab/dic/ipadic";

struct IpadicWeighting {
    double costScale = 1000.0;      // weight = exp(-cost / costScale)
    double properNounFactor = 0.1;  // extra factor of 固有名詞 entries
};

// The words of one CSV line (already UTF-8); none for a malformed line or a word that has no
// Shift-JIS codes.
std::vector<WeightedWord> ParseIpadicLine(std::string_view utf8Line, const IpadicWeighting& weighting);

// Every "*.csv" of the folder, in name order; raises std::runtime_error when the folder holds
// none or a file cannot be read or decoded.
std::vector<WeightedWord> ReadIpadicWords(const std::string& directory, const IpadicWeighting& weighting);

// The CSV files of the folder in name order, with their sizes (the cache key of a build).
std::string IpadicListing(const std::string& directory);

}  // namespace velmora::linemodels
