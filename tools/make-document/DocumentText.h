#pragma once
// The plain-text form of a guide document, one line per element:
//   "# text"        the title (first one only; later ones are headings)
//   "## text"       a heading
//   "- text"        a bullet item (consecutive items make one list)
//   "| a | b |"     a table row (consecutive rows make one table; the first row is its header)
//   blank line      ends the paragraph, list or table before it
//   anything else   paragraph text; consecutive lines join into one paragraph
// Lines starting with "%%" are comments.
#include <QString>
#include <QStringList>
#include <vector>

namespace velmora::tools {

struct DocumentBlock {
    enum class Kind { Title, Heading, Paragraph, Bullets, Table };
    Kind kind = Kind::Paragraph;
    QString text;                   // title, heading and paragraph
    QStringList items;              // bullet items
    std::vector<QStringList> rows;  // table rows, header first
};

// Splits the text into blocks. A table row whose cell count differs from the header's is an
// error (`error` says which line), so a broken table never reaches the page.
bool ParseDocumentText(const QString& text, std::vector<DocumentBlock>& blocks, QString& error);

}  // namespace velmora::tools
