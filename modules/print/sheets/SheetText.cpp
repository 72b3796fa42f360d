/*
 * Turns the page's words, readings and sentences into the strings the sheets show, keeping no
 * state between calls. SheetReading has to come first for a reading that still holds "・", because
 * MaskReading and SpacedReading recognise just "/" as the separator. MaskReading draws its own
 * random numbers, while BoxOneCharacter gets its draw from the caller.
 */
#include "SheetText.h"

#include <algorithm>
#include <vector>

#include "platform/core/Random.h"

namespace velmora::print {

QString SheetReading(const QStringList& readings, int index) {
    if (index < 0 || index >= readings.size()) return QString();
    QString reading = readings[index];
    return reading.replace(QStringLiteral("・"), kReadingSeparator);
}

QString BoxOneCharacter(const QString& word, int draw) {
    if (word.isEmpty()) return word;
    QString boxed = word;
    // In a word of four characters, draws 0 and 1 give index 0 and draw 4 gives index 3.
    boxed.replace(std::clamp(draw, 1, static_cast<int>(word.size())) - 1, 1, kBoxCharacter);
    return boxed;
}

QString MaskReading(const QString& reading) {
    std::vector<char> flags(static_cast<std::size_t>(reading.size()), 0);
    std::fill(flags.begin(), flags.begin() + reading.size() / 2, 1);
    platform::RandomShuffle(flags.begin(), flags.end());
    QString masked = reading;
    for (int i = 0; i < masked.size(); ++i) {
        if (flags[static_cast<std::size_t>(i)] && masked.mid(i, 1) != kReadingSeparator)
            masked.replace(i, 1, kBoxCharacter);
    }
    return masked;
}

QString SpacedReading(QString reading) {
    reading.remove(kReadingSeparator);
    QString spaced;
    for (const QChar c : reading) spaced += QLatin1Char(' ') + c;
    return spaced;
}

SentenceParts SplitSentence(const QString& sentence) {
    const int open = sentence.indexOf(QStringLiteral("（"));
    const int close = sentence.indexOf(QStringLiteral("）"));
    SentenceParts parts;
    parts.before = open < 0 ? QString() : sentence.left(open);
    // A bracket not found is -1, so adding 1 makes both positions 0: the first character and the
    // whole sentence.
    parts.answer = sentence.mid(open + 1, 1);
    parts.after = sentence.mid(close + 1);
    return parts;
}

}  // namespace velmora::print
