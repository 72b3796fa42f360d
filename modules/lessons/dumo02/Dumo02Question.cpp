/*
 * Builds questions from comma-text lines or from the editor's lines, and masks one letter of a
 * word for display. Both builders write the text anew from the words they keep, so text and words
 * hold the same fields.
 */
#include "Dumo02Question.h"

#include <algorithm>
#include <vector>

#include "platform/core/StringList.h"

namespace velmora::lessons {

std::optional<Dumo02Question> ParseDumo02Line(const std::string& line) {
    std::vector<std::string> fields = platform::SplitDelimited(line);
    fields.erase(std::remove(fields.begin(), fields.end(), std::string()), fields.end());
    if (fields.empty()) return std::nullopt;
    Dumo02Question question{QString::fromStdString(platform::JoinDelimited(fields)), {}};
    for (const std::string& field : fields) question.words << QString::fromStdString(field);
    return question;
}

Dumo02Question QuestionFromLines(const QStringList& lines) {
    Dumo02Question question;
    std::vector<std::string> fields;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        question.words << line;
        fields.push_back(line.toStdString());
    }
    question.text = QString::fromStdString(platform::JoinDelimited(fields));
    return question;
}

QString DisplayText(const Dumo02Question& question) { return question.words.join(QString()); }

QString HideLetter(const QString& word, int displayType) {
    QList<uint> letters = word.toUcs4();
    if (letters.size() < 2 || displayType <= 0 || displayType > 2) return word;
    // Letters are counted as code points. にんじん becomes にん＿ん for type 1 and に＿じん for type 2; さかな
    // has only one middle letter and becomes さ＿な for both.
    const qsizetype hidden = displayType == 1 ? letters.size() - 2 : 1;
    letters[hidden] = U'＿';
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(letters.data()), letters.size());
}

}  // namespace velmora::lessons
