#include <gtest/gtest.h>

#include "GlyphStrokeMatch.h"

namespace velmora::modelbuilder {
namespace {

// KanjiVG's 十: the bar left to right, then the stem top to bottom.
const StrokeSet kCross{{{20, 50}, {90, 50}}, {{55, 15}, {55, 95}}};

TEST(GlyphStrokeMatch, AGlyphDrawnTheSameWayTakesKanjiVgsOrderAndDirection) {
    // The font's cross: stem first and drawn upwards, bar from the right, a little lower and
    // bent, the whole a little smaller.
    const StrokeSet glyph{{{60, 90}, {58, 20}}, {{85, 58}, {50, 54}, {25, 56}}};
    const StrokeSet matched = MatchToKanjiVgStrokes(kCross, glyph);
    ASSERT_EQ(matched.size(), 2u);
    // The bar comes first and runs left to right, on the glyph's bar (by the crossing a point may
    // take the stem's nearer point).
    EXPECT_LT(matched[0].front().x, matched[0].back().x);
    for (const auto& p : matched[0]) EXPECT_NEAR(p.y, 56, 6);
    EXPECT_NEAR(matched[0].front().x, 25, 2);
    EXPECT_NEAR(matched[0].back().x, 85, 2);
    // The stem runs top to bottom, on the glyph's stem.
    EXPECT_LT(matched[1].front().y, matched[1].back().y);
    for (const auto& p : matched[1]) EXPECT_NEAR(p.x, 59, 5);
    EXPECT_NEAR(matched[1].front().y, 20, 2);
    EXPECT_NEAR(matched[1].back().y, 90, 2);
}

TEST(GlyphStrokeMatch, AGlyphDrawnAnotherWayIsNotMatched) {
    struct Case {
        const char* what;
        StrokeSet glyph;
    };
    const Case cases[] = {
        {"two bars (二)", {{{20, 30}, {90, 30}}, {{15, 80}, {95, 80}}}},
        {"a stroke more (土)", {{{20, 50}, {90, 50}}, {{55, 15}, {55, 90}}, {{15, 90}, {95, 90}}}},
        {"a stem far off its place", {{{20, 50}, {90, 50}}, {{85, 15}, {85, 95}}}},
        {"nothing", {}},
    };
    for (const Case& c : cases) EXPECT_TRUE(MatchToKanjiVgStrokes(kCross, c.glyph).empty()) << c.what;
}

}  // namespace
}  // namespace velmora::modelbuilder
