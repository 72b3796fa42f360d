// The sheet frame and the three sheets with a vertical form: hiragana word search, hiragana
// fill-in quiz and kanji reading.
#include <QTemporaryDir>

#include "InkRuns.h"
#include "SheetFixture.h"
#include "SheetText.h"
#include "SheetTypes.h"

namespace velmora::print::testing {
namespace {

const ui::TColor kUnderlineGrey = ui::RGBColor(76, 76, 76);
const ui::TColor kBoxGrey = ui::RGBColor(238, 238, 238);
constexpr int kAllSheets[] = {kHiraganaSearch, kKanjiReading,   kKanjiWriting1, kKanjiWriting2,
                              kKanjiWriting3,  kKanjiRetention, kHiraganaQuiz};

TEST(SheetFrame, TintAndMillimetres) {
    const struct {
        ui::TColor colour;
        double percent;
        ui::TColor tinted;
    } tints[] = {
        {ui::clBlack, 70, ui::RGBColor(76, 76, 76)},
        {ui::clBlack, 0, ui::clWhite},
        {ui::RGBColor(12, 200, 99), 100, ui::RGBColor(12, 200, 99)},
        {ui::clRed, 20, ui::RGBColor(255, 204, 204)},
        {ui::clBlack, 80, ui::RGBColor(51, 51, 51)},
    };
    for (const auto& t : tints) EXPECT_EQ(SheetRenderer::TintColor(t.colour, t.percent), t.tinted) << t.percent;

    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "the page scale follows the installed printer";
    // A page without margins, 297 mm printable. A small preview: 0.2 mm would be below one pixel
    // and becomes 1.
    ui::testkit::EnsureApplication();
    ui::Printer().QtPrinter().setFullPage(true);
    SheetRenderer renderer;
    PRINT_DATA empty;
    ui::TBitmap preview(300, 212);
    renderer.DrawSheet(kHiraganaSearch, empty, preview.Canvas(), 300, 212, false);
    EXPECT_EQ(renderer.MmToPx(0.2), 1);
    EXPECT_EQ(renderer.MmToPx(29.7), 30);
    EXPECT_EQ(renderer.MmToPx(297), 300);
    ui::Printer().QtPrinter().setFullPage(false);
}

TEST(SheetFrame, MillimetresMeasureTrueOnThePrintedPdfPage) {
    // Without a printer a job writes an A4 page in landscape with the PDF's margins: drawn on it,
    // a length of the sheets measures what it says, in whichever orientation the printer was.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "the page scale follows the installed printer";
    ui::testkit::EnsureApplication();
    ui::testkit::FakeServices services;
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ui::TPrinter& printer = ui::Printer();
    printer.SetOutputFileName(folder.filePath(QStringLiteral("scale.pdf")));
    const PRINT_DATA page = DefaultPage();
    SheetRenderer renderer;
    renderer.SetProgramFolder(VELMORA_DIST_DIR);
    printer.SetOrientation(ui::poPortrait);
    const double previewScale = renderer.PrintableWidthMm();
    printer.SetOrientation(ui::poLandscape);
    EXPECT_EQ(renderer.PrintableWidthMm(), previewScale) << "previews and print share one scale";
    printer.BeginDoc();
    EXPECT_TRUE(
        renderer.DrawSheet(kKanjiWriting3, page, printer.Canvas(), printer.PageWidth(), printer.PageHeight(), false));
    const double pixelsPerMm = printer.QtPrinter().resolution() / 25.4;
    for (const double mm : {25.0, 100.0, 240.0}) EXPECT_NEAR(renderer.MmToPx(mm) / pixelsPerMm, mm, 0.1) << mm;
    printer.EndDoc();
    printer.SetOutputFileName(QString());
}

TEST_F(SheetTest, EmptyPageGivesFalseAndOnlyTheBackground) {
    const PRINT_DATA empty;
    for (const int sheet : kAllSheets) {
        for (const bool vertical : {false, true}) {
            EXPECT_FALSE(Render(sheet, empty, vertical)) << sheet;
            EXPECT_TRUE(OnlyBackground()) << sheet;
        }
    }
    // An unknown sheet number draws nothing.
    bitmap = std::make_unique<ui::TBitmap>(kWidth, kHeight);
    bitmap->Canvas().Brush.Color = ui::clWhite;
    bitmap->Canvas().FillRect({0, 0, kWidth, kHeight});
    EXPECT_FALSE(renderer.DrawSheet(7, DefaultPage(), bitmap->Canvas(), kWidth, kHeight, false));
    EXPECT_EQ(CountPx(0, 0, kWidth, kHeight, IsInk), 0);
    EXPECT_TRUE(services.messages.messages.isEmpty());
}

TEST_F(SheetTest, TheSheetTableDrawsEveryTypeByItsNumber) {
    // The six previews in sheet-number order with the window's captions; the quiz is drawn in the
    // first one's place. Each row draws its own sheet, on whatever page it is handed.
    const std::vector<std::string> captions{"ひらがな読み", "漢字読み",    "漢字書字(1)",
                                            "漢字書字(2)",  "漢字書字(3)", "漢字の保持"};
    ASSERT_EQ(PreviewSheets().size(), captions.size());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(PreviewSheets()[i].number, static_cast<int>(i));
        EXPECT_EQ(PreviewSheets()[i].caption, captions[i]);
    }
    EXPECT_EQ(FindSheetType(kHiraganaSearch)->alternative, kHiraganaQuiz);
    EXPECT_EQ(FindSheetType(7), nullptr);
    const PRINT_DATA page = DefaultPage();
    const PRINT_DATA empty;
    for (const SheetType& type : SheetTypes()) {
        EXPECT_TRUE(type.printed(page)) << type.number;
        EXPECT_FALSE(type.printed(empty)) << type.number;
        bitmap = std::make_unique<ui::TBitmap>(kWidth, kHeight);
        std::srand(1);
        ASSERT_TRUE((renderer.*type.draw)(page, bitmap->Canvas(), kWidth, kHeight, false));
        const QImage byRow = bitmap->Image();
        std::srand(1);
        ASSERT_TRUE(Render(type.number, page));
        EXPECT_TRUE(bitmap->Image() == byRow) << type.number;
        EXPECT_FALSE(Render(type.number, empty)) << type.number;
    }
}

TEST_F(SheetTest, EveryDefaultSheetHasItsData) {
    const PRINT_DATA page = DefaultPage();
    for (const int sheet : kAllSheets) {
        EXPECT_TRUE(Render(sheet, page)) << sheet;
        EXPECT_GT(Ink(20, 5, 200, 35), 100) << "title band of sheet " << sheet;
    }
    EXPECT_TRUE(services.messages.messages.isEmpty()) << services.messages.messages.join("|").toStdString();
}

TEST_F(SheetTest, HiraganaSearchUnderlinesTheWordsAndListsTheRows) {
    PRINT_DATA page = DefaultPage();
    page.name = QStringLiteral("みどり小学校");
    ASSERT_TRUE(Render(kHiraganaSearch, page));
    // The underline starts at 30 mm, one line at 63 mm, in the grey of 70 % black.
    EXPECT_EQ(At(30.5, 63), kUnderlineGrey);
    EXPECT_EQ(At(29, 63), ui::clWhite);
    EXPECT_EQ(At(30.5, 54), ui::clWhite);
    // Five rows at 80 mm + 25 mm each, from 20 mm.
    for (int row = 0; row < 5; ++row) EXPECT_GT(Ink(20, 80 + 25.0 * row, 60, 88 + 25.0 * row), 50) << row;
    EXPECT_EQ(Ink(0, 190, 297, 205), 0);
    // The page name ends 20 mm before the right edge, at 5 mm.
    EXPECT_GT(Ink(240, 5, 277, 9), 20);
    EXPECT_EQ(Ink(277.5, 0, 296, 20), 0);

    ASSERT_TRUE(Render(kHiraganaSearch, page, true));
    EXPECT_EQ(At(30.5, 54), kUnderlineGrey);
    EXPECT_EQ(At(30.5, 63), ui::clWhite);
}

TEST_F(SheetTest, SixWordsShowFiveInBothHiraganaSheets) {
    PRINT_DATA five = DefaultPage();
    PRINT_DATA six = five;
    six.rh.wd << QStringLiteral("どようび");
    six.rh.sr << six.rh.sr.front();
    for (const int sheet : {kHiraganaSearch, kHiraganaQuiz}) {
        std::srand(7);
        ASSERT_TRUE(Render(sheet, five));
        const QImage shown = bitmap->Image();
        std::srand(7);
        ASSERT_TRUE(Render(sheet, six));
        EXPECT_TRUE(bitmap->Image() == shown) << sheet;
    }
}

TEST_F(SheetTest, VerticalSheetsTurnTheirGlyphs) {
    // The title "■ことば…" in the vertical font: each glyph turned, so the band holds the same
    // advance but its ink stands differently; the horizontal coordinates do not change.
    PRINT_DATA page = DefaultPage();
    for (const int sheet : {kHiraganaSearch, kHiraganaQuiz, kKanjiReading}) {
        std::srand(1);
        ASSERT_TRUE(Render(sheet, page, false));
        const QImage flat = bitmap->Image();
        std::srand(1);
        ASSERT_TRUE(Render(sheet, page, true));
        EXPECT_FALSE(bitmap->Image() == flat) << sheet;
        // The title still begins at 20 mm and nothing is drawn left of it.
        EXPECT_EQ(Ink(1.0 / 4, 5, 19, 35), 0) << sheet;
    }
}

// The black pixels of `area`, cut to their bounding box (null when there are none).
QImage BlackInk(const QImage& image, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0)) box |= QRect(x, y, 1, 1);
    return box.isEmpty() ? QImage() : image.copy(box);
}

