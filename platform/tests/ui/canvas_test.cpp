// Pixel rules of the canvas: edges, pens, text cells, font heights and transparency.
#include <gtest/gtest.h>

#include <QFontDatabase>

#include "platform/ui/Bitmap.h"
#include "platform/ui/FontNames.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::ui {
namespace {

// Pixels equal to this colour count as untouched, so no test here draws with it where it wants the
// drawing to be seen.
constexpr TColor kBackground = RGBColor(10, 200, 30);

// Google Test builds a new fixture for each test, so the pen, brush, font and pixels that one test
// changes never reach the next.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::EnsureApplication();
        // The size fits the small shapes; tests that draw text enlarge the bitmap themselves.
        bitmap.SetSize(40, 40);
        Clear(kBackground);
    }
    // Leaves the canvas brush solid and in the given colour, while pen and font stay as they were.
    // A test that needs another brush has to set it after this call.
    void Clear(TColor colour) {
        TCanvas& c = bitmap.Canvas();
        c.Brush.Color = colour;
        c.Brush.Style = bsSolid;
        c.FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
    }
    TColor At(int x, int y) { return bitmap.Canvas().Pixel(x, y); }
    // Bounding box of the pixels that differ from the background.
    TRect Touched() {
        // The box starts inside out, so the first differing pixel replaces all four sides. If
        // nothing differs it comes back as it is, with Right at -1. The 1000 only works while
        // bitmaps stay smaller than that; the largest here is 300.
        TRect box{1000, 1000, -1, -1};
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (At(x, y) != kBackground) {
                    box.Left = std::min(box.Left, x);
                    box.Top = std::min(box.Top, y);
                    // One is added to make right and bottom exclusive: a single pixel at (4, 9)
                    // gives {4, 9, 5, 10}.
                    box.Right = std::max(box.Right, x + 1);
                    box.Bottom = std::max(box.Bottom, y + 1);
                }
        return box;
    }
    TBitmap bitmap;
};

struct ShapeCase {
    const char* name;
    // Gets a canvas whose pen and brush the loop below has already set, so a case holds only its
    // drawing calls.
    std::function<void(TCanvas&)> draw;
    TRect expected;  // right and bottom exclusive
};

TEST_F(CanvasTest, ShapesExcludeTheirRightAndBottomEdges) {
    const std::vector<ShapeCase> cases = {
        {"rectangle", [](TCanvas& c) { c.Rectangle(5, 6, 15, 20); }, {5, 6, 15, 20}},
        {"ellipse", [](TCanvas& c) { c.Ellipse(3, 4, 23, 14); }, {3, 4, 23, 14}},
        {"round rect", [](TCanvas& c) { c.RoundRect(2, 2, 30, 25, 8, 8); }, {2, 2, 30, 25}},
        {"fill rect", [](TCanvas& c) { c.FillRect(Rect(7, 8, 9, 31)); }, {7, 8, 9, 31}},
        {"reversed corners", [](TCanvas& c) { c.Rectangle(15, 20, 5, 6); }, {5, 6, 15, 20}},
        {"line to excludes end",
         [](TCanvas& c) {
             // Paints x from 4 to 19 on row 9; the end point (20, 9) is left out, which makes the
             // exclusive right side 20.
             c.MoveTo(4, 9);
             c.LineTo(20, 9);
         },
         {4, 9, 20, 10}},
        {"diagonal line",
         [](TCanvas& c) {
             // The last pixel is (10, 10), one step before the end point.
             c.MoveTo(1, 1);
             c.LineTo(11, 11);
         },
         {1, 1, 11, 11}},
        {"polyline",
         [](TCanvas& c) {
             // The corner (12, 2) is painted, hence right 13, but the last point (12, 12) is not:
             // the run down x = 12 stops at y = 11, hence bottom 12.
             c.Polyline({{2, 2}, {12, 2}, {12, 12}});
         },
         {2, 2, 13, 12}},
        {"polygon closes",
         [](TCanvas& c) {
             // The same points as the polyline, but the closing side starts at (12, 12) and paints
             // it, so the bottom grows from 12 to 13.
             c.Polygon({{2, 2}, {12, 2}, {12, 12}});
         },
         {2, 2, 13, 13}},
    };
    for (const ShapeCase& shape : cases) {
        SCOPED_TRACE(shape.name);
        // Without this the box would also take in the earlier shapes. It has to come before the
        // brush is set, because it changes the brush.
        Clear(kBackground);
        TCanvas& c = bitmap.Canvas();
        c.Pen = TPen{clBlack, 1, psSolid};
        // White differs from the background, so filled areas count as touched. The fill rectangle
        // case has no outline and is seen through this brush alone.
        c.Brush = TBrush{clWhite, bsSolid};
        shape.draw(c);
        EXPECT_EQ(Touched(), shape.expected);
    }
}

