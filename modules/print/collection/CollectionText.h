#pragma once
// The collection text: the lines a save builds from the pages and a load parses back, and the
// one comma-delimited text that the collection file encrypts.
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

#include "PrintData.h"

namespace velmora::print {

inline const QString kCollectionHeader = QStringLiteral("TB_Wrk_data");
// What a load says of a text that is not a collection (or a damaged one).
inline const QString kInvalidCollectionMessage = QStringLiteral("invalid file...");

// The lines of the collection text: the header, "N=,<count>", then ten lines per page.
QStringList BuildCollectionLines(const std::vector<PRINT_DATA>& pages);

// The lines joined by "," with the string list's delimited-text quoting.
QString JoinCollectionText(const QStringList& lines);

// A decrypted collection text parsed into its pages, or nothing when it is not a whole collection:
// another first item, no items, a page count below 1 or above what the text holds, or a count or
// word-order field that is not a decimal number.
std::optional<std::vector<PRINT_DATA>> ParseCollectionText(const QString& text);

// The word orders of one RK.idx line (the values after the key) over `wordCount` kanji words. A
// save writes four orders of one length one after another, so values that are four orders come
// back as four orders of their own length, whatever the word count (the orders also serve the
// hiragana quiz, whose words may be more or fewer, or the only ones); otherwise value j (from 0)
// goes to order j / wordCount and values past 4 × wordCount are dropped.
std::array<std::vector<std::int32_t>, 4> CutWordOrders(const std::vector<std::int32_t>& values, int wordCount);

}  // namespace velmora::print