TEST_F(SheetTest, QuizBoxesOneCharacterPerWord) {
    // One-character words always become the box; the rows follow the word orders, skipping
    // entries that are not word indexes.
    PRINT_DATA page;
    page.rh.wd = {QStringLiteral("あ")};
    page.rk.idx = {{{0, 5, 6}, {}, {0}, {9}}};
    ASSERT_TRUE(Render(kHiraganaQuiz, page));
    // The word "あ" at 9 mm: a grey box from 24.5 mm; rows 0 and 2 have it, rows 1 and 3 not.
    for (int r = 0; r < 4; ++r) {
        const double y = 65 + 27.0 * r;
        EXPECT_EQ(At(24.6, y), r % 2 == 0 ? kBoxGrey : ui::clWhite) << r;
    }
    // What stands in the box is the box character: draw it in the same font and compare the
    // glyphs' black ink, wherever each stands.
    ui::TBitmap expected(kWidth, kHeight);
    ui::TCanvas& c = expected.Canvas();
    c.Font.SetName(QStringLiteral("HG教科書体"));
    c.Font.SetHeight(-Px(9));
    c.Brush.Color = kBoxGrey;
    c.TextOut(Px(25), Px(65), kBoxCharacter);
    const QRect area(Px(24), Px(63), Px(12), Px(16));
    const QImage shown = BlackInk(bitmap->Image(), area);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown == BlackInk(expected.Image(), area));
    // No arrow after the last word of a row.
    EXPECT_EQ(Count(30, 60, 200, 80, ui::clGray), 0);
}

