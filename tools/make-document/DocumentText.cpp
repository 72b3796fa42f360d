/*
 * Turns guide text into blocks in a single pass, sorting each line by its leading characters. What
 * carries over between lines is whether a title was seen and which block, if any, the next line
 * may extend. The order of the tests matters, since paragraph text is whatever no earlier test
 * claimed.
 */
#include "DocumentText.h"

namespace velmora::tools {
namespace {

// Expects a line that starts with a bar; the closing bar is optional. "| a | b |" and "| a | b"
// both give "a" and "b", and a blank cell stays as an empty string, so it still counts as a
// column.
QStringList TableCells(const QString& line) {
    QString inner = line.trimmed();
    inner.remove(0, 1);  // leading '|'
    if (inner.endsWith(QLatin1Char('|'))) inner.chop(1);
    QStringList cells = inner.split(QLatin1Char('|'));
    for (QString& cell : cells) cell = cell.trimmed();
    return cells;
}

}  // namespace

// Clears `blocks` first. On a bad table row it returns false with the blocks read so far still in
// place, so callers must check the result. `error` is written only on failure.
bool ParseDocumentText(const QString& text, std::vector<DocumentBlock>& blocks, QString& error) {
    blocks.clear();
    bool haveTitle = false;
    // The block that the next line may continue (paragraph, bullets or table), else none.
    DocumentBlock* open = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        // Tested before the blank-line check, so a comment between two lines of a paragraph, list
        // or table does not split it.
        if (trimmed.startsWith(QLatin1String("%%"))) continue;
        if (trimmed.isEmpty()) {
            open = nullptr;
            continue;
        }
        if (trimmed.startsWith(QLatin1String("## ")) || trimmed.startsWith(QLatin1String("# "))) {
            const bool title = !trimmed.startsWith(QLatin1String("##")) && !haveTitle;
            DocumentBlock block;
            block.kind = title ? DocumentBlock::Kind::Title : DocumentBlock::Kind::Heading;
            block.text = trimmed.mid(trimmed.indexOf(QLatin1Char(' ')) + 1).trimmed();
            haveTitle = haveTitle || title;
            blocks.push_back(block);
            open = nullptr;
            continue;
        }
        if (trimmed.startsWith(QLatin1String("- "))) {
            if (open == nullptr || open->kind != DocumentBlock::Kind::Bullets) {
                blocks.push_back(DocumentBlock{DocumentBlock::Kind::Bullets, {}, {}, {}});
                // `open` points into the vector, and a push_back may move its elements. Each push
                // is therefore followed by setting `open` anew or to null.
                open = &blocks.back();
            }
            open->items << trimmed.mid(2).trimmed();
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('|'))) {
            if (open == nullptr || open->kind != DocumentBlock::Kind::Table) {
                blocks.push_back(DocumentBlock{DocumentBlock::Kind::Table, {}, {}, {}});
                open = &blocks.back();
            }
            const QStringList cells = TableCells(trimmed);
            // The first row has nothing to be compared with and fixes the column count for the
            // rest.
            if (!open->rows.empty() && cells.size() != open->rows.front().size()) {
                error = QStringLiteral("line %1: the row has %2 cells, the table's header %3")
                            .arg(n + 1)
                            .arg(cells.size())
                            .arg(open->rows.front().size());
                return false;
            }
            open->rows.push_back(cells);
            continue;
        }
        if (open != nullptr && open->kind == DocumentBlock::Kind::Paragraph) {
            // Japanese text joins without a blank; a Latin line break becomes one blank.
            const QChar last = open->text.back();
            // Both neighbours must lie below U+3000 to get a blank, so a Latin word next to a
            // kanji joins without one. back() has a character to return because a paragraph starts
            // from a non-empty line.
            if (last.unicode() < 0x3000 && trimmed.front().unicode() < 0x3000) open->text += QLatin1Char(' ');
            open->text += trimmed;
            continue;
        }
        blocks.push_back(DocumentBlock{DocumentBlock::Kind::Paragraph, trimmed, {}, {}});
        open = &blocks.back();
    }
    if (blocks.empty()) {
        error = QStringLiteral("the text holds no document");
        return false;
    }
    return true;
}

}  // namespace velmora::tools
