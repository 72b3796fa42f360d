// The kanji writing sheets, the retention sheet with its swirl, and the part dictionary as the
// sheets read it.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>

#include "InkRuns.h"
#include "SheetFixture.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextEncoding.h"

namespace velmora::print::testing {
namespace {

const ui::TColor kBarGrey = ui::RGBColor(230, 230, 230);

PRINT_DATA KanjiPage(const QStringList& kanji) {
    PRINT_DATA page;
    page.wk1.kj = page.wk2.kj = page.wk3.kj = page.wk4.kj = kanji;
    return page;
}

TEST_F(SheetTest, WritingOneShowsModelAndWritingCellsPerPart) {
    ASSERT_TRUE(Render(kKanjiWriting1, DefaultPage()));
    for (int j = 0; j < 5; ++j) {
        const double model = 14 + 55.0 * j;
        // The writing cell's outline along its top edge, the first stroke of the part in red.
        EXPECT_EQ(AtPx(Px(model + 23) + 2, Px(40)), ui::clBlack) << j;
        EXPECT_GT(Count(model, 40, model + 23, 63, ui::clRed), 10) << j;
    }
    // 休 has two parts: two rows, the second with the first part in silver and a clue above.
    ASSERT_TRUE(Render(kKanjiWriting1, KanjiPage({"休"})));
    EXPECT_EQ(AtPx(Px(37) + 2, Px(72)), ui::clBlack);
    EXPECT_GT(Count(14, 72, 37, 95, ui::clSilver), 10);
    EXPECT_GT(Ink(37, 62, 60, 71.5), 10);  // the clue word "き" over the second writing cell
    EXPECT_EQ(Ink(0, 103, 297, 200), 0);   // no third row
}

TEST_F(SheetTest, WritingTwoAddsPartsForOneAndListsFiveKanji) {
    ASSERT_TRUE(Render(kKanjiWriting2, KanjiPage({"休"})));
    // One addition row of 亻 + 木 = answer: part cells at 30 and 72 mm, the answer at 129 mm.
    EXPECT_EQ(At(30.5, 35), ui::clGray);
    EXPECT_EQ(At(72.5, 35), ui::clGray);
    EXPECT_EQ(At(129.5, 35), ui::clBlack);
    EXPECT_EQ(At(66, 50), ui::clGray);    // the plus sign before the second part
    EXPECT_EQ(At(116, 49), ui::clBlack);  // the equals sign before the answer
    EXPECT_EQ(Ink(0, 69, 297, 106), 0);   // no second addition row
    EXPECT_EQ(At(60.5, 120), ui::clBlack);
    EXPECT_EQ(Ink(105, 119, 297, 200), 0);

    ASSERT_TRUE(Render(kKanjiWriting2, DefaultPage()));
    EXPECT_GT(Ink(25, 69, 297, 106), 100);  // two addition rows
    // Five kanji to complete: three in the first row, two in the second.
    for (const auto& [x, y] : {std::pair{60.5, 120.0}, {140.5, 120.0}, {220.5, 120.0}, {60.5, 160.0}, {140.5, 160.0}})
        EXPECT_EQ(At(x, y), ui::clBlack) << x << "," << y;
    EXPECT_EQ(Ink(185, 158, 297, 200), 0);
}

TEST_F(SheetTest, WritingTwoLeavesOutTheThirdAndFourthOfEveryFourStrokes) {
    TraceFolder folder;
    std::vector<std::array<int, 4>> strokes;
    for (int i = 0; i < 14; ++i) strokes.push_back({400, 200 + 260 * i, 3600, 200 + 260 * i});
    folder.WriteTrace("三", strokes);
    folder.WriteDictionary({"三", "14", ",14", ",さん"});
    renderer.SetProgramFolder(folder.Folder());
    ASSERT_TRUE(Render(kKanjiWriting2, KanjiPage({"三"})));
    const int size = Px(30);
    for (int i = 0; i < 14; ++i) {
        const int y = Px(120) + (200 + 260 * i) * size / 4000;
        const bool leftOut = i == 2 || i == 3 || i == 6 || i == 7 || i == 10 || i == 11;
        EXPECT_EQ(AtPx(Px(30) + size / 3, y), leftOut ? ui::clWhite : ui::clBlack) << "stroke " << i;
    }
}

TEST_F(SheetTest, WritingThreeOrdersSlotsByPartCountAndLinesUpLastParts) {
    TraceFolder folder;
    // 三: three diagonal parts; 二: two horizontal parts; 川: two vertical parts.
    folder.WriteTrace("三", {{500, 500, 3500, 3500}, {500, 3500, 3500, 500}, {2000, 500, 2000, 3500}});
    folder.WriteTrace("二", {{500, 1000, 3500, 1000}, {500, 3000, 3500, 3000}});
    folder.WriteTrace("川", {{1000, 500, 1000, 3500}, {3000, 500, 3000, 3500}});
    folder.WriteDictionary({"三", "3", ",1,2,3", ",a,b,c", "二", "2", ",1,2", ",a,b", "川", "2", ",1,2", ",a,b"});
    renderer.SetProgramFolder(folder.Folder());
    const int size = Px(23);
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::srand(seed);
        ASSERT_TRUE(Render(kKanjiWriting3, KanjiPage({"三", "二", "川"})));
        // Column 1: 二 (first 2-part kanji in list order) keeps row 0, 川 row 1, so their last
        // parts line up with the answer boxes.
        const int column1 = Px(68);
        EXPECT_EQ(AtPx(column1 + size / 2, Px(45) + 3000 * size / 4000), ui::clBlack) << seed;
        EXPECT_EQ(AtPx(column1 + 3000 * size / 4000, Px(75) + size / 2), ui::clBlack) << seed;
        // Column 2: only 三 (row 2) has a third part; rows 0 and 1 get grey bars.
        const int m0 = Px(45) + size / 2;
        const int m1 = Px(75) + size / 2;
        EXPECT_EQ(AtPx(Px(98), m0), kBarGrey);
        EXPECT_EQ(AtPx(Px(98), m1), kBarGrey);
        EXPECT_EQ(AtPx(Px(108) + 5, Px(105)), ui::clGray);
        // Columns 3 and 4: bars in every row; no fourth row.
        for (const double x : {138.0, 178.0})
            for (const double top : {45.0, 75.0, 105.0}) EXPECT_EQ(AtPx(Px(x), Px(top) + size / 2), kBarGrey);
        EXPECT_EQ(Ink(20, 134, 297, 200), 0);
        // The answer boxes of the three rows, and the header of the first column.
        for (const double top : {45.0, 75.0, 105.0})
            EXPECT_EQ(AtPx(Px(250), Px(top) + size / 2 - Px(12.5)), ui::clBlack);
        EXPECT_GT(Ink(28, 37, 60, 42), 10);
    }
}

// Kanji of more parts than the sheets were laid out for: every part and every cell stays on the
// page. The sheets are drawn for a page of kWidth × kHeight pixels onto a canvas twice as large,
// so whatever would fall off the page shows.
class ManyParts : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        folder.CopyTrace("州");  // six one-stroke parts: three dots and three rivers
        std::vector<std::array<int, 4>> strokes;
        for (int i = 0; i < 10; ++i) strokes.push_back({200 + 400 * i, 500, 200 + 400 * i, 3500});
        folder.WriteTrace("輪", strokes);  // ten one-stroke parts, side by side
        folder.WriteDictionary({"州", "6", ",1,2,3,4,5,6", ",てん,かわ,てん,かわ,てん,かわ", "輪", "10",
                                ",1,2,3,4,5,6,7,8,9,10", ",い,ろ,は,に,ほ,へ,と,ち,り,ぬ"});
        renderer.SetProgramFolder(folder.Folder());
    }

    QImage RenderLarge(int sheet, const PRINT_DATA& page) {
        ui::TBitmap large(2 * kWidth, 2 * kHeight);
        EXPECT_TRUE(renderer.DrawSheet(sheet, page, large.Canvas(), kWidth, kHeight, false)) << sheet;
        return large.Image();
    }

    // Ink beyond the page, and ink in the 5 mm band inside its right and bottom edges (the
    // page's one-pixel border aside).
    static int InkOffThePage(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool border =
                    ((x == 0 || x == kWidth - 1) && y < kHeight) || ((y == 0 || y == kHeight - 1) && x < kWidth);
                const bool margin = x >= Px(292) || y >= Px(205);
                if (margin && !border && image.pixel(x, y) != qRgb(255, 255, 255)) ++count;
            }
        }
        return count;
    }

    TraceFolder folder;
};

