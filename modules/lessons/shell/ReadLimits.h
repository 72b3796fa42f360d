#pragma once
// What a lesson takes from its lists: lines a screen can show and as many questions as a teacher
// makes, with room to spare. A damaged or hostile list (a megabyte on one line, a hundred
// thousand fields or questions) is read up to these limits, the rest of it stays usable, and one
// message says what was left out.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velmora::lessons {

// A line longer than this, in characters or in fields, is no question a screen could show.
inline constexpr std::size_t kMaxLineCharacters = 256;
inline constexpr std::size_t kMaxLineFields = 64;
// Questions a lesson takes from its selected lists.
inline constexpr std::size_t kMaxQuestions = 10000;

// Where a line of the selected lists comes from.
struct LineOrigin {
    QString list;    // the list's name
    int number = 0;  // from 1
};

// Every line of the selected lists, in list-box order and file order, with its origin.
struct SelectedLines {
    std::vector<std::string> lines;
    std::vector<LineOrigin> origins;
};

// What one reading left out, said in one message (nothing when nothing was left out).
class LeftOut {
public:
    void MissingList(const std::string& path);
    void UnusableName(const QString& name);
    void LongLine(const LineOrigin& origin);
    void QuestionBeyondLimit();

    bool Empty() const;
    QString Message() const;
    // Shows the message once, when something was left out.
    void Report() const;

private:
    // The first few of a kind are named, the rest counted.
    struct Kind {
        QStringList named;
        std::size_t count = 0;
    };
    void Note(Kind& kind, const QString& text);
    Kind missing_;
    Kind unusable_;
    Kind long_;
    std::size_t beyond_ = 0;
};

// True when the line is within kMaxLineCharacters and kMaxLineFields.
bool LineWithinLimits(const std::string& line);

// Why a line gave no question.
enum class NoQuestion { NotAQuestion, TooLong, BeyondLimit };

// One line as a lesson reads it, after `taken` questions: the question `parse` makes of a line
// within the limits, when `fits` takes it and fewer than kMaxQuestions came before.
template <class Question, class Parse, class Fits>
std::optional<Question> ReadQuestionLine(const std::string& line, std::size_t taken, Parse& parse, Fits& fits,
                                         NoQuestion& why) {
    if (!LineWithinLimits(line)) {
        why = NoQuestion::TooLong;
        return std::nullopt;
    }
    std::optional<Question> question = parse(line);
    if (!question) {
        why = NoQuestion::NotAQuestion;
        return std::nullopt;
    }
    if (!fits(*question)) {
        why = NoQuestion::TooLong;
        return std::nullopt;
    }
    if (taken >= kMaxQuestions) {
        why = NoQuestion::BeyondLimit;
        return std::nullopt;
    }
    return question;
}

// The questions `parse` makes of the lines within the limits, at most kMaxQuestions of them; a
// question that `fits` refuses counts as a line too long. `taken` (may be null) gets the index of
// each question's line. What is left out goes to `leftOut`.
template <class Question, class Parse, class Fits>
std::vector<Question> QuestionsOf(const SelectedLines& read, Parse parse, Fits fits, LeftOut& leftOut,
                                  std::vector<std::size_t>* taken = nullptr) {
    std::vector<Question> questions;
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
        NoQuestion why = NoQuestion::NotAQuestion;
        std::optional<Question> question =
            ReadQuestionLine<Question>(read.lines[i], questions.size(), parse, fits, why);
        if (!question) {
            if (why == NoQuestion::TooLong) leftOut.LongLine(read.origins[i]);
            if (why == NoQuestion::BeyondLimit) leftOut.QuestionBeyondLimit();
            continue;
        }
        questions.push_back(std::move(*question));
        if (taken != nullptr) taken->push_back(i);
    }
    return questions;
}

// The same reading as a parse for KeepUntouchedLines, called once per line in file order: a save
// then treats as questions exactly the lines the lesson took, and keeps every other line as it was.
template <class Question, class Parse, class Fits>
auto AsRead(Parse parse, Fits fits) {
    return [parse, fits, taken = std::size_t{0}](const std::string& line) mutable -> std::optional<Question> {
        NoQuestion why = NoQuestion::NotAQuestion;
        std::optional<Question> question = ReadQuestionLine<Question>(line, taken, parse, fits, why);
        if (question) ++taken;
        return question;
    };
}

template <class Question, class Parse>
auto AsRead(Parse parse) {
    return AsRead<Question>(parse, [](const Question&) { return true; });
}

template <class Question, class Parse>
std::vector<Question> QuestionsOf(const SelectedLines& read, Parse parse, LeftOut& leftOut,
                                  std::vector<std::size_t>* taken = nullptr) {
    return QuestionsOf<Question>(
        read, parse, [](const Question&) { return true; }, leftOut, taken);
}

}  // namespace velmora::lessons
