/*
 * Builds the shared list operations on the few primitives a control's adapter supplies, such as
 * Count, Get, Insert and Clear. SetText goes through SplitLines to the virtual Assign, so an
 * adapter can replace the line-by-line default with one update.
 */
#include "platform/ui/Strings.h"

namespace velmora::ui {

int TStrings::Add(const QString& text) {
    const int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::IndexOf(const QString& text) const {
    for (int i = 0; i < Count(); ++i) {
        if (Get(i) == text) return i;
    }
    return -1;
}

QString TStrings::Text() const {
    QString text;
    for (int i = 0; i < Count(); ++i) text += Get(i) + QStringLiteral("\r\n");
    return text;
}

void TStrings::SetText(const QString& text) { Assign(SplitLines(text)); }

QStringList TStrings::ToStringList() const {
    QStringList lines;
    for (int i = 0; i < Count(); ++i) lines << Get(i);
    return lines;
}

void TStrings::Assign(const QStringList& lines) {
    Clear();
    for (const QString& line : lines) Add(line);
}

QStringList TStrings::SplitLines(const QString& text) {
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            // Skips the LF of a CR LF pair, so "a", CR LF, "b" gives two lines, not three.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            continue;
        }
        current += c;
    }
    // Keeps a last line that has no break behind it.
    if (!current.isEmpty()) lines << current;
    return lines;
}

}  // namespace velmora::ui
