#pragma once
// The texts of the line report: kana words, kanji compounds and short phrases of 2 to 10
// characters drawn from the same word lists the context dictionary is built from, weighted as the
// dictionary weighs them. Phrases join words with particles into texts that are not themselves
// entries of the lists. Only texts whose every character can be drawn are taken.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ContextStatistics.h"
#include "DeterministicRandom.h"

namespace velmora::report {

enum class TextKind { KanaWord, KanjiCompound, Phrase };

inline constexpr TextKind kTextKinds[] = {TextKind::KanaWord, TextKind::KanjiCompound, TextKind::Phrase};

std::string TextKindName(TextKind kind);

struct LineText {
    TextKind kind = TextKind::KanaWord;
    std::vector<std::uint16_t> codes;  // two-byte Shift-JIS codes
};

bool IsKanaCode(std::uint16_t code);
bool IsKanjiCode(std::uint16_t code);

struct TextRequest {
    int minLength = 2;
    int maxLength = 10;
    int perLengthAndKind = 10;
};

// Up to perLengthAndKind texts of every kind and length, chosen with the word weights under the
// random source; fewer where the lists hold too few (long kanji compounds are rare). Texts are
// grouped by length, then kind.
std::vector<LineText> PickLineTexts(const std::vector<linemodels::WeightedWord>& words,
                                    const std::set<std::uint16_t>& drawable, const TextRequest& request,
                                    modelbuilder::DeterministicRandom& random);

}  // namespace velmora::report
