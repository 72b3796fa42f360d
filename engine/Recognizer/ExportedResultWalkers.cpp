// Exported result walkers: they read the block result records and never recognise.
#include <cstring>

#include "Recognizer/ExportBoundary.h"

using namespace velmora;

namespace {

template <typename Result>
Result Refuse(Result result) {
    SetErrorCode(kBadArgument);
    return result;
}

template <typename Result>
Result Succeed(Result result) {
    SetErrorCode(kSuccess);
    return result;
}

bool AtEndMarker(const CharacterBlock* block) { return block->firstStroke == -1; }

}  // namespace

VELMORA_API CharacterBlockIterator VelmoraGetCharacterBlockIterator(RecognitionResult* result) {
    if (!result) return Refuse<CharacterBlockIterator>(nullptr);
    result->cursor = result->blocks;
    return Succeed(&result->cursor);
}

VELMORA_API int VelmoraGetCharacterBlockCount(RecognitionResult* result) {
    if (!result) return Refuse(0);
    return Succeed(result->blockCount);
}

VELMORA_API int VelmoraGetResultText(RecognitionResult* result, char* buffer, int size) {
    if (!result || !buffer || !result->text) return Refuse(0);
    const std::size_t length = std::strlen(result->text);
    if (size < 0 || static_cast<std::size_t>(size) <= length) return Refuse(0);
    std::memcpy(buffer, result->text, length + 1);
    return Succeed(static_cast<int>(length));
}

VELMORA_API int VelmoraGetResultBlockId(RecognitionResult* result, int16_t* buffer, int size) {
    if (!result || !buffer || size < result->characterCount) return Refuse(0);
    if (result->characterCount > 0 && !result->blockIds) return Refuse(0);
    for (int i = 0; i < result->characterCount; ++i) buffer[i] = result->blockIds[i];
    return Succeed(result->characterCount);
}

VELMORA_API int VelmoraCloseRecognitionResult(RecognitionResult* result) {
    if (!result) return Refuse(4);
    result->text = nullptr;
    result->blockIds = nullptr;
    result->blocks = nullptr;
    result->cursor = nullptr;
    result->blockCount = 0;
    return Succeed(0);
}

// A cursor that was cleared with its result (or never set) walks nothing.
VELMORA_API int VelmoraHasNextBlock(CharacterBlockIterator iterator) {
    if (!iterator || !*iterator) return Refuse(0);
    return Succeed(AtEndMarker(*iterator) ? 0 : 1);
}

VELMORA_API CharacterBlock* VelmoraNextBlock(CharacterBlockIterator iterator) {
    if (!iterator || !*iterator) return Refuse<CharacterBlock*>(nullptr);
    CharacterBlock* block = *iterator;
    if (AtEndMarker(block)) return Succeed<CharacterBlock*>(nullptr);
    ++*iterator;
    return Succeed(block);
}

VELMORA_API int VelmoraStopBlockIteration(CharacterBlockIterator iterator) {
    if (!iterator || !*iterator) return Refuse(4);
    while (!AtEndMarker(*iterator)) ++*iterator;
    return Succeed(0);
}

VELMORA_API int VelmoraGetBlockInfo(CharacterBlock* block, int out[2]) {
    if (!block || !out) return Refuse(4);
    SetErrorCode(kSuccess);
    if (AtEndMarker(block)) return 5;
    out[0] = block->firstStroke;
    out[1] = block->lastStroke;
    return 0;
}

VELMORA_API int VelmoraCloseBlockHandle(void) { return Succeed(0); }

VELMORA_API int VelmoraGetCandidateHandles(CharacterBlock* block, CandidateRecord* out[], int size) {
    if (!block || !out || size < kCandidateCount) return Refuse(0);
    if (AtEndMarker(block)) return Succeed(0);
    int leading = 0;
    bool counting = true;
    for (int i = 0; i < kCandidateCount; ++i) {
        out[i] = block->candidatePointers[i];
        counting = counting && out[i] && out[i]->code != 0;
        if (counting) ++leading;
    }
    return Succeed(leading);
}

VELMORA_API int VelmoraGetCandidateInfo(CandidateRecord* candidate, double* score) {
    if (!candidate || !score) return Refuse(4);
    *score = candidate->score;
    return Succeed(0);
}

VELMORA_API int VelmoraGetCandidateString(CandidateRecord* candidate, char* buffer, int size) {
    if (!candidate || !buffer || size < 4) return Refuse(0);
    const std::size_t length = strnlen(candidate->text, std::min<std::size_t>(sizeof candidate->text, size));
    std::memcpy(buffer, candidate->text, length);
    return Succeed(static_cast<int>(length));
}
