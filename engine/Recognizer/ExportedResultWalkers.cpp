// Exported result walkers: they read the block result records and never recognise.
#include <cstring>

#include "Recognizer/ExportBoundary.h"

using namespace velmora;

namespace {

// The block array is closed by a record whose firstStroke is -1, and the walkers below must never
// step past it.
bool AtEndMarker(const CharacterBlock* block) { return block->firstStroke == -1; }

}  // namespace

// The iterator is the address of result->cursor, not a copy, so iterators taken from one result
// share one position, and taking another rewinds them all to the first block.
VELMORA_API CharacterBlockIterator VelmoraGetCharacterBlockIterator(RecognitionResult* result) {
    if (!result) return Finish<CharacterBlockIterator>(VELMORA_BAD_ARGUMENT, nullptr);
    result->cursor = result->blocks;
    return Finish(VELMORA_SUCCESS, &result->cursor);
}

VELMORA_API int VelmoraGetCharacterBlockCount(RecognitionResult* result) {
    if (!result) return Finish(VELMORA_BAD_ARGUMENT, 0);
    return Finish(VELMORA_SUCCESS, result->blockCount);
}

// size must leave room for the terminating zero: a 5-byte text needs a size of at least 6 and
// returns 5. A smaller buffer receives nothing rather than a cut text.
VELMORA_API int VelmoraGetResultText(RecognitionResult* result, char* buffer, int size) {
    if (!result || !buffer || !result->text) return Finish(VELMORA_BAD_ARGUMENT, 0);
    const std::size_t length = std::strlen(result->text);
    // The sign is tested first because a negative size cast to size_t would become huge and pass
    // the length test.
    if (size < 0 || static_cast<std::size_t>(size) <= length) return Finish(VELMORA_BAD_ARGUMENT, 0);
    std::memcpy(buffer, result->text, length + 1);
    return Finish(VELMORA_SUCCESS, static_cast<int>(length));
}

VELMORA_API int VelmoraGetResultBlockId(RecognitionResult* result, int16_t* buffer, int size) {
    if (!result || !buffer || size < result->characterCount) return Finish(VELMORA_BAD_ARGUMENT, 0);
    // A closed result keeps its characterCount but has lost blockIds; without this test the loop
    // would read through null.
    if (result->characterCount > 0 && !result->blockIds) return Finish(VELMORA_BAD_ARGUMENT, 0);
    for (int i = 0; i < result->characterCount; ++i) buffer[i] = result->blockIds[i];
    return Finish(VELMORA_SUCCESS, result->characterCount);
}

// Clears the pointers and frees nothing. An iterator still held then finds a null cursor and gets
// VELMORA_BAD_ARGUMENT instead of walking old records.
VELMORA_API int VelmoraCloseRecognitionResult(RecognitionResult* result) {
    if (!result) return Finish(VELMORA_BAD_ARGUMENT);
    result->text = nullptr;
    result->blockIds = nullptr;
    result->blocks = nullptr;
    result->cursor = nullptr;
    result->blockCount = 0;
    return Finish(VELMORA_SUCCESS);
}

// A cursor that was cleared with its result (or never set) walks nothing.
VELMORA_API int VelmoraHasNextBlock(CharacterBlockIterator iterator) {
    if (!iterator || !*iterator) return Finish(VELMORA_BAD_ARGUMENT, 0);
    return Finish(VELMORA_SUCCESS, AtEndMarker(*iterator) ? 0 : 1);
}

// At the end marker the cursor stays put, so repeated calls keep returning null with
// VELMORA_SUCCESS; the error code tells this from a bad iterator.
VELMORA_API CharacterBlock* VelmoraNextBlock(CharacterBlockIterator iterator) {
    if (!iterator || !*iterator) return Finish<CharacterBlock*>(VELMORA_BAD_ARGUMENT, nullptr);
    CharacterBlock* block = *iterator;
    if (AtEndMarker(block)) return Finish<CharacterBlock*>(VELMORA_SUCCESS, nullptr);
    ++*iterator;
    return Finish(VELMORA_SUCCESS, block);
}

VELMORA_API int VelmoraStopBlockIteration(CharacterBlockIterator iterator) {
    if (!iterator || !*iterator) return Finish(VELMORA_BAD_ARGUMENT);
    while (!AtEndMarker(*iterator)) ++*iterator;
    return Finish(VELMORA_SUCCESS);
}

VELMORA_API int VelmoraGetBlockInfo(CharacterBlock* block, int out[2]) {
    if (!block || !out) return Finish(VELMORA_BAD_ARGUMENT);
    // The end marker answers 5 and is no error.
    if (AtEndMarker(block)) return Finish(VELMORA_SUCCESS, VELMORA_REFUSED);
    out[0] = block->firstStroke;
    out[1] = block->lastStroke;
    return Finish(VELMORA_SUCCESS);
}

VELMORA_API int VelmoraCloseBlockHandle(void) { return Finish(VELMORA_SUCCESS); }

// Copies all kCandidateCount pointers but returns how many come before the first null or zero-code
// one: codes A, B, 0, C count as 2. At the end marker out is left untouched.
VELMORA_API int VelmoraGetCandidateHandles(CharacterBlock* block, CandidateRecord* out[], int size) {
    if (!block || !out || size < kCandidateCount) return Finish(VELMORA_BAD_ARGUMENT, 0);
    if (AtEndMarker(block)) return Finish(VELMORA_SUCCESS);
    int leading = 0;
    bool counting = true;
    for (int i = 0; i < kCandidateCount; ++i) {
        out[i] = block->candidatePointers[i];
        counting = counting && out[i] && out[i]->code != 0;
        if (counting) ++leading;
    }
    return Finish(VELMORA_SUCCESS, leading);
}

VELMORA_API int VelmoraGetCandidateInfo(CandidateRecord* candidate, double* score) {
    if (!candidate || !score) return Finish(VELMORA_BAD_ARGUMENT);
    *score = candidate->score;
    return Finish(VELMORA_SUCCESS);
}

VELMORA_API int VelmoraGetCandidateString(CandidateRecord* candidate, char* buffer, int size) {
    if (!candidate || !buffer || size < 4) return Finish(VELMORA_BAD_ARGUMENT, 0);
    // The smaller of field and buffer bounds the scan, so a text without a zero byte cannot carry
    // the copy past either.
    const std::size_t length = strnlen(candidate->text, std::min<std::size_t>(sizeof candidate->text, size));
    std::memcpy(buffer, candidate->text, length);
    return Finish(VELMORA_SUCCESS, static_cast<int>(length));
}