TEST_F(CanvasTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    TCanvas& c = bitmap.Canvas();
    c.Pen.Color = clRed;
    c.Brush.Color = clYellow;
    // Covers x 5 to 11 and y 5 to 9. The outline takes the border pixels, the fill runs from (6,
    // 6) to (10, 8), and x = 12 is the first column outside.
    c.Rectangle(5, 5, 12, 10);
    EXPECT_EQ(At(5, 5), clRed);
    EXPECT_EQ(At(11, 9), clRed);
    EXPECT_EQ(At(8, 5), clRed);
    EXPECT_EQ(At(6, 6), clYellow);
    EXPECT_EQ(At(10, 8), clYellow);
    EXPECT_EQ(At(12, 7), kBackground);
    // With a clear brush the inside keeps what was there. The second rectangle lies apart from the
    // first, so its centre still has the background to show.
    c.Brush.Style = bsClear;
    c.Pen.Color = clBlue;
    c.Rectangle(20, 20, 30, 30);
    EXPECT_EQ(At(20, 25), clBlue);
    EXPECT_EQ(At(25, 25), kBackground);
}

// Sets no pen, so it also relies on a fresh canvas drawing in black.
TEST_F(CanvasTest, ConsecutiveLineTosJoinWithoutGaps) {
    TCanvas& c = bitmap.Canvas();
    c.MoveTo(5, 5);
    c.LineTo(15, 5);
    c.LineTo(15, 15);
    EXPECT_EQ(At(15, 5), clBlack);  // the end of the first segment is the start of the next
    EXPECT_EQ(At(15, 14), clBlack);
    EXPECT_EQ(At(15, 15), kBackground);
    // The position is the end point itself, although that pixel was not painted; the next line
    // would start there and paint it.
    EXPECT_EQ(c.PenPos, (TPoint{15, 15}));
}

TEST_F(CanvasTest, WidePensHaveRoundCaps) {
    TCanvas& c = bitmap.Canvas();
    // Centred on y = 20, nine pixels cover rows 16 to 24, so row 16 is black and row 25 is clear.
    c.Pen.Width = 9;
    c.MoveTo(10, 20);
    c.LineTo(30, 20);
    // The cap reaches half the width beyond both ends, rounded, so the corner stays clear.
    EXPECT_EQ(At(7, 20), clBlack);
    EXPECT_EQ(At(33, 20), clBlack);
    // In the corner that a square cap would fill: it is about 5.7 pixels from the line's end at
    // (10, 20), more than half the width, 4.5.
    EXPECT_EQ(At(6, 16), kBackground);
    EXPECT_EQ(At(20, 16), clBlack);
    EXPECT_EQ(At(20, 25), kBackground);
}

TEST_F(CanvasTest, PenStyleClearDrawsNoOutline) {
    TCanvas& c = bitmap.Canvas();
    c.Pen.Style = psClear;
    c.Brush.Color = clRed;
    c.Rectangle(5, 5, 10, 10);
    // Both pixels lie on the border, where an outline would be. Without one the fill reaches the
    // full rectangle.
    EXPECT_EQ(At(5, 5), clRed);
    EXPECT_EQ(At(9, 9), clRed);
    c.MoveTo(0, 30);
    c.LineTo(30, 30);
    EXPECT_EQ(At(10, 30), kBackground);
}

