#pragma once
// The held-out texts of a report that writes lines, with the glyphs to write them: the glyphs of
// the class set, the word-list texts that those glyphs can draw, picked under the report's seed.
#include <cstdint>
#include <map>
#include <vector>

#include "LineGlyphs.h"
#include "LineTexts.h"

namespace velmora::report {

class DrawableTexts {
public:
    // Throws std::runtime_error when no text of the word lists can be drawn.
    DrawableTexts(const LineTextOptions& options, std::uint64_t textStream);
    // The glyph map points into the glyph list: no copies.
    DrawableTexts(const DrawableTexts&) = delete;
    DrawableTexts& operator=(const DrawableTexts&) = delete;

    const std::vector<LineText>& Texts() const { return texts_; }
    // The glyphs that write the text, in reading order.
    std::vector<const linemodels::Glyph*> GlyphsOf(const LineText& text) const;

private:
    std::vector<linemodels::Glyph> glyphs_;
    std::map<std::uint16_t, const linemodels::Glyph*> bySjis_;
    std::vector<LineText> texts_;
};

}  // namespace velmora::report
