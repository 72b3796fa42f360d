/*
 * Checks the guide tool at two levels. The parser and the normaliser are called directly on short
 * strings, while the whole program is run as a separate process on files in a temporary folder.
 * Its PDFs are read back through pdfinfo and pdftotext, so both must be on the path for those
 * tests.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "DocumentPdf.h"
#include "DocumentText.h"
#include "TempFolderQt.h"

namespace velmora::tools {
namespace {

using Kind = DocumentBlock::Kind;

// For texts that should parse. A failure is recorded but does not stop the test, so callers check
// the block count before they index.
std::vector<DocumentBlock> Parse(const QString& text) {
    std::vector<DocumentBlock> blocks;
    QString error;
    EXPECT_TRUE(ParseDocumentText(text, blocks, error)) << error.toStdString();
    return blocks;
}

TEST(DocumentText, EveryKindOfLineMakesItsBlock) {
    // The bullets turn into a table without a blank line between them, which shows that a change
    // of line kind is enough to close a block.
    const auto blocks =
        Parse(QStringLiteral("%% comment\n# 表題\n## 見出し\n一行目\n二行目\n\n- 甲\n- 乙\n| a | b |\n| 1 | 2 |\n# "
                             "後の見出し\nlatin\nline\n"));
    ASSERT_EQ(blocks.size(), 7u);
    EXPECT_EQ(blocks[0].kind, Kind::Title);
    EXPECT_EQ(blocks[0].text, QStringLiteral("表題"));
    EXPECT_EQ(blocks[1].kind, Kind::Heading);
    EXPECT_EQ(blocks[2].kind, Kind::Paragraph);
    EXPECT_EQ(blocks[2].text, QStringLiteral("一行目二行目"));  // Japanese lines join without a blank
    EXPECT_EQ(blocks[3].kind, Kind::Bullets);
    EXPECT_EQ(blocks[3].items, (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    EXPECT_EQ(blocks[4].kind, Kind::Table);
    ASSERT_EQ(blocks[4].rows.size(), 2u);
    EXPECT_EQ(blocks[4].rows[1], (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(blocks[5].kind, Kind::Heading);  // only the first "# " is the title
    EXPECT_EQ(blocks[6].text, QStringLiteral("latin line"));
}

TEST(DocumentText, ABlankLineEndsAListAndATable) {
    // Gives two lists and two tables. The last row ends in CR LF, so its cell equals "y" only if
    // the carriage return is dropped.
    const auto blocks = Parse(QStringLiteral("- a\n\n- b\n| x |\n\n| y |\r\n"));
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].items.size(), 1);
    EXPECT_EQ(blocks[1].items.size(), 1);
    EXPECT_EQ(blocks[3].rows.front(), QStringList{QStringLiteral("y")});
}

TEST(DocumentText, BadTextsAreRefused) {
    struct Case {
        const char* text;
        const char* errorPart;
    };
    // The first text sets a header of two cells and then gives one, and the message counts lines
    // from 1. A text of comments and blanks counts as empty.
    const Case cases[] = {
        {"| a | b |\n| 1 |\n", "line 2"},
        {"", "no document"},
        {"%% only a comment\n\n", "no document"},
    };
    for (const Case& c : cases) {
        std::vector<DocumentBlock> blocks;
        QString error;
        EXPECT_FALSE(ParseDocumentText(QString::fromUtf8(c.text), blocks, error)) << c.text;
        EXPECT_TRUE(error.contains(QLatin1String(c.errorPart))) << error.toStdString();
    }
}

TEST(DocumentPdfNormalise, ClockAndRandomFieldsBecomeFixedAtTheSameLength) {
    // The two dates differ in their zone part and the two identifiers in length, 8 and 4 digits,
    // so each field must be masked by its own shape.
    const QByteArray pdf =
        "1 0 obj\n<< /CreationDate (D:20261216202533+01'00') /ModDate (D:20261216202533Z) >>\n"
        "trailer << /ID [<0A1b2C3d> <ffee>] >>\n";
    const QByteArray fixed = NormaliseVolatileFields(pdf);
    EXPECT_EQ(fixed.size(), pdf.size());
    EXPECT_TRUE(fixed.contains("/CreationDate (D:20000101000000+00'00')")) << fixed.constData();
    EXPECT_TRUE(fixed.contains("/ModDate (D:20000101000000Z)")) << fixed.constData();
    EXPECT_TRUE(fixed.contains("/ID [<00000000> <0000>]")) << fixed.constData();
}

// Runs a program and returns its standard output; `exitCode` gets its exit code.
QByteArray RunProgram(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, args);
    // The limit is in milliseconds, two minutes. A program that cannot be started fails here too,
    // since the wait then returns false.
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    if (exitCode != nullptr) *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

int PageCount(const QString& pdf) {
    const QString info = QString::fromUtf8(RunProgram(QStringLiteral("pdfinfo"), {pdf}));
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    }
    // No "Pages:" line, as when pdfinfo could not read the file; -1 matches no real count.
    return -1;
}

QString PlainText(const QString& pdf) {
    // Line breaks of the layout do not matter here; compare the text without them.
    QString text = QString::fromUtf8(RunProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
    // pdftotext ends each page with a form feed, so that goes as well; a sentence wrapped by the
    // layout can then be found as one string.
    return text.remove(QLatin1Char('\n')).remove(QLatin1Char('\f'));
}

// Gives each test its own temporary folder and runs the built tool with its default font, since no
// third argument is passed.
class MakeDocumentTool : public ::testing::Test {
protected:
    // Returns the output path whether or not the tool wrote a file there, so tests can also check
    // that it is absent.
    QString Make(const QString& input, const QString& name, int* exitCode = nullptr) {
        const QString output = velmora::testing::QtFile(dir_, name);
        RunProgram(QStringLiteral(MAKE_DOCUMENT_PATH), {input, output}, exitCode);
        return output;
    }
    // Writes the bytes unchanged, which lets a test supply text that is not UTF-8. The file is
    // closed on return, before the tool reads it.
    QString WriteInput(const QString& name, const QByteArray& text) {
        QFile file(velmora::testing::QtFile(dir_, name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }
    velmora::testing::TempFolder dir_;
};

TEST_F(MakeDocumentTool, TheSampleBecomesOneA4PageWithItsTextExtractable) {
    int exitCode = -1;
    const QString pdf =
        Make(QStringLiteral(VELMORA_TEST_DATA_DIR "/sample.txt"), QStringLiteral("sample.pdf"), &exitCode);
    // The checks below read the PDF, so there is no point in going on without one.
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(PageCount(pdf), 1);
    const QString info = QString::fromUtf8(RunProgram(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_TRUE(info.contains(QLatin1String("595.276 x 841.89 pts (A4)")) || info.contains(QLatin1String("(A4)")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("見本の文書"))) << "the title is the document's title";
    const QString text = PlainText(pdf);
    // The long Japanese entry spans two source lines and the Latin one checks the blank, so the
    // joining rules are tested through to the page.
    for (const char* expected :
         {"見本の文書", "第一の見出し", "これは段落の一行目です。二行目は同じ段落に続きます。", "二つ目の項目",
          "文字の組み立て", "ひらがな・漢字", "Latin lines join with a blank."}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QLatin1String("%%")));
}

TEST_F(MakeDocumentTool, TheSameInputGivesTheSameBytesWithoutTheClockInThem) {
    const QString input = QStringLiteral(VELMORA_TEST_DATA_DIR "/sample.txt");
    // Three runs: the writer's font order came from a random hash seed before it was fixed.
    QByteArray bytes;
    for (const char* name : {"first.pdf", "second.pdf", "third.pdf"}) {
        QFile file(Make(input, QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray run = file.readAll();
        // The first run becomes the reference, and the later ones are compared with it.
        if (bytes.isEmpty()) bytes = run;
        EXPECT_TRUE(run == bytes) << name;
    }
    EXPECT_GT(bytes.size(), 1000);
    // PDF dates start with "D:" and the year, so the current year after that prefix would mean
    // that a real time stamp got through.
    const QByteArray year = QByteArray("D:") + QByteArray::number(QDate::currentDate().year());
    EXPECT_FALSE(bytes.contains(year));
}

TEST_F(MakeDocumentTool, ALongTextRunsOverSeveralPages) {
    QByteArray text = "# 長い文書\n";
    // Finding heading 120 afterwards shows that the text runs to its end and is not cut at a page
    // break.
    for (int i = 1; i <= 120; ++i) text += "## 見出し" + QByteArray::number(i) + "\n段落の本文です。\n\n";
    const QString pdf = Make(WriteInput(QStringLiteral("long.txt"), text), QStringLiteral("long.pdf"));
    EXPECT_GT(PageCount(pdf), 3);
    EXPECT_TRUE(PlainText(pdf).contains(QStringLiteral("見出し120")));
}

TEST_F(MakeDocumentTool, BadInputWritesNoDocument) {
    struct Case {
        QString input;
        const char* name;
    };
    // One input for each stage that can fail: a file that does not exist, a table whose second row
    // is short, and a byte sequence that does not survive the tool's UTF-8 round trip.
    const Case cases[] = {
        {velmora::testing::QtFile(dir_, QStringLiteral("missing.txt")), "missing.pdf"},
        {WriteInput(QStringLiteral("table.txt"), "# t\n| a | b |\n| c |\n"), "table.pdf"},
        {WriteInput(QStringLiteral("latin1.txt"), "# \xE9t\xE9\n"), "latin1.pdf"},
    };
    for (const Case& c : cases) {
        // Starts at the success value, so the check passes only if the run reported a failure.
        int exitCode = 0;
        const QString output = Make(c.input, QString::fromLatin1(c.name), &exitCode);
        EXPECT_NE(exitCode, 0) << c.name;
        EXPECT_FALSE(QFile::exists(output)) << c.name;
    }
}

}  // namespace
}  // namespace velmora::tools