TEST_F(CanvasTest, TextOutFillsItsCellWithTheBrushUnlessClear) {
    bitmap.SetSize(200, 80);
    // Enlarging whitens the new area, so the background has to be laid again.
    Clear(kBackground);
    TCanvas& c = bitmap.Canvas();
    c.Font.SetName(QStringLiteral("HG教科書体"));
    c.Font.SetHeight(-30);
    c.Brush.Color = clYellow;
    const QString text = QStringLiteral("あい");
    c.TextOut(10, 5, text);
    const int w = c.TextWidth(text), h = c.TextHeight(text);
    // Stops the test if measuring fails, since the pixels checked below are placed by this width.
    ASSERT_GT(w, 30);
    EXPECT_EQ(At(10, 5), clYellow);
    // The cell is half open like the shapes: its last pixel is at width - 1 and height - 1, and
    // one further is background again.
    EXPECT_EQ(At(10 + w - 1, 5 + h - 1), clYellow);
    EXPECT_EQ(At(10 + w, 5), kBackground);
    EXPECT_EQ(At(10, 5 + h), kBackground);
    // Text moves the pen to the right end of its cell and keeps the top, ready for more text on
    // the same line.
    EXPECT_EQ(c.PenPos, (TPoint{10 + w, 5}));

    Clear(kBackground);
    // Has to follow the clearing, which sets the brush back to solid.
    c.Brush.Style = bsClear;
    c.TextOut(10, 5, text);
    EXPECT_EQ(At(10, 5), kBackground);
    EXPECT_NE(Touched().Right, -1);  // the glyphs themselves were drawn
}

// Height of the ink of a character drawn at the given font height.
int InkHeight(TBitmap& bitmap, const QString& face, int height, const QString& text) {
    bitmap.SetSize(300, 300);
    TCanvas& c = bitmap.Canvas();
    // White also serves as the cell fill of the text, so only the glyph's own pixels differ and
    // count as ink.
    c.Brush = TBrush{clWhite, bsSolid};
    // Pixels survive a resize, so the text of an earlier call has to be painted over.
    c.FillRect(Rect(0, 0, 300, 300));
    c.Font.SetName(face);
    c.Font.SetHeight(height);
    c.Font.SetColor(clBlack);
    c.TextOut(0, 0, text);
    int top = -1, bottom = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (c.Pixel(x, y) != clWhite) {
                // Rows are scanned downwards: the first with ink sets the top, and each later one
                // moves the bottom.
                if (top < 0) top = y;
                bottom = y;
            }
    // Both rows are inclusive: ink from row 10 to row 39 is 30 high. No ink at all gives 0.
    return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(CanvasTest, FontHeightSignSelectsCharacterOrCellHeight) {
    const QStringList faces = {QStringLiteral("HG教科書体"), QStringLiteral("ＭＳ ゴシック"),
                               QStringLiteral("メイリオ"), QStringLiteral("Tahoma")};
    for (const QString& face : faces) {
        SCOPED_TRACE(face.toStdString());
        for (int h : {20, 47, 120}) {
            TCanvas& c = bitmap.Canvas();
            c.Font.SetName(face);
            // A positive height is that of the whole cell, a negative one that of the character.
            // The cell is the taller of the two, so the same number with a minus sign measures
            // more than h.
            c.Font.SetHeight(h);
            EXPECT_NEAR(c.TextHeight(QStringLiteral("漢")), h, 1) << "cell height " << h;
            c.Font.SetHeight(-h);
            EXPECT_GT(c.TextHeight(QStringLiteral("漢")), h) << "character height " << h;
            // The character body of a full square glyph fits the character height.
            const int ink = InkHeight(bitmap, face, -h, QStringLiteral("田"));
            EXPECT_LE(ink, h + 1);
            // Integer arithmetic: for h = 47 the ink must be between 28 and 48 rows high.
            EXPECT_GE(ink, h * 6 / 10);
        }
    }
}

TEST_F(CanvasTest, VerticalFontsTurnFullWidthGlyphs) {
    // Draws on the shared bitmap and leaves the result there. Each call wipes the one before, so
    // pixels of a glyph can only be read until the next call.
    auto inkBox = [&](const QString& face, const QString& text) {
        bitmap.SetSize(200, 200);
        TCanvas& c = bitmap.Canvas();
        c.Brush = TBrush{kBackground, bsSolid};
        c.FillRect(Rect(0, 0, 200, 200));
        c.Font.SetName(face);
        c.Font.SetHeight(-80);
        c.Brush.Style = bsClear;
        c.TextOut(20, 20, text);
        return Touched();
    };
    // The character is a single horizontal stroke, so its box shows the direction: wide when
    // upright, tall when turned.
    const TRect flat = inkBox(QStringLiteral("HG教科書体"), QStringLiteral("一"));
    const TRect turned = inkBox(QStringLiteral("@HG教科書体"), QStringLiteral("一"));
    EXPECT_GT(flat.Width(), 3 * flat.Height());
    EXPECT_GT(turned.Height(), 3 * turned.Width());
    // Half-width letters keep their direction.
    const TRect latin = inkBox(QStringLiteral("@HG教科書体"), QStringLiteral("-"));
    EXPECT_GT(latin.Width(), latin.Height());
    // Symbols the Japanese code page holds in two bytes turn too, a quarter turn anticlockwise:
    // the arrow "→" then points up, its head in the upper part of its ink.
    const TRect arrow = inkBox(QStringLiteral("@HGSｺﾞｼｯｸM"), QStringLiteral("→"));
    ASSERT_GT(arrow.Height(), arrow.Width());
    // Reads the arrow still on the bitmap, limited to the columns of its box.
    auto inkInRows = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = arrow.Left; x < arrow.Right; ++x) count += At(x, y) != kBackground;
        return count;
    };
    const int quarter = arrow.Height() / 4;
    // The head is much broader than the shaft, so the top quarter holds more ink. A clockwise turn
    // would put the head at the bottom and fail here.
    EXPECT_GT(inkInRows(arrow.Top, arrow.Top + quarter), 2 * inkInRows(arrow.Bottom - quarter, arrow.Bottom));
    // The turned text keeps its horizontal advance: a line of it is as wide as unturned.
    TCanvas& c = bitmap.Canvas();
    c.Font.SetName(QStringLiteral("@HG教科書体"));
    // Only the face name changes between the two measurements; the height stays as the drawings
    // above left it.
    const int turnedWidth = c.TextWidth(QStringLiteral("月曜日→"));
    c.Font.SetName(QStringLiteral("HG教科書体"));
    EXPECT_EQ(turnedWidth, c.TextWidth(QStringLiteral("月曜日→")));
}

