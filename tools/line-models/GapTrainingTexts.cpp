/*
 * Draws texts by word weight: the constructor keeps usable words beside a running sum of their
 * weights, and Pick looks random targets up in that sum until the length drawn first is reached.
 * Both vectors must stay parallel.
 */
#include "GapTrainingTexts.h"

#include <algorithm>

namespace velmora::linemodels {

GapTrainingTexts::GapTrainingTexts(const std::vector<Glyph>& glyphs, const std::vector<WeightedWord>& words) {
    for (const Glyph& g : glyphs) glyphOf_[g.sjis] = &g;
    for (const WeightedWord& word : words) {
        if (word.codes.empty() || !(word.weight > 0)) continue;
        if (!std::all_of(word.codes.begin(), word.codes.end(), [&](std::uint16_t c) { return glyphOf_.count(c) > 0; }))
            continue;
        words_.push_back(&word);
        cumulative_.push_back((cumulative_.empty() ? 0.0 : cumulative_.back()) + word.weight);
    }
}

std::vector<const Glyph*> GapTrainingTexts::Pick(modelbuilder::DeterministicRandom& random) const {
    std::vector<const Glyph*> text;
    if (words_.empty()) return text;
    const auto length = static_cast<std::size_t>(random.UniformInt(kMinLength, kMaxLength));
    while (text.size() < length) {
        const double target = random.Uniform() * cumulative_.back();
        // Weights 1, 3 and 2 accumulate to 1, 4 and 6, so target 4.5 finds index 2. The std::min
        // below covers a target that reaches the total.
        const auto at = static_cast<std::size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), target) -
                                                 cumulative_.begin());
        for (const std::uint16_t code : words_[std::min(at, words_.size() - 1)]->codes)
            text.push_back(glyphOf_.at(code));
    }
    // The last word may overrun and is cut.
    text.resize(length);
    return text;
}

}  // namespace velmora::linemodels
