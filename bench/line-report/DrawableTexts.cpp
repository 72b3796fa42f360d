/*
 * Loads the glyphs, picks the word-list texts they can draw under a seeded random stream, and
 * turns each text back into the glyphs that write it.
 */
#include "DrawableTexts.h"

#include <set>
#include <stdexcept>

#include "DeterministicRandom.h"
#include "IpadicWords.h"

namespace velmora::report {

DrawableTexts::DrawableTexts(const LineTextOptions& options, std::uint64_t textStream)
    : glyphs_(linemodels::LoadGlyphs(options.kanjivgDir, options.classSet)) {
    std::set<std::uint16_t> drawable;
    // Pointers into glyphs_ stay valid only while that vector is not resized. If two glyphs share
    // a code, the later one wins.
    for (const auto& g : glyphs_) {
        bySjis_[g.sjis] = &g;
        drawable.insert(g.sjis);
    }
    const auto words = linemodels::ReadIpadicWords(options.ipadicDir, {});
    auto random = modelbuilder::DeterministicRandom::ForStream(options.seed, textStream);
    texts_ = PickLineTexts(words, drawable, options.texts, random);
    if (texts_.empty()) throw std::runtime_error("no text of the word lists can be drawn with these characters");
}

std::vector<const linemodels::Glyph*> DrawableTexts::GlyphsOf(const LineText& text) const {
    std::vector<const linemodels::Glyph*> line;
    // Throws std::out_of_range for a code without a glyph.
    for (const std::uint16_t code : text.codes) line.push_back(bySjis_.at(code));
    return line;
}

}  // namespace velmora::report
