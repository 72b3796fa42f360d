#pragma once
// Words of the mecab-ipadic word lists (Debian package mecab-ipadic: CSV files in EUC-JP, one
// entry a line: surface, left and right context ids, cost, parts of speech, conjugation, base
// form, reading, pronunciation). A word's weight falls with its cost (the lists' cost is a scaled
// negative log-likelihood); proper names count less, being rare in a schoolchild's writing. A
// word written with kanji adds its reading in hiragana too, as children write many words in kana.
// The lists hold words only; so that the dictionary also knows the most common word joins, every
// common noun is counted once more followed by each of the most likely particles.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ContextStatistics.h"

namespace velmora::linemodels {

inline constexpr char kIpadicDirectory[] = "/usr/share/mecab/dic/ipadic";

struct IpadicWeighting {
    double costScale = 1000.0;  // weight = exp(-max(cost, minimumCost) / costScale)
    // A few dozen entries (連盟 -6716, 協会 -5716, 、 -2435) carry costs far below any ordinary word,
    // artefacts of how the lists split compounds; unclamped they would outweigh a common word a
    // thousandfold and flood the dictionary with their characters.
    double minimumCost = 1000.0;
    double properNounFactor = 0.1;  // extra factor of 固有名詞 entries
    int phraseParticles = 8;        // the most likely case, binding and adverbial particles
    double phraseShare = 0.5;       // weight of a noun's phrases, as a share of the noun's own
};

struct IpadicEntry {
    std::vector<WeightedWord> forms;  // the surface, then its hiragana reading when it differs
    bool commonNoun = false;          // 名詞 other than proper names, numbers and suffixes
    bool phraseParticle = false;      // 助詞 of the kinds that follow a noun (格, 係, 副)
};

// The entry of one CSV line (already UTF-8); nothing for a malformed line or a word that has no
// Shift-JIS codes.
std::optional<IpadicEntry> ParseIpadicEntry(std::string_view utf8Line, const IpadicWeighting& weighting);

// Every common noun form followed by each of the weighting's most likely particles, weighted by
// the noun's weight, the phrase share and the particle's share among those particles.
std::vector<WeightedWord> ParticlePhrases(const std::vector<IpadicEntry>& entries, const IpadicWeighting& weighting);

// The forms of ParseIpadicEntry, or none.
std::vector<WeightedWord> ParseIpadicLine(std::string_view utf8Line, const IpadicWeighting& weighting);

// The words of every "*.csv" of the folder, in name order, and their particle phrases; raises std::runtime_error when
// the folder holds none or a file cannot be read or decoded.
std::vector<WeightedWord> ReadIpadicWords(const std::string& directory, const IpadicWeighting& weighting);

// The CSV files of the folder in name order, with their sizes (the cache key of a build).
std::string IpadicListing(const std::string& directory);

}  // namespace velmora::linemodels