TEST_F(SheetTest, QuizRowsShowEveryWordOfThePageWithArrowsOnlyBetweenThem) {
    // Three words of one, two and three characters, so a word box's width tells which word it
    // is; orders made over five words, as a page of five kanji words and three hiragana words has
    // them, and orders that name no word of the page at all.
    const QStringList hiragana = {QStringLiteral("あ"), QStringLiteral("かさ"), QStringLiteral("たなは")};
    const QStringList kanji = {QStringLiteral("山"), QStringLiteral("川上"), QStringLiteral("田中島")};
    const std::array<std::vector<std::int32_t>, 4> orders{{{3, 0, 4, 1, 2}, {4, 3, 2, 1, 0}, {7, 8}, {1, 1, 0, 2, 2}}};
    const std::vector<int> expected[] = {{0, 1, 2}, {2, 1, 0}, {}, {1, 1, 0}};
    const struct {
        int sheet;
        double firstRowMm, rowPitchMm;
        double boxLineMm;    // below the row's y: a line through the tops of the word boxes only
        double arrowBandMm;  // below the row's y: the band that holds the arrows
    } sheets[] = {{kHiraganaQuiz, 65, 27, -0.5, 12}, {kKanjiReading, 22, 22, -0.25, 16}};
    PRINT_DATA page;
    page.rh.wd = hiragana;
    page.rk.wd = kanji;
    page.rk.ym = {QStringLiteral("や"), QStringLiteral("かわ"), QStringLiteral("た")};
    page.rk.idx = orders;
    for (const auto& s : sheets) {
        for (const bool vertical : {false, true}) {
            ASSERT_TRUE(Render(s.sheet, page, vertical));
            const QImage image = bitmap->Image();
            for (int r = 0; r < 4; ++r) {
                const double y = s.firstRowMm + s.rowPitchMm * r;
                const std::vector<InkRun> boxes =
                    InkRuns(image, QRect(Px(20), Px(y + s.boxLineMm), Px(277) - Px(20), 1),
                            [](ui::TColor c) { return c == kBoxGrey; });
                const std::vector<InkRun> arrows =
                    InkRuns(image, QRect(Px(20), Px(y), Px(277) - Px(20), Px(s.arrowBandMm)),
                            [](ui::TColor c) { return c == ui::clGray; });
                const std::vector<int>& words = expected[r];
                const auto label = [&] {
                    return ::testing::Message() << "sheet " << s.sheet << " row " << r << " vertical " << vertical;
                };
                ASSERT_EQ(boxes.size(), words.size()) << label();
                // Longer words, wider boxes: the boxes stand in the order's sequence of words.
                for (std::size_t i = 0; i + 1 < words.size(); ++i) {
                    if (words[i] == words[i + 1]) {
                        EXPECT_NEAR(boxes[i].Length(), boxes[i + 1].Length(), 1) << label() << " box " << i;
                    } else {
                        EXPECT_EQ(words[i] < words[i + 1], boxes[i].Length() < boxes[i + 1].Length())
                            << label() << " box " << i;
                    }
                }
                // One arrow between two words shown, none after the last.
                ASSERT_EQ(arrows.size(), words.empty() ? 0 : words.size() - 1) << label();
                for (std::size_t i = 0; i < arrows.size(); ++i) {
                    EXPECT_GT(arrows[i].first, boxes[i].last) << label() << " arrow " << i;
                    EXPECT_LT(arrows[i].last, boxes[i + 1].first) << label() << " arrow " << i;
                }
            }
        }
    }
}

