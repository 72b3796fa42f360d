/*
 * Turns pages into the lines of a collection and back. Joining makes each line one field of a
 * delimited text, and parsing undoes the two levels in reverse: first the fields, then the commas
 * inside each field. The order of a page's lines is the format itself, because the parser goes by
 * position and does not look at the keys. Of the kanji writing lists only wk1.kj is written, and a
 * load fills the others from it.
 */
#include "CollectionText.h"

#include <algorithm>
#include <string>

#include "platform/core/Conversion.h"
#include "platform/core/StringList.h"

namespace velmora::print {
namespace {

// Must match what BuildCollectionLines adds for a page: the page line and nine keyed lines. The
// second page therefore starts at item 2 + 10 = 12.
constexpr int kLinesPerPage = 10;

// An empty list gives the bare key and a list of one empty string gives the key and a comma, so
// Values can tell the two apart.
QString KeyLine(const QString& key, const QStringList& items) {
    QString line = key;
    for (const QString& item : items) line += QLatin1Char(',') + item;
    return line;
}

// The borders between the orders are not written; CutWordOrders finds them again from the number
// of values.
QString IndexLine(const std::array<std::vector<std::int32_t>, 4>& orders) {
    QString line = QStringLiteral("RK.idx");
    for (const auto& order : orders) {
        for (const std::int32_t value : order) line += QLatin1Char(',') + QString::number(value);
    }
    return line;
}

// Fields 1 onward of an item split at every comma.
QStringList Values(const QString& item) { return item.split(QLatin1Char(',')).mid(1); }

std::optional<std::int32_t> DecimalNumber(const QString& field) {
    const QString trimmed = field.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        // isDigit also accepts digits of other scripts, such as full-width ones, hence the ASCII
        // limit.
        if (c.isDigit() && c.unicode() < 0x80) continue;
        if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && trimmed.size() > 1) continue;
        return std::nullopt;
    }
    return platform::TryStrToInt(trimmed.toStdString());
}

}  // namespace

QStringList BuildCollectionLines(const std::vector<PRINT_DATA>& pages) {
    QStringList lines;
    lines << kCollectionHeader << QStringLiteral("N=,%1").arg(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PRINT_DATA& page = pages[i];
        lines << QStringLiteral("page,%1,").arg(i) + page.name;
        lines << KeyLine(QStringLiteral("RH.wd"), page.rh.wd);
        lines << KeyLine(QStringLiteral("RH.sr"), page.rh.sr);
        lines << KeyLine(QStringLiteral("RK.wd"), page.rk.wd);
        lines << KeyLine(QStringLiteral("RK.ym"), page.rk.ym);
        lines << KeyLine(QStringLiteral("RK.sr"), page.rk.sr);
        lines << IndexLine(page.rk.idx);
        lines << KeyLine(QStringLiteral("WK.kj"), page.wk1.kj);
        lines << KeyLine(QStringLiteral("WK.ym"), page.wk3.ym);
        lines << KeyLine(QStringLiteral("WK.ex"), page.wk3.ex);
    }
    return lines;
}

QString JoinCollectionText(const QStringList& lines) {
    std::vector<std::string> fields;
    fields.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) fields.push_back(line.toStdString());
    return QString::fromStdString(platform::JoinDelimited(fields));
}

std::array<std::vector<std::int32_t>, 4> CutWordOrders(const std::vector<std::int32_t>& values, int wordCount) {
    std::array<std::vector<std::int32_t>, 4> orders;
    std::size_t length = static_cast<std::size_t>(std::max(wordCount, 0));
    // Twenty values over 3 words give 20 / 4 = 5 per order, and the word count is not used.
    if (!values.empty() && values.size() % 4 == 0) length = values.size() / 4;
    if (length == 0) return orders;
    // Six values over 2 words go to orders 0, 0, 1, 1, 2, 2 and leave the fourth empty.
    for (std::size_t j = 0; j < values.size() && j < 4 * length; ++j) orders[j / length].push_back(values[j]);
    return orders;
}

std::optional<std::vector<PRINT_DATA>> ParseCollectionText(const QString& text) {
    std::vector<QString> items;
    for (const std::string& item : platform::SplitDelimited(text.toStdString())) {
        items.push_back(QString::fromStdString(item));
    }
    if (items.size() < 2 || items[0] != kCollectionHeader) return std::nullopt;
    const QStringList countFields = items[1].split(QLatin1Char(','));
    if (countFields.size() < 2) return std::nullopt;
    const auto count = DecimalNumber(countFields[1]);
    if (!count || *count < 1) return std::nullopt;
    const std::size_t pageCount = static_cast<std::size_t>(*count);
    // Checked before the pages are allocated, so a huge count is refused early. Dividing avoids an
    // overflow of count × 10: 21 items after the first two hold 2 pages, and the odd one is
    // ignored.
    if ((items.size() - 2) / kLinesPerPage < pageCount) return std::nullopt;

    std::vector<PRINT_DATA> pages(pageCount);
    for (std::size_t p = 0; p < pageCount; ++p) {
        const QString* item = &items[2 + p * kLinesPerPage];
        PRINT_DATA& page = pages[p];
        const QStringList pageFields = item[0].split(QLatin1Char(','));
        if (pageFields.size() > 2) page.name = pageFields[2];
        page.rh.wd = Values(item[1]);
        page.rh.sr = Values(item[2]);
        page.rk.wd = Values(item[3]);
        page.rk.ym = Values(item[4]);
        page.rk.sr = Values(item[5]);
        std::vector<std::int32_t> indexValues;
        for (const QString& field : Values(item[6])) {
            const auto value = DecimalNumber(field);
            // One bad field refuses the whole text, even when earlier pages parsed.
            if (!value) return std::nullopt;
            indexValues.push_back(*value);
        }
        page.rk.idx = CutWordOrders(indexValues, static_cast<int>(page.rk.wd.size()));
        page.wk1.kj = Values(item[7]);
        page.wk2.kj = page.wk1.kj;
        page.wk3.kj = page.wk1.kj;
        page.wk4.kj = page.wk1.kj;
        page.wk3.ym = Values(item[8]);
        page.wk3.ex = Values(item[9]);
    }
    return pages;
}

}  // namespace velmora::print