TEST_F(ManyParts, EveryPartAndCellStaysOnThePage) {
    const auto is = [](ui::TColor colour) { return [colour](ui::TColor c) { return c == colour; }; };
    const struct {
        const char* kanji;
        int parts;
    } cases[] = {{"州", 6}, {"輪", 10}};
    for (const auto& c : cases) {
        const QString kanji = QString::fromUtf8(c.kanji);
        PRINT_DATA page = KanjiPage({kanji});
        page.wk3.ex = {QStringLiteral("大きな（") + kanji + QStringLiteral("）")};
        const auto label = [&](int sheet) { return ::testing::Message() << c.kanji << " sheet " << sheet; };
        for (const int sheet : {kKanjiWriting1, kKanjiWriting2, kKanjiWriting3, kKanjiRetention}) {
            std::srand(3);
            EXPECT_EQ(InkOffThePage(RenderLarge(sheet, page)), 0) << label(sheet);
        }

        // Writing (1): a row per part, each with its model cell's first stroke in red.
        QImage image = RenderLarge(kKanjiWriting1, page);
        EXPECT_EQ(InkRuns(image, QRect(Px(14), Px(35), Px(23), Px(175)), is(ui::clRed), Across::Rows).size(),
                  static_cast<std::size_t>(c.parts))
            << label(kKanjiWriting1);
        // Writing (2): the addition row's top edge: a grey part cell for every part, then the
        // black answer cell.
        image = RenderLarge(kKanjiWriting2, page);
        const QRect rowTop(Px(20), Px(35), 2 * kWidth - Px(20), 1);
        EXPECT_EQ(InkRuns(image, rowTop, is(ui::clGray)).size(), static_cast<std::size_t>(c.parts)) << label(3);
        EXPECT_EQ(InkRuns(image, rowTop, is(ui::clBlack)).size(), 1u) << label(kKanjiWriting2);
        // Writing (3): one kanji, one row, a grey-outlined cell for every part.
        image = RenderLarge(kKanjiWriting3, page);
        EXPECT_EQ(InkRuns(image, QRect(Px(20), Px(45), Px(191), Px(23)), is(ui::clGray)).size(),
                  static_cast<std::size_t>(c.parts))
            << label(kKanjiWriting3);
        // The retention hint: every part beside the first sentence, before the end of its line.
        image = RenderLarge(kKanjiRetention, page);
        EXPECT_EQ(InkRuns(image, QRect(Px(199), Px(119), 2 * kWidth - Px(199), Px(8)), is(ui::clBlack)).size(),
                  static_cast<std::size_t>(c.parts))
            << label(kKanjiRetention);
        EXPECT_EQ(InkRuns(image, QRect(Px(265.5), Px(119), kWidth - 1 - Px(265.5), Px(8)), IsInk).size(), 0u)
            << label(kKanjiRetention);
    }
    EXPECT_TRUE(services.messages.messages.isEmpty()) << services.messages.messages.join("|").toStdString();
}

