#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FontGlyphs.h"
#include "GlyphSkeleton.h"

namespace velmora::modelbuilder {
namespace {

// A bitmap drawn as rows of text, '#' for ink.
GlyphBitmap Drawn(const std::vector<std::string>& rows) {
    GlyphBitmap b;
    b.height = static_cast<int>(rows.size());
    b.width = static_cast<int>(rows.front().size());
    for (const auto& row : rows)
        for (const char c : row) b.ink.push_back(c == '#' ? 1 : 0);
    return b;
}

// A blank bitmap with thick bars painted on it.
GlyphBitmap Canvas(int size) {
    GlyphBitmap b;
    b.width = b.height = size;
    b.ink.assign(static_cast<std::size_t>(size * size), 0);
    return b;
}
void Bar(GlyphBitmap& b, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) b.ink[static_cast<std::size_t>(y * b.width + x)] = 1;
}

// The stroke's extent along x and y.
BoundsF Extent(const Polyline& line) { return StrokeBounds(StrokeSet{line}); }

TEST(GlyphSkeleton, ThinningLeavesALineOnePixelWideInsideTheInk) {
    GlyphBitmap b = Canvas(40);
    Bar(b, 5, 15, 34, 22);
    const GlyphBitmap skeleton = ThinToSkeleton(b);
    int count = 0;
    for (int y = 0; y < skeleton.height; ++y)
        for (int x = 0; x < skeleton.width; ++x) {
            if (!skeleton.At(x, y)) continue;
            ++count;
            EXPECT_TRUE(b.At(x, y));
            EXPECT_FALSE(skeleton.At(x, y - 1) && skeleton.At(x, y + 1)) << x << "," << y;
        }
    // About the bar's length: one pixel a column, a few lost at the ends.
    EXPECT_GT(count, 20);
    EXPECT_LT(count, 34);
}

TEST(GlyphSkeleton, ACrossGivesTwoStrokesThatRunStraightThroughIt) {
    GlyphBitmap b = Canvas(60);
    Bar(b, 5, 27, 54, 33);   // across
    Bar(b, 27, 5, 33, 54);   // down
    const StrokeSet strokes = TraceSkeleton(ThinToSkeleton(b), 6, 3);
    ASSERT_EQ(strokes.size(), 2u);
    const BoundsF first = Extent(strokes[0]), second = Extent(strokes[1]);
    // Sorted top first: the vertical starts higher; both span most of the canvas.
    EXPECT_GT(first.Height(), 40);
    EXPECT_LT(first.Width(), 8);
    EXPECT_GT(second.Width(), 40);
    EXPECT_LT(second.Height(), 8);
    // Written top to bottom and left to right.
    EXPECT_LT(strokes[0].front().y, strokes[0].back().y);
    EXPECT_LT(strokes[1].front().x, strokes[1].back().x);
}

TEST(GlyphSkeleton, ATJoinsTheBarAndKeepsTheStemAndAShortSpurIsDropped) {
    GlyphBitmap b = Canvas(60);
    Bar(b, 5, 5, 54, 11);    // the bar
    Bar(b, 27, 5, 33, 54);   // the stem hangs from it
    Bar(b, 34, 40, 38, 42);  // a nub on the stem: shorter than a spur may be
    const StrokeSet strokes = TraceSkeleton(ThinToSkeleton(b), 8, 3);
    ASSERT_EQ(strokes.size(), 2u);
    const auto bar = std::ranges::find_if(strokes, [](const Polyline& l) { return Extent(l).Width() > 40; });
    const auto stem = std::ranges::find_if(strokes, [](const Polyline& l) { return Extent(l).Height() > 35; });
    ASSERT_NE(bar, strokes.end());
    ASSERT_NE(stem, strokes.end());
    EXPECT_LT(Extent(*bar).Height(), 6);
    EXPECT_LT(Extent(*stem).Width(), 6);
}

TEST(GlyphSkeleton, ARingAloneIsOneClosedStrokeAndADotIsLeftOut) {
    const GlyphBitmap ring = Drawn({
        "..............",
        "....######....",
        "...#......#...",
        "..#........#..",
        "..#........#..",
        "..#........#..",
        "..#........#..",
        "...#......#...",
        "....######....",
        "..............",
        "............#.",
    });
    const StrokeSet strokes = TraceSkeleton(ring, 3, 2);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_GT(PolylineLength(strokes[0]), 20);
    const BoundsF box = Extent(strokes[0]);
    EXPECT_GT(box.Width(), 7);
    EXPECT_GT(box.Height(), 5);
}

// The typefaces' files come with the project's Debian packages.
TEST(FontGlyphs, EveryTrainingFontDrawsItsCrossAsTwoStrokesInKanjiVgsBox) {
    const auto fonts = InstalledTrainingFonts();
    if (fonts.size() != TrainingFonts().size()) GTEST_SKIP() << "tools/install-debian-packages.sh installs the fonts";
    const BoundsF reference{20, 15, 90, 95};
    for (const auto& font : fonts) {
        SCOPED_TRACE(font.name);
        const FontGlyphs glyphs(font, reference);
        const StrokeSet cross = glyphs.Strokes(U'十');
        ASSERT_EQ(cross.size(), 2u);
        const BoundsF box = StrokeBounds(cross);
        EXPECT_GT(box.left, 0);
        EXPECT_LT(box.right, 109);
        EXPECT_GT(box.Width(), 40);
        EXPECT_GT(box.Height(), 40);
        // A character the fonts do not draw.
        EXPECT_TRUE(glyphs.Strokes(U'\U0010FFFD').empty());
    }
}

TEST(FontGlyphs, TheListingChangesWithTheFontsAndTheirContent) {
    const auto fonts = InstalledTrainingFonts();
    if (fonts.size() < 2) GTEST_SKIP() << "tools/install-debian-packages.sh installs the fonts";
    const std::string both = FontListing(fonts);
    EXPECT_EQ(both, FontListing(fonts));
    EXPECT_NE(both, FontListing({fonts[0]}));
    TrainingFont missing = fonts[0];
    missing.path += ".none";
    EXPECT_THROW(FontListing({missing}), std::runtime_error);
}

}  // namespace
}  // namespace velmora::modelbuilder
