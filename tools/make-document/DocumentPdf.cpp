/*
 * Lays a list of blocks into a rich-text document, prints that to a PDF in memory and then
 * overwrites the bytes that would differ from run to run. Typeset walks the blocks in order with
 * one cursor; StartBlock opens a paragraph for each, and AddTable fills the grids. The cursor has
 * to stand at the document's end whenever a new block begins. The masking of dates and identifiers
 * comes last because it works on the finished bytes.
 */
#include "DocumentPdf.h"

#include <QBuffer>
#include <algorithm>
#include <vector>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextListFormat>
#include <QTextTable>
#include <QTextTableFormat>

namespace velmora::tools {
namespace {

constexpr int kResolution = 300;  // dots per inch of the writer's device

QTextCharFormat TextFormat(const QString& family, qreal points, bool bold) {
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

QTextBlockFormat Spacing(qreal before, qreal after) {
    QTextBlockFormat format;
    format.setTopMargin(before);
    format.setBottomMargin(after);
    // With ProportionalHeight the number is a percentage, so each line takes 1.4 times its natural
    // height.
    format.setLineHeight(140, QTextBlockFormat::ProportionalHeight);
    return format;
}

// Adds a block unless the cursor stands in the document's first, still empty block.
void StartBlock(QTextCursor& cursor, const QTextBlockFormat& block, const QTextCharFormat& chars) {
    // A new QTextDocument already holds one empty block. Inserting another would leave a blank
    // line above the first element, so that block is reformatted instead.
    if (cursor.document()->isEmpty() && cursor.position() == 0) {
        cursor.setBlockFormat(block);
        // The block's own character format governs it while it is empty; the cursor's format is
        // what the next insertText uses. insertBlock below sets both at once.
        cursor.setBlockCharFormat(chars);
        cursor.setCharFormat(chars);
        return;
    }
    cursor.insertBlock(block, chars);
}

// Needs at least one row, and every row as long as the first: the cells are indexed by the first
// row's column count without a check. ParseDocumentText refuses rows that break this.
void AddTable(QTextCursor& cursor, const DocumentBlock& table, const QString& family) {
    const int rows = static_cast<int>(table.rows.size());
    const int columns = static_cast<int>(table.rows.front().size());
    QTextTableFormat format;
    format.setBorder(3);
    format.setBorderBrush(QColor(0x80, 0x80, 0x80));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(9);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setTopMargin(6);
    format.setBottomMargin(10);
    // Qt repeats the header row at the top of each page when the table breaks across pages.
    format.setHeaderRowCount(1);
    // Columns share the width by their longest cell, so a column of long notes gets the room.
    std::vector<int> longest(columns, 1);
    for (const QStringList& row : table.rows) {
        for (int c = 0; c < columns; ++c) longest[c] = std::max<int>(longest[c], static_cast<int>(row[c].size()));
    }
    // The clamp is written back into `longest` while it is summed. Longest cells of 2, 15 and 80
    // characters count as 10, 15 and 40, in total 65, which gives widths of about 15, 23 and 62
    // percent. The lower bound keeps a narrow column readable and the total above zero; the upper
    // one stops a long note from squeezing out the rest.
    int total = 0;
    for (int& length : longest) total += (length = std::clamp(length, 10, 40));
    QList<QTextLength> widths;
    for (int length : longest) widths << QTextLength(QTextLength::PercentageLength, 100.0 * length / total);
    format.setColumnWidthConstraints(widths);
    QTextTable* grid = cursor.insertTable(rows, columns, format);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            QTextTableCell cell = grid->cellAt(r, c);
            if (r == 0) {
                // Starts from the cell's present format so that only the background changes.
                QTextCharFormat shade = cell.format();
                shade.setBackground(QColor(0xE4, 0xEC, 0xF4));
                cell.setFormat(shade);
            }
            QTextCursor inCell = cell.firstCursorPosition();
            inCell.insertText(table.rows[r][c], TextFormat(family, 10, r == 0));
        }
    }
    // insertTable leaves the cursor in the first cell. Without this move the next block would be
    // written inside the table.
    cursor.movePosition(QTextCursor::End);
}

void Typeset(QTextDocument& document, const std::vector<DocumentBlock>& blocks, const QString& family) {
    QTextCursor cursor(&document);
    for (const DocumentBlock& block : blocks) {
        switch (block.kind) {
            case DocumentBlock::Kind::Title: {
                QTextBlockFormat format = Spacing(0, 18);
                format.setAlignment(Qt::AlignHCenter);
                StartBlock(cursor, format, TextFormat(family, 20, true));
                cursor.insertText(block.text);
                break;
            }
            case DocumentBlock::Kind::Heading:
                StartBlock(cursor, Spacing(14, 4), TextFormat(family, 14, true));
                cursor.insertText(block.text);
                break;
            case DocumentBlock::Kind::Paragraph:
                StartBlock(cursor, Spacing(2, 6), TextFormat(family, 10.5, false));
                cursor.insertText(block.text);
                break;
            case DocumentBlock::Kind::Bullets: {
                QTextListFormat listFormat;
                listFormat.setStyle(QTextListFormat::ListDisc);
                listFormat.setIndent(1);
                // The first item's block creates the list and later blocks are added to it. A
                // block inserted with a fresh format belongs to no list, so without the add only
                // the first item would get a bullet.
                QTextList* list = nullptr;
                for (const QString& item : block.items) {
                    StartBlock(cursor, Spacing(1, 1), TextFormat(family, 10.5, false));
                    if (list == nullptr) {
                        list = cursor.createList(listFormat);
                    } else {
                        list->add(cursor.block());
                    }
                    cursor.insertText(item);
                }
                break;
            }
            case DocumentBlock::Kind::Table:
                // This block stays empty: a line of only 4 points separates the table from what
                // precedes it.
                StartBlock(cursor, Spacing(0, 0), TextFormat(family, 4, false));
                AddTable(cursor, block, family);
                break;
        }
    }
}

}  // namespace