TEST(SheetText, QuizWordsKeepTheirLengthWithOneBox) {
    EXPECT_EQ(BoxOneCharacter(QStringLiteral("あ"), 0), QStringLiteral("□"));
    EXPECT_EQ(BoxOneCharacter(QStringLiteral("あ"), 1), QStringLiteral("□"));
    const QString word = QStringLiteral("かようび");
    // Draws 0 and 1 both box the first character; draw 4 the last.
    const struct {
        int draw;
        const char* boxed;
    } cases[] = {{0, "□ようび"}, {1, "□ようび"}, {2, "か□うび"}, {4, "かよう□"}};
    for (const auto& c : cases) EXPECT_EQ(BoxOneCharacter(word, c.draw), QString::fromUtf8(c.boxed)) << c.draw;
}

TEST(SheetText, ReadingsAreHalfBoxedAndSpacedOverTheWordList) {
    for (unsigned seed = 1; seed < 40; ++seed) {
        std::srand(seed);
        const QString masked = MaskReading(QStringLiteral("もく/よう/び"));
        ASSERT_EQ(masked.size(), 7);
        EXPECT_EQ(masked[2], QLatin1Char('/'));
        EXPECT_EQ(masked[5], QLatin1Char('/'));
        const int boxes = static_cast<int>(masked.count(kBoxCharacter));
        EXPECT_LE(boxes, 3);
        EXPECT_GE(boxes, 1);  // at most two of the four flags can fall on the slashes
        for (int i = 0; i < masked.size(); ++i) {
            if (masked[i] != kBoxCharacter[0]) {
                EXPECT_EQ(masked[i], QStringLiteral("もく/よう/び")[i]);
            }
        }
        EXPECT_EQ(MaskReading(QStringLiteral("か")), QStringLiteral("か"));
        const QString two = MaskReading(QStringLiteral("かよ"));
        EXPECT_EQ(two.count(kBoxCharacter), 1);
    }
    EXPECT_EQ(SpacedReading(QStringLiteral("もく/よう/び")), QStringLiteral(" も く よ う び"));
    // Readings as the page holds them: "・" between the characters' readings, items missing.
    const QStringList readings = {QStringLiteral("もく・よう・び"), QStringLiteral("げつようび")};
    EXPECT_EQ(SheetReading(readings, 0), QStringLiteral("もく/よう/び"));
    EXPECT_EQ(SheetReading(readings, 1), QStringLiteral("げつようび"));
    EXPECT_EQ(SheetReading(readings, 2), QString());
    EXPECT_EQ(MaskReading(SheetReading(readings, 2)).count(kBoxCharacter), 0);
    EXPECT_EQ(MaskReading(QString()), QString());
}