class FaultyDictionary : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        for (const char* kanji : {"休", "月"}) folder.CopyTrace(kanji);
        renderer.SetProgramFolder(folder.Folder());
    }
    TraceFolder folder;
};

TEST_F(FaultyDictionary, MissingDictionaryIsReportedOncePerBatch) {
    PRINT_DATA page = KanjiPage({"休", "月"});
    page.wk3.ex = {QStringLiteral("（休）む")};
    const QString message = QStringLiteral("File Not Found\n") + QString::fromStdString(folder.DictionaryPath());
    renderer.BeginBatch();
    for (int round = 0; round < 2; ++round) {
        for (const int sheet : {kKanjiWriting1, kKanjiWriting2, kKanjiWriting3, kKanjiRetention})
            EXPECT_FALSE(Render(sheet, page)) << sheet;
    }
    renderer.EndBatch();
    EXPECT_EQ(services.messages.messages, QStringList{message});
    // The retention sheet keeps what it drew before it needed the dictionary.
    EXPECT_GT(Ink(40, 27, 68, 55), 20);
    // Outside a batch every sheet is its own.
    EXPECT_FALSE(Render(kKanjiWriting1, page));
    EXPECT_FALSE(Render(kKanjiWriting1, page));
    EXPECT_EQ(services.messages.messages.size(), 3);
}