QByteArray NormaliseVolatileFields(QByteArray pdf) {
    // "/CreationDate (D:20261216202500+01'00')" and friends: same length, fixed digits.
    static const QRegularExpression date(QStringLiteral(R"(/(CreationDate|ModDate) ?\(D:([0-9+\-Z']+)\))"));
    static const QString fixedDigits = QStringLiteral("20000101000000");
    // Latin-1 maps each byte to one character and back, so binary streams survive the round trip
    // and string positions equal byte positions.
    QString latin = QString::fromLatin1(pdf);
    QRegularExpressionMatchIterator it = date.globalMatch(latin);
    // The iterator matches against its own copy of the string. Its positions stay valid for
    // `latin` because each edit keeps the length.
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Counts digits only, so signs, quotes and Z stay in place. The first 14 digits become the
        // fixed date and time, and those of the zone offset become zeros: 20261216202533+01'00'
        // turns into 20000101000000+00'00'.
        int digit = 0;
        for (int i = m.capturedStart(2); i < m.capturedEnd(2); ++i) {
            if (!latin[i].isDigit()) continue;
            latin[i] = digit < fixedDigits.size() ? fixedDigits[digit] : QLatin1Char('0');
            ++digit;
        }
    }
    // Document identifiers: "/ID [<hex> <hex>]".
    static const QRegularExpression id(QStringLiteral(R"(/ID ?\[ ?<([0-9A-Fa-f]+)> ?<([0-9A-Fa-f]+)> ?\])"));
    it = id.globalMatch(latin);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Each half is replaced by zeros of its own length, so the position of the second still
        // holds after the first was changed.
        for (int g = 1; g <= 2; ++g)
            latin.replace(m.capturedStart(g), m.capturedLength(g), QString(m.capturedLength(g), QLatin1Char('0')));
    }
    return latin.toLatin1();
}

QByteArray RenderDocumentPdf(const std::vector<DocumentBlock>& blocks, const QString& fontFamily) {
    QByteArray bytes;
    {
        // The inner scope destroys the writer and then the buffer under it, so nothing still
        // writes to `bytes` when they are normalised.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                         QPageLayout::Millimeter));
        writer.setCreator(QStringLiteral("make-document"));
        // The first title block also becomes the PDF's title property; without one, the property
        // is not set here.
        for (const DocumentBlock& block : blocks) {
            if (block.kind == DocumentBlock::Kind::Title) {
                writer.setTitle(block.text);
                break;
            }
        }
        QTextDocument document;
        document.setDocumentMargin(0);
        QFont base(fontFamily);
        base.setPointSizeF(10.5);
        document.setDefaultFont(base);
        Typeset(document, blocks, fontFamily);
        // The document has no page size of its own, so print() breaks a copy of it into pages that
        // fit the writer.
        document.print(&writer);
    }
    return NormaliseVolatileFields(bytes);
}

}  // namespace velmora::tools
