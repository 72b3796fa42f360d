#pragma once
// The texts of the line report: kana words, kanji compounds and short phrases of 2 to 10
// characters drawn from the same word lists the context dictionary is built from, weighted as the
// dictionary weighs them. Phrases join words with particles into texts that are not themselves
// entries of the lists. Only texts whose every character can be drawn are taken.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ClassList.h"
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

// Whether the input pad lets the engine answer every character of the text: the pad keeps only
// hiragana (with the prolonged sound and iteration marks) and level-1 kanji switched on.
bool PadCanAnswer(const std::vector<std::uint16_t>& codes);

struct TextRequest {
    int minLength = 2;
    int maxLength = 10;
    int perLengthAndKind = 10;
};

// What the reports that draw line texts take from their command line; each report sets its own
// defaults (folders, seed) before parsing.
struct LineTextOptions {
    std::string kanjivgDir;
    std::string ipadicDir;
    modelbuilder::ClassSet classSet = modelbuilder::ClassSet::Standard;
    TextRequest texts;
    std::uint64_t seed = 0;
};

// Takes arg (and its value, read through `value`) when it is one of --classes, --per-length,
// --min-length, --max-length, --seed, --kanjivg, --ipadic; returns false for any other argument.
// Throws std::invalid_argument on a bad value.
bool ParseLineTextOption(const std::string& arg, const std::function<std::string()>& value, LineTextOptions& options);
// Throws std::invalid_argument when the lengths are inverted.
void CheckLineTextOptions(const LineTextOptions& options);

// Up to perLengthAndKind texts of every kind and length, chosen with the word weights under the
// random source; fewer where the lists hold too few (long kanji compounds are rare). Texts are
// grouped by length, then kind.
std::vector<LineText> PickLineTexts(const std::vector<linemodels::WeightedWord>& words,
                                    const std::set<std::uint16_t>& drawable, const TextRequest& request,
                                    modelbuilder::DeterministicRandom& random);

}  // namespace velmora::report
