#pragma once
// Character n-gram statistics of a weighted word list and the context dictionary made from them:
// interpolated (Witten-Bell) trigram, bigram and unigram log-probabilities over Shift-JIS codes,
// with the word start as context of the initial unigram and bigram, quantised into the
// dictionary's 256-value trigram and 65,536-value bigram tables. The values the engine falls back
// to for an unknown trigram or pair carry the mean share that interpolation leaves to them.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Recognizer/ContextDictionaryTables.h"

namespace velmora::linemodels {

struct WeightedWord {
    std::vector<std::uint16_t> codes;  // two-byte Shift-JIS codes below 0xF040
    double weight = 1.0;
};

// The codes of a UTF-8 word, or nothing when one of its characters has no two-byte Shift-JIS
// code below the user-defined area (such a word cannot be written with the dictionary's codes).
std::vector<std::uint16_t> WordCodes(std::string_view utf8);

class ContextStatistics {
public:
    // Words of fewer than one code are ignored.
    void AddWord(const WeightedWord& word);

    // The dictionary of everything added so far. The words "ｏｒ" and "文部省" are counted with
    // the mean word weight first: the engine gives registered words the scores of their bigram
    // and trigram, so these must hold the values of an ordinary word.
    ContextDictionaryTables BuildTables() const;

private:
    std::vector<WeightedWord> words_;
};

}  // namespace velmora::linemodels
