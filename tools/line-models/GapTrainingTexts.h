#pragma once
// The texts of the gap classifier's synthetic lines: runs of words from the word lists, picked by
// their weights and cut to 2 ... 10 characters, so that the classifier learns the boundaries of
// the kana and kanji sequences that free writing holds rather than of random characters.
#include <cstdint>
#include <map>
#include <vector>

#include "ContextStatistics.h"
#include "DeterministicRandom.h"
#include "LineGlyphs.h"

namespace velmora::linemodels {

class GapTrainingTexts {
public:
    static constexpr int kMinLength = 2;
    static constexpr int kMaxLength = 10;

    // Only words whose every character has a glyph and whose weight is positive are kept; the
    // glyphs and the words must outlive the object.
    GapTrainingTexts(const std::vector<Glyph>& glyphs, const std::vector<WeightedWord>& words);

    bool Empty() const { return words_.empty(); }
    // A text of kMinLength ... kMaxLength glyphs; empty when no word is kept.
    std::vector<const Glyph*> Pick(modelbuilder::DeterministicRandom& random) const;

private:
    std::map<std::uint16_t, const Glyph*> glyphOf_;
    std::vector<const WeightedWord*> words_;
    std::vector<double> cumulative_;  // running sum of the kept words' weights
};

}  // namespace velmora::linemodels
