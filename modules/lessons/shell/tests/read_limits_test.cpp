// Hostile task lists read within the readers' limits: each one read in a bounded time, what is
// left out said in one message, and the rest usable.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FieldLessonForm.h"
#include "LessonShell.h"
#include "ReadLimits.h"
#include "TempFolder.h"
#include "platform/core/StringList.h"
#include "platform/ui/ClassLibrary.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace velmora::lessons {
namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// Far more than any of these readings needs; the old readers took minutes.
constexpr auto kTimeLimit = std::chrono::seconds(20);

void Write(const std::string& path, const Lines& lines) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    platform::StringList list;
    for (const std::string& line : lines) list.Add(line);
    list.SaveToFile(path);
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

class ReadLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::testkit::EnsureApplication();
        form_ = new ui::TForm(QStringLiteral("Lesson"));
        box_ = new ui::TListBox(form_, QStringLiteral("LB1"));
        box_->SetMultiSelect(true);
    }
    void TearDown() override { form_->Free(); }

    std::string Folder() const { return program_ + "_Dumohub/dumo04/"; }

    velmora::testing::TempFolder folder_;
    std::string program_ = folder_.Path() + "/";
    ui::testkit::FakeServices services;
    ui::TForm* form_ = nullptr;
    ui::TListBox* box_ = nullptr;
};

// Each row: the files of a lesson folder, what the lesson takes from them, and its one message.
TEST_F(ReadLimitsTest, AHostileListIsReadInBoundedTimeAndWhatIsLeftOutIsSaidOnce) {
    Lines manyMissing{"a"};
    for (int i = 0; i < 100000; ++i) manyMissing.push_back("なし" + std::to_string(i));
    Lines unusable{"a"};
    for (int i = 0; i < 1000; ++i) unusable.push_back("../外" + std::to_string(i));
    Lines manyQuestions;
    for (std::size_t i = 0; i < kMaxQuestions + 90000; ++i) manyQuestions.push_back("山,やま,山" + std::to_string(i));
    const std::string goodLine = "木,き,木を植える";
    struct Row {
        const char* name;
        Lines index;
        Lines list;  // a.txt
        std::size_t questions;
        std::vector<QString> messageParts;  // in the one message, in order
    };
    const std::vector<Row> rows = {
        {"100,000 missing lists",
         manyMissing,
         {goodLine},
         1,
         {QStringLiteral("No file: ") + QString::fromStdString(Folder() + "なし0.txt"),
          QStringLiteral("No file: ") + QString::fromStdString(Folder() + "なし4.txt"),
          QStringLiteral("ほかに 99,995 個のリストのファイルがありません")}},
        {"1,000 unusable names",
         unusable,
         {goodLine},
         1,
         {QStringLiteral("課題名に使えない文字があります: 「../外0」"),
          QStringLiteral("課題名に使えない文字があります: 「../外4」"),
          QStringLiteral("ほかに 995 個の課題名も使えません")}},
        {"a 1 MB word",
         {"a"},
         {goodLine, Repeat("あ", 350000) + ",よみ,文", goodLine},
         2,
         {QStringLiteral("長すぎる行は使いません: a.txt の 2 行目")}},
        {"a line of 100,000 fields",
         {"a"},
         {Repeat("あ,", 100000), goodLine},
         1,
         {QStringLiteral("長すぎる行は使いません: a.txt の 1 行目")}},
        {"100,000 questions",
         {"a"},
         manyQuestions,
         kMaxQuestions,
         {QStringLiteral("最初の 10,000 問だけを使います（90,000 問は使いません）")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(program_ + "_Dumohub");
        Write(Folder() + "qlist.txt", row.index);
        Write(Folder() + "a.txt", row.list);
        services.messages.messages.clear();
        const auto start = Clock::now();

        LessonShell shell(Dumo04Policy());
        shell.programFolder = program_;
        ASSERT_TRUE(shell.ReadIndexInto(*box_));
        LeftOut leftOut;
        const SelectedLines read = shell.ReadSelectedListLines(*box_, nullptr, leftOut);
        const std::vector<LineFields> questions = QuestionsOf<LineFields>(read, ParseLineFields, leftOut);
        leftOut.Report();

        EXPECT_LT(Clock::now() - start, kTimeLimit);
        EXPECT_EQ(questions.size(), row.questions);
        EXPECT_EQ(read.lines.size(), row.list.size()) << "every line is kept for a save";
        // One message for the opening and one for the lists, at most: never one a list.
        EXPECT_LE(services.messages.messages.size(), 2);
        const QString said = services.messages.messages.join(QLatin1Char('\n'));
        qsizetype at = 0;
        for (const QString& part : row.messageParts) {
            at = said.indexOf(part, at);
            EXPECT_GE(at, 0) << part.toStdString() << " in " << said.left(300).toStdString();
            if (at < 0) break;
        }
    }
}

TEST(LineWithinLimitsTest, ALineAScreenCanShow) {
    EXPECT_TRUE(LineWithinLimits("山,やま,山に登る"));
    EXPECT_TRUE(LineWithinLimits(Repeat("あ", kMaxLineCharacters)));
    EXPECT_FALSE(LineWithinLimits(Repeat("あ", kMaxLineCharacters + 1)));
    EXPECT_TRUE(LineWithinLimits(Repeat("a,", kMaxLineFields - 1) + "a"));
    EXPECT_FALSE(LineWithinLimits(Repeat("a,", kMaxLineFields) + "a"));
}

// A save over a list of as many questions as the lesson takes keeps a bounded table: an edit in
// the middle keeps every other line, and questions all moved are paired in place.
TEST(LinesToSaveTest, AListOfManyQuestionsIsSavedInBoundedTime) {
    Lines loaded;
    std::vector<LineFields> questions;
    for (std::size_t i = 0; i < kMaxQuestions + 5; ++i) {
        const QString word = QStringLiteral("山%1").arg(i);
        loaded.push_back(word.toStdString() + " , やま , 文");
        if (i < kMaxQuestions) questions.push_back({word, QStringLiteral("やま"), QStringLiteral("文")});
    }
    questions[5000][0] = QStringLiteral("川");
    const auto start = Clock::now();
    Lines saved = LinesToSave(loaded, questions);
    ASSERT_EQ(saved.size(), loaded.size());
    EXPECT_EQ(saved[5000], "川,やま,文");
    saved[5000] = loaded[5000];
    EXPECT_EQ(saved, loaded) << "the lines past the lesson's questions stay too";

    // Every question moved one place on: no common beginning or end to trim.
    std::rotate(questions.begin(), questions.begin() + 1, questions.end());
    questions.back()[0] = QStringLiteral("海");
    saved = LinesToSave(loaded, questions);
    EXPECT_EQ(saved.size(), loaded.size());
    EXPECT_LT(Clock::now() - start, kTimeLimit);
}

}  // namespace
}  // namespace velmora::lessons
