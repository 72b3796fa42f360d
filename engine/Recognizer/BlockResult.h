#pragma once
// The block result of the handle family: one CharacterBlock per character hypothesis kept for the
// caller, an end marker, the block index of every recognised character and the joined UTF-8 text
// of the selected candidates.
#include <cstdint>
#include <span>
#include <vector>

#include "Recognizer/CharacterCodeConverter.h"
#include "Recognizer/ResultRecords.h"

namespace velmora {

// What a block is made of: a lattice node's strokes, box edges, candidates and the candidate the
// search selected for it.
struct BlockHypothesis {
    std::int32_t firstStroke = 0;
    std::int32_t lastStroke = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    double scores[kCandidateCount] = {};
    std::uint16_t codes[kCandidateCount] = {};
    std::int32_t selected = 0;
};

// A hypothesis is kept when its best score is at least -200, or when it lies on the best path.
constexpr double kBlockScoreThreshold = -200.0;
inline bool IsKeptHypothesis(double firstScore, bool onBestPath) {
    return onBestPath || firstScore >= kBlockScoreThreshold;
}

// Storage of one context's block result; the RecognitionResult points into it.
struct BlockResultStorage {
    std::vector<CharacterBlock> blocks;
    std::vector<std::int16_t> blockIds;
    std::vector<char> text;
};

// Rebuilds storage from the kept hypotheses and, for each character of the best path in reading
// order, the index of its hypothesis in kept. The result's cursor is set to the first block: a
// cursor into the previous block list would point into released storage.
void BuildBlockResult(std::span<const BlockHypothesis> kept, std::span<const int> pathBlocks,
                      const CharacterCodeConverter& converter, BlockResultStorage& storage, RecognitionResult& result);

}  // namespace velmora