TEST_F(FaultyDictionary, KanjiWithoutGroupGetsNoParts) {
    folder.WriteDictionary({"月", "4", ",4", ",つき"});
    const PRINT_DATA page = KanjiPage({"休"});
    ASSERT_TRUE(Render(kKanjiWriting1, page));
    EXPECT_EQ(Ink(0, 36, 297, 200), 0);
    // Writing (2): only the equals sign and the answer cell.
    ASSERT_TRUE(Render(kKanjiWriting2, page));
    EXPECT_EQ(At(45.5, 35), ui::clBlack);
    EXPECT_EQ(At(31, 49), ui::clBlack);
    EXPECT_EQ(At(30.5, 35), ui::clWhite);
    // Writing (3): a grey bar in every column.
    ASSERT_TRUE(Render(kKanjiWriting3, page));
    for (int c = 0; c < 5; ++c) EXPECT_EQ(AtPx(Px(28 + 40.0 * c) - Px(10), Px(45) + Px(23) / 2), kBarGrey) << c;
    EXPECT_TRUE(services.messages.messages.isEmpty());
    // A group is found by the first character of its line only; a two-character item never.
    ASSERT_TRUE(Render(kKanjiWriting1, KanjiPage({"月曜"})));
    EXPECT_EQ(Ink(0, 36, 297, 200), 0);
}

