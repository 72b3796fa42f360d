#pragma once
// The character trigram tree of the context dictionary as arrays:
//   level 1: one entry per first character, sorted by code, with its run of level-2 entries;
//   level 2: per level-1 entry a run sorted by code, with bigram indexes and its level-3 run;
//   level 3: per level-2 entry a run sorted by code, with an index into the trigram table.
// Runs are contiguous: the children of entry i directly follow those of entry i - 1.
#include <cstdint>
#include <vector>

namespace velmora {

constexpr std::size_t kTrigramTableSize = 256;
constexpr std::size_t kBigramTableSize = 65536;

struct ContextDictionaryTables {
    std::vector<std::uint16_t> level1Codes;
    std::vector<std::int16_t> level1ChildCounts;
    std::vector<std::int32_t> level1ChildStarts;
    std::vector<float> unigrams;         // natural-log probabilities
    std::vector<float> initialUnigrams;  // of a character that starts a text

    std::vector<std::uint16_t> level2Codes;
    std::vector<std::uint16_t> level2InnerBigrams;    // indexes into bigramTable
    std::vector<std::uint16_t> level2InitialBigrams;  // indexes into bigramTable
    std::vector<std::int16_t> level2ChildCounts;
    std::vector<std::int32_t> level2ChildStarts;

    std::vector<std::uint16_t> level3Codes;
    std::vector<std::uint8_t> level3Values;  // indexes into trigramTable

    std::vector<float> trigramTable = std::vector<float>(kTrigramTableSize);
    std::vector<float> bigramTable = std::vector<float>(kBigramTableSize);

    // Body size of the image the tables came from; kept for the written layout.
    std::int32_t bodySize = 0;
};

}  // namespace velmora
