/*
 * Turns the layout of the public records into compile-time checks: changing a field's size, order
 * or padding stops the build instead of shifting what callers read. Array lengths follow from the
 * candidate count, so changing that count moves most later offsets as well.
 */
#pragma once
// The result records are part of the library's binary interface: callers read them through
// pointers, so their field offsets (natural alignment on x86-64) are pinned here.
#include <cstddef>

#include "VelmoraRecognizer.h"

namespace velmora {

// Gives the engine's code the public header's count as a typed constant, so both size their arrays
// alike.
constexpr int kCandidateCount = VELMORA_CANDIDATE_COUNT;

static_assert(sizeof(InkPoint) == 8);

static_assert(offsetof(CharacterResult, firstStroke) == 0);
static_assert(offsetof(CharacterResult, lastStroke) == 4);
static_assert(offsetof(CharacterResult, codeBytes) == 8);
static_assert(offsetof(CharacterResult, codeBytesEnd) == 58);
// The code bytes end at 59; the doubles need 8-byte alignment, hence 5 bytes of padding.
static_assert(offsetof(CharacterResult, scores) == 64);
static_assert(offsetof(CharacterResult, codes) == 264);
static_assert(offsetof(CharacterResult, texts) == 314);
// The texts take 25 × 5 = 125 bytes from 314 to 439, and one padding byte aligns the box.
static_assert(offsetof(CharacterResult, left) == 440);
static_assert(offsetof(CharacterResult, bottom) == 452);
static_assert(sizeof(CharacterResult) == 456);

static_assert(offsetof(TextResult, text) == 0);
static_assert(offsetof(TextResult, first) == 8);
static_assert(offsetof(TextResult, count) == 16);
static_assert(sizeof(TextResult) == 24);

static_assert(offsetof(CandidateRecord, score) == 0);
static_assert(offsetof(CandidateRecord, code) == 8);
static_assert(offsetof(CandidateRecord, text) == 10);
static_assert(sizeof(CandidateRecord) == 16);

static_assert(offsetof(CharacterBlock, firstStroke) == 0);
static_assert(offsetof(CharacterBlock, lastStroke) == 4);
static_assert(offsetof(CharacterBlock, left) == 8);
static_assert(offsetof(CharacterBlock, right) == 12);
static_assert(offsetof(CharacterBlock, candidates) == 16);
// 16 + 25 records of 16 bytes = 416.
static_assert(offsetof(CharacterBlock, candidatePointers) == 416);
static_assert(offsetof(CharacterBlock, selected) == 616);
// The selection ends at 620; the pointers' alignment rounds the size up to 624.
static_assert(sizeof(CharacterBlock) == 624);

static_assert(offsetof(RecognitionResult, text) == 0);
static_assert(offsetof(RecognitionResult, blockIds) == 8);
static_assert(offsetof(RecognitionResult, blocks) == 16);
static_assert(offsetof(RecognitionResult, cursor) == 24);
static_assert(offsetof(RecognitionResult, blockCount) == 32);
static_assert(offsetof(RecognitionResult, characterCount) == 36);
static_assert(sizeof(RecognitionResult) == 40);

}  // namespace velmora