TEST_F(FaultyDictionary, BrokenPartEndsCostOnlyThatKanjiItsParts) {
    const struct {
        const char* ends;
        const char* fault;
    } cases[] = {{",x,6", "not a number"}, {",4,2", "decreasing"}, {",2,99", "beyond the strokes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        folder.WriteDictionary({"休", "6", c.ends, ",にんべん,き", "月", "4", ",4", ",つき"});
        services.messages.messages.clear();
        renderer.BeginBatch();
        for (int round = 0; round < 2; ++round) {
            std::srand(3);
            ASSERT_TRUE(Render(kKanjiWriting1, KanjiPage({"休", "月"})));
        }
        renderer.EndBatch();
        ASSERT_EQ(services.messages.messages.size(), 1);
        EXPECT_TRUE(services.messages.messages.front().contains(QStringLiteral("休")));
        // One column (月) keeps its one part row; the other has none.
        const int first = Ink(14, 40, 60, 63);
        const int second = Ink(69, 40, 115, 63);
        EXPECT_TRUE((first == 0) != (second == 0)) << first << " " << second;
        EXPECT_EQ(Ink(0, 70, 297, 200), 0);
    }
}

// The part dictionary as a teacher's folder may hold it. What is no readable file is a missing
// dictionary; damaged contents cost at most the kanji they touch, in one short message each.
TEST_F(FaultyDictionary, ADamagedDictionaryIsAMissingOneOrCostsOnlyItsKanji) {
    const std::string path = folder.DictionaryPath();
    const QString notFound = QStringLiteral("File Not Found\n") + QString::fromStdString(path);
    std::mt19937 random(8);
    std::string noise;
    for (int k = 0; k < 4000; ++k) noise += static_cast<char>(random() & 0xFF);
    std::string manyEnds = ",1";
    for (int k = 2; k <= 200000; ++k) manyEnds.append(1, ',').append(std::to_string(k));
    // The dictionary is Shift-JIS on disk.
    const auto sjis = [](const std::string& utf8) { return platform::Utf8ToCp932(utf8); };
    const std::string month = sjis("月\r\n4\r\n,4\r\n,つき\r\n");
    const auto bytes = [&path](std::string text) {
        return [&path, text] { ASSERT_TRUE(platform::WriteFileReplacing(path, text)); };
    };
    const struct {
        const char* name;
        std::function<void()> make;
        bool drawn;
        int reported;  // messages about 休's part data
    } cases[] = {
        {"cut inside a group", bytes(month + sjis("休\r\n6\r\n,2")), true, 0},
        {"invalid Shift-JIS", bytes(sjis("休\r\n6\r\n,") + "\x81\xFF,6\r\n,\x85\r\n" + month), true, 1},
        {"huge counts", bytes(sjis("休\r\n6\r\n") + manyEnds + sjis("\r\n,にんべん\r\n") + month), true, 1},
        {"a count past 32 bits", bytes(sjis("休\r\n6\r\n,2,99999999999\r\n,にんべん\r\n") + month), true, 1},
        {"random bytes", bytes(noise), true, 0},
        {"a folder", [&] { std::filesystem::create_directories(path); }, false, 0},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false, 0},
        {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/urandom", path); }, false, 0},
        {"a file whose reads fail", [&] { std::filesystem::create_symlink("/proc/self/mem", path); }, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(path);
        c.make();
        services.messages.messages.clear();
        EXPECT_EQ(Render(kKanjiWriting1, KanjiPage({"休", "月"})), c.drawn);
        if (!c.drawn) {
            EXPECT_EQ(services.messages.messages, QStringList{notFound});
            continue;
        }
        EXPECT_EQ(services.messages.messages.size(), c.reported);
        for (const QString& message : services.messages.messages) {
            EXPECT_TRUE(message.startsWith(QStringLiteral("Invalid part data for 休"))) << message.toStdString();
        }
    }
}

// A dictionary far larger than the school kanji need is not read, and a group line far longer
// than any clue is a broken group: neither may keep the window busy.
TEST_F(FaultyDictionary, OversizedDictionaryOrLinesAreRefusedWithAMessage) {
    const std::string path = folder.DictionaryPath();
    const auto sjis = [](const std::string& utf8) { return platform::Utf8ToCp932(utf8); };
    const std::string month = sjis("月\r\n4\r\n,4\r\n,つき\r\n");
    const QString tooLarge =
        QStringLiteral("部品の辞書が大きすぎます（4194304 バイトまで）\n") + QString::fromStdString(path);
    const QString broken = QStringLiteral("Invalid part data for 休 in\n") + QString::fromStdString(path);
    const struct {
        const char* name;
        std::string text;
        bool drawn;
        QString message;
    } cases[] = {
        {"one line past the file limit", sjis("休\r\n6\r\n,") + std::string(4u << 20, '1') + "\r\n" + month, false,
         tooLarge},
        {"a clue line of 200 KB", sjis("休\r\n6\r\n,2,6\r\n,") + std::string(200000, 'a') + "\r\n" + month, true,
         broken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::WriteFileReplacing(path, c.text));
        services.messages.messages.clear();
        const auto started = std::chrono::steady_clock::now();
        renderer.BeginBatch();
        for (const int sheet : {kKanjiWriting1, kKanjiWriting2, kKanjiWriting3})
            EXPECT_EQ(Render(sheet, KanjiPage({"休", "月"})), c.drawn) << sheet;
        renderer.EndBatch();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
        EXPECT_EQ(services.messages.messages, QStringList{c.message});
    }
}

TEST_F(SheetTest, RetentionSwirlsTheKanjiAndBoxesTheAnswers) {
    PRINT_DATA page = DefaultPage();
    ASSERT_TRUE(Render(kKanjiRetention, page));
    const int size = Px(28);
    for (int l = 0; l < 5; ++l) {
        const double x = 40 + 50.0 * l;
        EXPECT_GT(Ink(x, 27, x + 28, 55), 50) << l;
        EXPECT_EQ(AtPx(Px(x) + 3, Px(27) + size), ui::clBlack) << l;            // the cell's outline
        EXPECT_EQ(AtPx(Px(x) + size / 2, Px(27) + size + 5), ui::clGray) << l;  // its guide cross
    }
    // Each sentence's grey line at y + 8 mm + 1 mm, to 265 mm, and its hint at 200 mm below it.
    for (int g = 0; g < 5; ++g) {
        const int ly = Px(110 + 19.0 * g) + Px(8) + Px(1);
        EXPECT_EQ(AtPx(Px(264), ly), ui::clGray) << g;
        EXPECT_GT(CountPx(Px(200), ly + 1, Px(240), ly + Px(8), [](ui::TColor c) { return c == ui::clBlack; }), 5) << g;
    }
    // A sentence without brackets: nothing before the box at 37 mm; a missing reading: nothing
    // above the box.
    page.wk3.ex = {QStringLiteral("あいうえお"), QStringLiteral("かきくけこ")};
    page.wk3.ym = {QStringLiteral("げつ")};
    ASSERT_TRUE(Render(kKanjiRetention, page));
    const int ly0 = Px(110) + Px(8) + Px(1);
    const int ly1 = Px(129) + Px(8) + Px(1);
    EXPECT_EQ(AtPx(Px(37) + 10, ly0 - Px(14)), ui::clBlack);
    EXPECT_EQ(CountPx(Px(35), Px(110), Px(37), ly0, IsInk), 0);
    EXPECT_GT(CountPx(Px(37), ly0 - Px(18), Px(51), ly0 - Px(14), IsInk), 5);
    EXPECT_EQ(CountPx(Px(37), ly1 - Px(18), Px(51), ly1 - Px(14), IsInk), 0);
    // The answer あ has no group: no hint.
    EXPECT_EQ(CountPx(Px(200), ly0 + 1, Px(240), ly0 + Px(8), IsInk), 0);
}

TEST(Swirl, TurnsAboutTheCentreAndWhitensWhatComesFromOutside) {
    ui::testkit::EnsureApplication();
    const auto pattern = [](ui::TBitmap& b) {
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) b.Canvas().SetPixel(x, y, ui::RGBColor(x * 9, y * 9, (x + y) * 4));
    };
    ui::TBitmap unchanged(28, 28);
    pattern(unchanged);
    const QImage before = unchanged.Image();
    SheetRenderer::SwirlBitmap(unchanged, 0);
    EXPECT_TRUE(unchanged.Image() == before);

    ui::TBitmap swirled(28, 28);
    pattern(swirled);
    SheetRenderer::SwirlBitmap(swirled, 40);
    const auto original = [&](int x, int y) { return ui::FromQColor(before.pixelColor(x, y)); };
    // The centre never moves; (21, 14) takes (18, 19), 7 pixels out turned by 40 % × 7 / rmax of
    // a turn; the corner (0, 0) turns by the full 144 degrees to (33, 17), outside: white.
    EXPECT_EQ(swirled.Canvas().Pixel(14, 14), original(14, 14));
    EXPECT_EQ(swirled.Canvas().Pixel(21, 14), original(18, 19));
    EXPECT_EQ(swirled.Canvas().Pixel(14, 7), original(19, 10));
    EXPECT_EQ(swirled.Canvas().Pixel(0, 0), ui::clWhite);
    EXPECT_EQ(swirled.Canvas().Pixel(27, 27), ui::clWhite);
}

}  // namespace
}  // namespace velmora::print::testing