TEST_F(CanvasTest, TransparentBitmapsLeaveTheirWhiteOut) {
    TBitmap layer(40, 40);  // new bitmaps are white
    layer.Canvas().Pen.Color = clRed;
    // Leaves the inside of the rectangle white, so the layer has white both inside and outside its
    // red outline.
    layer.Canvas().Brush.Style = bsClear;
    layer.Canvas().Rectangle(10, 10, 20, 20);
    layer.Transparent = true;
    layer.SetTransparentColor(clWhite);
    bitmap.Canvas().Draw(0, 0, layer);
    EXPECT_EQ(At(10, 10), clRed);
    EXPECT_EQ(At(15, 15), kBackground);
    EXPECT_EQ(At(0, 0), kBackground);

    layer.Transparent = false;
    // The same layer drawn opaque: its white now replaces the background.
    bitmap.Canvas().Draw(0, 0, layer);
    EXPECT_EQ(At(15, 15), clWhite);
}

TEST_F(CanvasTest, AutomaticTransparencyUsesTheBottomLeftPixel) {
    TBitmap layer(10, 10);
    layer.Canvas().Brush.Color = clBlue;
    layer.Canvas().FillRect(Rect(0, 0, 10, 10));
    layer.Canvas().SetPixel(5, 5, clRed);
    layer.Transparent = true;
    // No transparent colour was set, so it is read from the layer's bottom left pixel, (0, 9),
    // which is blue.
    EXPECT_EQ(layer.TransparentColor(), clBlue);
    bitmap.Canvas().Draw(20, 20, layer);
    // The layer is drawn at (20, 20), so its red pixel (5, 5) lands here.
    EXPECT_EQ(At(25, 25), clRed);
    EXPECT_EQ(At(21, 21), kBackground);
}

