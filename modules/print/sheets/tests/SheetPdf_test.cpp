// Every sheet type of the default page and of a page of the longest words the editor takes,
// printed through the printer object into a PDF, one printed page per sheet, the vertical forms
// after the seven horizontal ones.
#include <QFile>
#include <vector>

#include "SheetFixture.h"
#include "platform/ui/Printer.h"

namespace velmora::print::testing {
namespace {

// Counts every "/Type /Page" match, then drops those whose next letter makes it "/Type /Pages",
// the page tree's node: one such node and 20 page objects give 21 matches and a count of 20. It
// works on raw bytes, so the page objects must stand uncompressed and be spelled with that single
// space.
int PdfPageCount(const QByteArray& pdf) {
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        pages += pdf.mid(at, 12) != "/Type /Pages";
    return pages;
}

TEST(SheetPdf, PrintsEverySheetOfAPageOnItsOwnPrintedPage) {
    ui::testkit::EnsureApplication();
    ui::testkit::FakeServices services;
    const QString path = QStringLiteral(VELMORA_BINARY_DIR "/gresko-sheets.pdf");
    // A PDF left by an earlier run would otherwise let the checks below pass although nothing was
    // printed.
    QFile::remove(path);
    std::vector<PRINT_DATA> pages{DefaultPage(), LongestPage()};
    pages[0].name = QStringLiteral("みどり小学校　２年１組");
    pages[1].name = QStringLiteral("ひがしやまだい小学校　６年３組");

    ui::TPrinter& printer = ui::Printer();
    printer.SetOutputFileName(path);
    printer.SetOrientation(ui::poLandscape);
    SheetRenderer renderer;
    renderer.SetProgramFolder(VELMORA_DIST_DIR);
    const struct {
        int sheet;
        bool vertical;
    } printed[] = {{kHiraganaSearch, false}, {kHiraganaQuiz, false},  {kKanjiReading, false},   {kKanjiWriting1, false},
                   {kKanjiWriting2, false},  {kKanjiWriting3, false}, {kKanjiRetention, false}, {kHiraganaSearch, true},
                   {kHiraganaQuiz, true},    {kKanjiReading, true}};
    renderer.BeginBatch();
    printer.BeginDoc();
    bool first = true;
    for (const PRINT_DATA& page : pages) {
        for (const auto& p : printed) {
            // BeginDoc has already opened the first page, so a break comes before each sheet
            // except the first: 20 sheets take 19 breaks.
            if (!first) printer.NewPage();
            first = false;
            // EXPECT, not ASSERT, so that a sheet that fails still lets the loop reach EndDoc and
            // EndBatch.
            EXPECT_TRUE(renderer.DrawSheet(p.sheet, page, printer.Canvas(), printer.PageWidth(), printer.PageHeight(),
                                           p.vertical))
                << p.sheet;
        }
    }
    printer.EndDoc();
    renderer.EndBatch();
    printer.SetOutputFileName(QString());

    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Two pages of data times ten entries in the table: 20 printed pages.
    EXPECT_EQ(PdfPageCount(pdf.readAll()), static_cast<int>(pages.size() * std::size(printed)));
    EXPECT_TRUE(services.messages.messages.isEmpty()) << services.messages.messages.join("|").toStdString();
}

}  // namespace
}  // namespace velmora::print::testing
