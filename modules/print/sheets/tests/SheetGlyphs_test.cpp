// The characters of the vertical faces as a child reads them once the sheet is turned a quarter
// clockwise: on the page, "up" as read is the page's left and "right" as read is the page's top.
#include <QImage>

#include "InkRuns.h"
#include "SheetFixture.h"
#include "SheetGlyphs.h"

namespace velmora::print::testing {
namespace {

constexpr int kEm = 80;
constexpr int kLeft = 20;
constexpr int kTop = 40;

// One line of text drawn with DrawSheetText at (kLeft, kTop) in `face` at kEm pixels.
class GlyphLine {
public:
    GlyphLine(const QString& face, const QString& text) : bitmap_(kLeft * 2 + kEm * (text.size() + 1), kTop + 2 * kEm) {
        ui::TCanvas& c = bitmap_.Canvas();
        c.Font.SetName(face);
        c.Font.SetHeight(-kEm);
        for (const QChar ch : text) advances_.push_back(c.TextWidth(QString(ch)));
        DrawSheetText(c, kLeft, kTop, text);
    }
    // The cell of character i: one advance wide, the em box tall.
    QRect Cell(int i) const {
        int x = kLeft;
        for (int k = 0; k < i; ++k) x += advances_[static_cast<std::size_t>(k)];
        return QRect(x, kTop, advances_[static_cast<std::size_t>(i)], kEm);
    }
    // The bounding box of the black ink inside `area`.
    QRect Ink(const QRect& area) const {
        const QImage image = bitmap_.Image();
        const auto black = [](ui::TColor c) { return c == ui::clBlack; };
        const auto columns = InkRuns(image, area, black, Across::Columns);
        const auto rows = InkRuns(image, area, black, Across::Rows);
        if (columns.empty() || rows.empty()) return {};
        return QRect(QPoint(columns.front().first, rows.front().first), QPoint(columns.back().last, rows.back().last));
    }
    // Black pixels in `area`.
    int Count(const QRect& area) const {
        int count = 0;
        const QImage image = bitmap_.Image();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) == qRgb(0, 0, 0);
        return count;
    }
    const ui::TBitmap& Bitmap() const { return bitmap_; }

private:
    ui::TBitmap bitmap_;
    std::vector<int> advances_;
};

// Around a cell, for ink that strays out of it into its neighbours' half.
QRect Around(const QRect& cell) { return cell.adjusted(-cell.width() / 2, -kEm / 2, cell.width() / 2, kEm / 2); }

class SheetGlyphsTest : public ::testing::Test {
protected:
    void SetUp() override { ui::testkit::EnsureApplication(); }
};

TEST_F(SheetGlyphsTest, ProlongedSoundMarkAndArrowRunDownTheColumn) {
    // "ー" between two kana: a bar along the line on the page, so down the column as read, where
    // the kanji "一" beside it is turned across the column.
    const GlyphLine mark(QStringLiteral("@HG教科書体"), QStringLiteral("こーひ一"));
    const QRect bar = mark.Ink(mark.Cell(1));
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_GT(bar.width(), 3 * bar.height());
    EXPECT_NEAR(bar.center().y(), kTop + kEm / 2, kEm / 6) << "in the middle of the column";
    const QRect one = mark.Ink(mark.Cell(3));
    EXPECT_GT(one.height(), 3 * one.width());

    // "→" points down the column as read: along the line on the page, its head to the page's right.
    for (const char* face : {"@HGSｺﾞｼｯｸM", "@HG教科書体"}) {
        const GlyphLine arrow(QString::fromUtf8(face), QStringLiteral("→"));
        const QRect ink = arrow.Ink(arrow.Cell(0));
        ASSERT_FALSE(ink.isEmpty()) << face;
        EXPECT_GT(ink.width(), 2 * ink.height()) << face;
        const int quarter = ink.width() / 4;
        const int tail = arrow.Count(QRect(ink.left(), ink.top(), quarter, ink.height()));
        const int head = arrow.Count(QRect(ink.right() - quarter + 1, ink.top(), quarter, ink.height()));
        EXPECT_GT(head, 2 * tail) << face;
    }
}

TEST_F(SheetGlyphsTest, CommaStopAndSmallKanaStandInTheUpperRightOfTheirCell) {
    // Upper right as read is the page's upper left of the cell: the ink keeps to the half of the
    // cell towards the page's left edge and to the upper half of the em box, inside its own cell.
    struct Case {
        const char* face;
        const char* text;
    };
    const Case cases[] = {{"@HG教科書体", "、"}, {"@HG教科書体", "。"}, {"@HGP教科書体", "、"}, {"@HGPｺﾞｼｯｸM", "。"},
                          {"@HG教科書体", "っ"}, {"@HG教科書体", "ゃ"}, {"@HG教科書体", "ァ"},  {"@HGP教科書体", "ょ"}};
    for (const Case& c : cases) {
        const GlyphLine line(QString::fromUtf8(c.face), QString::fromUtf8(c.text));
        const QRect cell = line.Cell(0);
        const QRect ink = line.Ink(Around(cell));
        ASSERT_FALSE(ink.isEmpty()) << c.text;
        EXPECT_TRUE(cell.contains(ink)) << c.face << " " << c.text << ": stays in its cell " << ink.x() << ","
                                        << ink.y() << " " << ink.width() << "x" << ink.height() << " in " << cell.x()
                                        << "," << cell.y() << " " << cell.width() << "x" << cell.height();
        EXPECT_LT(ink.center().x(), cell.center().x()) << c.face << " " << c.text << ": towards the top as read";
        EXPECT_LT(ink.center().y(), cell.center().y()) << c.face << " " << c.text << ": towards the right as read";
    }
    // A small kana stands up and to the right of where its large form stands.
    const struct {
        const char* small;
        const char* large;
    } pairs[] = {{"日っ", "日つ"}, {"日ゃ", "日や"}, {"日ァ", "日ア"}};
    for (const auto& p : pairs) {
        const GlyphLine small(QStringLiteral("@HG教科書体"), QString::fromUtf8(p.small));
        const GlyphLine large(QStringLiteral("@HG教科書体"), QString::fromUtf8(p.large));
        const QRect smallInk = small.Ink(small.Cell(1));
        const QRect largeInk = large.Ink(large.Cell(1));
        EXPECT_LT(smallInk.center().x(), largeInk.center().x()) << p.small;
        EXPECT_LT(smallInk.center().y(), largeInk.center().y()) << p.small;
        EXPECT_LT(smallInk.width() * smallInk.height(), largeInk.width() * largeInk.height()) << p.small;
    }
}

TEST_F(SheetGlyphsTest, EveryOtherCharacterIsTurnedInItsCell) {
    EXPECT_EQ(VerticalFormOf(QChar(0x3042)), VerticalForm::Turned);  // あ
    // Drawn one by one, turned by the face, the line looks as the canvas draws it in one piece.
    const QString text = QStringLiteral("あ漢■！○");
    const GlyphLine line(QStringLiteral("@HG教科書体"), text);
    ui::TBitmap expected(line.Bitmap().Width(), line.Bitmap().Height());
    ui::TCanvas& c = expected.Canvas();
    c.Font.SetName(QStringLiteral("@HG教科書体"));
    c.Font.SetHeight(-kEm);
    c.Brush.Style = ui::bsClear;
    c.TextOut(kLeft, kTop + EmBoxOffset(c), text);
    EXPECT_TRUE(expected.Image() == line.Bitmap().Image());
    // Horizontal faces draw every character as it stands.
    const GlyphLine flat(QStringLiteral("HG教科書体"), QStringLiteral("ー、"));
    const QRect bar = flat.Ink(flat.Cell(0));
    EXPECT_GT(bar.width(), 3 * bar.height());
    const QRect comma = flat.Ink(Around(flat.Cell(1)));
    EXPECT_LT(comma.center().x(), flat.Cell(1).center().x());
    EXPECT_GT(comma.center().y(), flat.Cell(1).center().y()) << "lower left, as in horizontal print";
}

TEST_F(SheetTest, VerticalSheetsSetTheVerticalForms) {
    // The vertical quiz: every arrow runs along its row on the page, down the column as read.
    PRINT_DATA page = DefaultPage();
    ASSERT_TRUE(Render(kHiraganaQuiz, page, true));
    const QImage quiz = bitmap->Image();
    const std::vector<InkRun> arrows =
        InkRuns(quiz, QRect(Px(20), Px(65), Px(277) - Px(20), Px(12)), [](ui::TColor c) { return c == ui::clGray; });
    ASSERT_EQ(arrows.size(), 4u);
    for (const InkRun& arrow : arrows) {
        const std::vector<InkRun> rows = InkRuns(
            quiz, QRect(arrow.first, Px(65), arrow.Length(), Px(12)), [](ui::TColor c) { return c == ui::clGray; },
            Across::Rows);
        ASSERT_FALSE(rows.empty());
        EXPECT_GT(arrow.Length(), 2 * (rows.back().last - rows.front().first + 1));
    }

    // The vertical word search of a word of prolonged sound marks: a thin line along its place on
    // the page, not bars across it.
    page.rh.wd = {QStringLiteral("ーーーー")};
    ASSERT_TRUE(Render(kHiraganaSearch, page, true));
    const std::vector<InkRun> rows =
        InkRuns(bitmap->Image(), QRect(Px(30), Px(55), Px(120), Px(9)), IsInk, Across::Rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_LT(rows.front().Length(), Px(2));
}

}  // namespace
}  // namespace velmora::print::testing
