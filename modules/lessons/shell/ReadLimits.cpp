/*
 * Tallies what a reading of the lists leaves out and turns the tallies into one text, and decides
 * whether a single line is small enough to use. Each report goes through Note, which keeps the
 * first few texts of its kind and counts the rest, so the message stays short however damaged the
 * lists are.
 */
#include "ReadLimits.h"

#include "ListName.h"
#include "platform/core/StringList.h"
#include "platform/ui/Services.h"

namespace velmora::lessons {
namespace {

constexpr std::size_t kNamedOfAKind = 5;

// With a comma every three digits, whatever the locale: 99,999.
QString Count(std::size_t count) {
    QString digits = QString::number(static_cast<qulonglong>(count));
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567. Stopping at 0 avoids a leading comma on 100.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
    return digits;
}

std::size_t CharacterCount(const std::string& utf8) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the others counts characters.
    for (const char byte : utf8) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

}  // namespace

void LeftOut::Note(Kind& kind, const QString& text) {
    if (kind.count++ < kNamedOfAKind) kind.named << text;
}

void LeftOut::MissingList(const std::string& path) {
    Note(missing_, QStringLiteral("No file: ") + QString::fromStdString(path));
}

void LeftOut::UnusableName(const QString& name) { Note(unusable_, UnusableListNameMessage(name)); }

void LeftOut::LongLine(const LineOrigin& origin) {
    Note(long_, QStringLiteral("長すぎる行は使いません: %1.txt の %2 行目").arg(origin.list).arg(origin.number));
}

void LeftOut::QuestionBeyondLimit() { ++beyond_; }

bool LeftOut::Empty() const { return missing_.count == 0 && unusable_.count == 0 && long_.count == 0 && beyond_ == 0; }

QString LeftOut::Message() const {
    QStringList parts;
    const auto add = [&parts](const Kind& kind, const QString& more) {
        if (kind.count == 0) return;
        parts << kind.named;
        // With 7 noted, five are named and this line says 2 more.
        if (kind.count > kNamedOfAKind) parts << more.arg(Count(kind.count - kNamedOfAKind));
    };
    add(missing_, QStringLiteral("（ほかに %1 個のリストのファイルがありません）"));
    add(unusable_, QStringLiteral("（ほかに %1 個の課題名も使えません）"));
    add(long_, QStringLiteral("（ほかに %1 行の長すぎる行も使いません）"));
    if (beyond_ > 0) {
        parts << QStringLiteral("問題が多すぎます: 最初の %1 問だけを使います（%2 問は使いません）")
                     .arg(Count(kMaxQuestions), Count(beyond_));
    }
    return parts.join(QLatin1Char('\n'));
}

void LeftOut::Report() const {
    if (!Empty()) ui::ShowMessage(Message());
}

bool LineWithinLimits(const std::string& line) {
    // Bytes first: a megabyte line is refused without counting it.
    if (line.size() > 4 * kMaxLineCharacters) return false;
    // 300 ASCII letters pass the byte test but fail here.
    if (CharacterCount(line) > kMaxLineCharacters) return false;
    return platform::SplitDelimited(line).size() <= kMaxLineFields;
}

}  // namespace velmora::lessons