TEST_F(CanvasTest, ScanLinesHoldBlueGreenRedTriples) {
    bitmap.Canvas().SetPixel(3, 7, RGBColor(11, 22, 33));
    const std::uint8_t* row = bitmap.ScanLine(7);
    ASSERT_NE(row, nullptr);
    // Three bytes a pixel without gaps: pixel 3 starts at byte 9, blue first.
    EXPECT_EQ(row[9], 33);
    EXPECT_EQ(row[10], 22);
    EXPECT_EQ(row[11], 11);
    // The pointer leads to the bitmap's own pixels, so what is written shows in the next pixel
    // read.
    std::uint8_t* writable = bitmap.ScanLine(8);
    writable[0] = 200;  // blue of pixel 0
    writable[1] = 100;
    writable[2] = 50;
    EXPECT_EQ(At(0, 8), RGBColor(50, 100, 200));
    // Rows run from 0 to 39; outside them the result is null, so callers with a computed row must
    // check it.
    EXPECT_EQ(bitmap.ScanLine(40), nullptr);
    EXPECT_EQ(bitmap.ScanLine(-1), nullptr);
}

TEST_F(CanvasTest, ResizingKeepsPixelsAndWhitensNewArea) {
    bitmap.Canvas().SetPixel(2, 2, clRed);
    bitmap.SetSize(60, 50);
    EXPECT_EQ(At(2, 2), clRed);
    // Outside the old 40 by 40 area in both directions.
    EXPECT_EQ(At(55, 45), clWhite);
}

TEST_F(CanvasTest, StretchDrawScalesIntoTheRectangle) {
    TBitmap small(2, 2);
    small.Canvas().SetPixel(0, 0, clRed);
    small.Canvas().SetPixel(1, 1, clBlue);
    // Two pixels stretched over 20 make blocks of 10: red covers 10 to 19 and blue 20 to 29 in
    // both directions. The checks stay away from the seam between them.
    bitmap.Canvas().StretchDraw(Rect(10, 10, 30, 30), small);
    EXPECT_EQ(At(12, 12), clRed);
    EXPECT_EQ(At(27, 27), clBlue);
    EXPECT_EQ(At(30, 30), kBackground);
    EXPECT_EQ(At(9, 9), kBackground);
}

// Draws nothing, so it goes without the canvas fixture and has to ask for the application itself.
TEST(FontNamesTest, WindowsFacesMapToInstalledFamilies) {
    testkit::EnsureApplication();
    const QStringList installed = QFontDatabase::families();
    // Full-width, half-width and mixed spellings are listed because each has to be recognised as
    // it is written, with or without the leading @.
    const QStringList faces = {"HG教科書体",      "HGP教科書体",   "HGPｺﾞｼｯｸM",      "HGSｺﾞｼｯｸM",
                               "ＭＳ Ｐゴシック", "ＭＳ ゴシック", "ＭＳＰゴシック", "メイリオ",
                               "HG丸ｺﾞｼｯｸM-PRO",  "Tahoma",        "@HGP教科書体",   "@HGSｺﾞｼｯｸM"};
    for (const QString& face : faces) {
        SCOPED_TRACE(face.toStdString());
        const ResolvedFontName resolved = ResolveFontName(face);
        EXPECT_NE(resolved.family, face);
        // Depends on the fonts of the machine running the test: a mapping to a family that is not
        // installed fails.
        EXPECT_TRUE(installed.contains(resolved.family)) << resolved.family.toStdString();
        EXPECT_EQ(resolved.vertical, face.startsWith('@'));
    }
    // The @ only asks for vertical glyphs; it does not lead to another family.
    EXPECT_EQ(ResolveFontName(QStringLiteral("@HG教科書体")).family,
              ResolveFontName(QStringLiteral("HG教科書体")).family);
    // A name that needs no mapping comes back unchanged.
    EXPECT_EQ(ResolveFontName(QStringLiteral("DejaVu Serif")).family, QStringLiteral("DejaVu Serif"));
}

}  // namespace
}  // namespace velmora::ui