TEST_F(SheetTest, KanjiReadingUsesFiveWordsFourRowsAndTheVerticalUnderline) {
    PRINT_DATA page = DefaultPage();
    page.rk.wd << QStringLiteral("金曜日");
    page.rk.ym << QStringLiteral("きん・よう・び");
    ASSERT_EQ(page.rk.sr.size(), 5);
    ASSERT_TRUE(Render(kKanjiReading, page));
    // Underline in grey from 125 mm at 130 mm.
    EXPECT_EQ(At(125.5, 130), ui::clGray);
    EXPECT_EQ(At(124, 130), ui::clWhite);
    // Four search rows at 140 mm + 15 mm each; the fifth (200 mm) is not printed.
    for (int k = 0; k < 4; ++k) EXPECT_GT(Ink(20, 140 + 15.0 * k, 60, 148 + 15.0 * k), 30) << k;
    EXPECT_EQ(Ink(0, 199, 297, 210), 0);
    // The quiz rows: a grey box from 24.5 mm at 21.5 mm + 22 mm each.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(At(24.6, 22 + 22.0 * j), kBoxGrey) << j;

    ASSERT_TRUE(Render(kKanjiReading, page, true));
    EXPECT_EQ(At(125.5, 121), ui::clGray);
    EXPECT_NE(At(125.5, 130), ui::clGray);
}

TEST_F(SheetTest, WordsStandOnTheirUnderlines) {
    // A text drawn at y has its em box, one character height tall, from y down: the characters'
    // feet end above the line drawn a character height below, and nothing reaches past it.
    const struct {
        int sheet;
        bool vertical;
        double left, right;        // across the words
        double inkTop, inkBottom;  // inside the characters' em boxes
        double line;               // the underline under the words (horizontal) or the words' foot
    } cases[] = {
        {kHiraganaSearch, false, 31, 150, 56, 62, 63},
        {kHiraganaSearch, true, 31, 150, 56, 62, 63},
        {kHiraganaQuiz, false, 31, 120, 46, 51, 52},
        {kKanjiReading, false, 126, 280, 123, 129, 130},
    };
    const PRINT_DATA page = DefaultPage();
    for (const auto& c : cases) {
        ASSERT_TRUE(Render(c.sheet, page, c.vertical));
        EXPECT_GT(Ink(c.left, c.inkTop, c.right, c.inkBottom), 500) << c.sheet << " " << c.vertical;
        EXPECT_EQ(Ink(c.left, c.line + 0.5, c.right, c.line + 3), 0) << c.sheet << " " << c.vertical;
    }
}

