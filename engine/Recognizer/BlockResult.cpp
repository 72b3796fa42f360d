/*
 * Turns kept lattice hypotheses into the caller's block records, block ids and joined text, then
 * points a RecognitionResult at them. The blocks are built first because the text pass reads the
 * selected candidates' texts back from them. The result owns nothing: its pointers, like the
 * candidate pointers inside the blocks, lead into the storage and go stale when it is rebuilt.
 */
#include "Recognizer/BlockResult.h"

#include <cstring>

namespace velmora {

void BuildBlockResult(std::span<const BlockHypothesis> kept, std::span<const int> pathBlocks,
                      const CharacterCodeConverter& converter, BlockResultStorage& storage, RecognitionResult& result) {
    // Sized once before the loop, so the candidate pointers taken below are not invalidated by
    // growth.
    storage.blocks.assign(kept.size() + 1, CharacterBlock{});
    for (std::size_t b = 0; b < kept.size(); ++b) {
        const BlockHypothesis& h = kept[b];
        CharacterBlock& block = storage.blocks[b];
        block.firstStroke = h.firstStroke;
        block.lastStroke = h.lastStroke;
        block.left = h.left;
        block.right = h.right;
        for (int i = 0; i < kCandidateCount; ++i) {
            CandidateRecord& candidate = block.candidates[i];
            candidate.score = h.scores[i];
            candidate.code = h.codes[i];
            char utf8[5];
            converter.CodeToUtf8(h.codes[i], utf8);
            std::memcpy(candidate.text, utf8, sizeof utf8);
            block.candidatePointers[i] = &candidate;
        }
        block.selected = h.selected;
    }
    storage.blocks.back().firstStroke = -1;  // end marker

    const std::size_t n = pathBlocks.size();
    storage.blockIds.assign(n + 1, -1);
    // With at most 4 bytes a character, three characters need 12 and the NUL makes 13; bytes left
    // over stay NUL and end the text.
    storage.text.assign(4 * n + 1, '\0');
    std::size_t length = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int b = pathBlocks[i];
        // Such a character keeps id -1 and adds no text, yet still counts in characterCount.
        if (b < 0 || static_cast<std::size_t>(b) >= kept.size()) continue;
        storage.blockIds[i] = static_cast<std::int16_t>(b);
        const CharacterBlock& block = storage.blocks[b];
        const int selected = block.selected >= 0 && block.selected < kCandidateCount ? block.selected : 0;
        const char* text = block.candidates[selected].text;
        const std::size_t size = strnlen(text, 4);
        std::memcpy(storage.text.data() + length, text, size);
        length += size;
    }
    result.text = storage.text.data();
    result.blockIds = storage.blockIds.data();
    result.blocks = storage.blocks.data();
    result.cursor = storage.blocks.data();
    result.blockCount = static_cast<std::int32_t>(kept.size());
    result.characterCount = static_cast<std::int32_t>(n);
}

}  // namespace velmora