TEST_F(SheetTest, ReadingSheetInstructionsEndBeforeTheWordList) {
    // Both instruction lines are drawn whole, ending before the word list at 125 mm, and the
    // list is not covered by them.
    PRINT_DATA page = DefaultPage();
    for (const bool vertical : {false, true}) {
        ASSERT_TRUE(Render(kKanjiReading, page, vertical));
        EXPECT_GT(Ink(95, 123, 123, 127.5), 20) << vertical;
        EXPECT_GT(Ink(105, 128, 123, 133), 20) << vertical;
        EXPECT_EQ(Ink(123.5, 123, 124.9, 134), 0) << vertical;
    }
}

TEST_F(SheetTest, TheLongestWordsFitEveryRowAndWordLine) {
    const PRINT_DATA page = LongestPage();
    for (const QString& word : page.rh.wd + page.rk.wd) ASSERT_EQ(word.size(), kMaxWordCharacters);
    for (const QString& reading : page.rk.ym) ASSERT_EQ(reading.size(), kMaxReadingCharacters);
    const auto boxesInRow = [&](double yMm, int dyPx) {
        return InkRuns(bitmap->Image(), QRect(1, Px(yMm) + dyPx, kWidth - 2, 1),
                       [](ui::TColor c) { return c == kBoxGrey; })
            .size();
    };
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        for (const int sheet : {kHiraganaSearch, kHiraganaQuiz, kKanjiReading}) {
            ASSERT_TRUE(Render(sheet, page, vertical)) << sheet;
            // Nothing reaches the right margin (the page name, further left, is empty here).
            EXPECT_EQ(Ink(297 - kRightMarginMm + 0.5, 0, 297, 210), 0) << "cut at the right edge: sheet " << sheet;
        }
        // Every quiz row shows all five words, each in its box.
        ASSERT_TRUE(Render(kHiraganaQuiz, page, vertical));
        for (int r = 0; r < 4; ++r) EXPECT_EQ(boxesInRow(65 + 27.0 * r, -2), 5u) << r;
        ASSERT_TRUE(Render(kKanjiReading, page, vertical));
        for (int j = 0; j < 4; ++j) EXPECT_EQ(boxesInRow(22 + 22.0 * j, -2), 5u) << j;
        // The readings over the word list stand apart: over the full-width space between two words
        // of the list there is a clear stretch between the one word's reading and the next's.
        const QImage image = bitmap->Image();
        std::vector<InkRun> words;
        for (const InkRun& run : InkRuns(image, QRect(Px(124), Px(122), Px(296) - Px(124), Px(3)), IsInk)) {
            if (words.empty() || run.first - words.back().last > Px(2.25)) words.push_back(run);
            words.back().last = run.last;
        }
        ASSERT_EQ(words.size(), 5u);
        for (std::size_t c = 1; c < words.size(); ++c) {
            const QRect space(words[c - 1].last + 1, Px(116), words[c].first - words[c - 1].last - 1, Px(5));
            int clear = 0;
            int from = space.left();
            for (const InkRun& ink : InkRuns(image, space, IsInk)) {
                clear = std::max(clear, ink.first - from);
                from = ink.last + 1;
            }
            clear = std::max(clear, space.right() + 1 - from);
            EXPECT_GE(clear, Px(0.75)) << "reading " << c - 1 << " runs into reading " << c;
        }
    }
}

TEST_F(SheetTest, QuizSizeLoopEndsForWordsThatNeverFit) {
    PRINT_DATA page;
    const QString long_word = QString(QStringLiteral("あ")).repeated(400);
    page.rh.wd = {long_word, long_word, long_word, long_word, long_word};
    page.rk.idx = {{{0, 1, 2, 3, 4}, {}, {}, {}}};
    EXPECT_TRUE(Render(kHiraganaQuiz, page));
    EXPECT_TRUE(Render(kHiraganaSearch, page));
}

}  // namespace
}  // namespace velmora::print::testing
