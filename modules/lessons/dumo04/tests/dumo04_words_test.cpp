// The kanji word reading lesson on its real form: the task area follows the switches, the row
// editor refuses rows it cannot turn into questions, and saved lines read back whole.
#include "Dumo04_main.h"
#include "testing/LessonFixture.h"

namespace velmora::lessons::testing {
namespace {

class Dumo04Test : public LessonFixture<TDumo04, Dumo04> {
protected:
    std::string LessonFolderName() const override { return "dumo04"; }

    // How many rows of the task area hold ink between the two fractions of its height.
    static int InkRows(double from, double to) {
        const QImage& image = Dumo04->PB->Image();
        int rows = 0;
        for (int y = static_cast<int>(image.height() * from); y < static_cast<int>(image.height() * to); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }

    static void SetRow(int row, const QString& key, const QString& value) {
        Dumo04->VLE->SetCell(0, row, key);
        Dumo04->VLE->SetCell(1, row, value);
    }
};

TEST_F(Dumo04Test, TheSwitchesChooseWhatTheTaskAreaShows) {
    WriteIndex({"a"});
    WriteList("a", {"学校,がっこう,学校へ行く。", "short,line"});
    TDumo04& form = Open();
    EXPECT_EQ(form.Caption(), QStringLiteral("コンピュータによる個別指導＿(e)漢字単語の読み課題"));
    EXPECT_NE(form.WindowState(), ui::wsMaximized);
    // The line with two fields is no question.
    ASSERT_EQ(form.steps.questions.size(), 1u);
    EXPECT_EQ(form.VLE->Key(1), QStringLiteral("学校（がっこう）"));
    Run([&] {
        EXPECT_EQ(InkRows(0, 1), 0);
        ClickOn(Dumo04->btAdv);
        EXPECT_EQ(Dumo04->PN->Left(), 144);
        EXPECT_EQ(Dumo04->PN->Width(), Dumo04->Width() - 176);
        // Furigana from H/10, the word from H/5, the sentence from H/3.
        EXPECT_GT(InkRows(0.10, 0.16), 0);
        EXPECT_GT(InkRows(0.34, 0.42), 0);
        ClickOn(Dumo04->cbRubi);
        EXPECT_EQ(InkRows(0.0, 0.19), 0);
        EXPECT_GT(InkRows(0.20, 0.29), 0);
        ClickOn(Dumo04->cbExam);
        EXPECT_EQ(InkRows(0.31, 0.6), 0);
        // The prompt and the frame stay.
        EXPECT_GT(InkRows(0.62, 0.8), 0);
        ClickOn(Dumo04->btEnd);
    });
}

TEST_F(Dumo04Test, CommitRefusesRowsWithoutBracketsOrWithoutTheirWord) {
    WriteIndex({"a"});
    WriteList("a", {"山,やま,山にのぼる。"});
    Open();
    Run([&] {
        ClickOn(Dumo04->Button1);
        EXPECT_FALSE(Dumo04->PN->Visible());
        EXPECT_FALSE(Dumo04->btAdv->Enabled());
        EXPECT_FALSE(Dumo04->btRep->Enabled());
        ClickOn(Dumo04->Button5);
        ClickOn(Dumo04->Button5);
        SetRow(2, QStringLiteral("漢字（かんじ）"), QStringLiteral("字をかく。"));
        ClickOn(Dumo04->Button6);
        SetRow(2, QStringLiteral("漢字かんじ"), QStringLiteral("漢字をかく。"));
        ClickOn(Dumo04->Button6);
        // Both refused: the questions are unchanged.
        EXPECT_EQ(Dumo04->steps.questions.size(), 1u);
        SetRow(2, QStringLiteral("漢字（かんじ）"), QStringLiteral("漢字をかく。"));
        ClickOn(Dumo04->Button6);
        ClickOn(Dumo04->btEnd);
    });
    EXPECT_EQ(services.messages.messages,
              (QStringList{QStringLiteral("言葉と例文を対応させてください→語句:漢字"),
                           QStringLiteral("ふりがなを（）で入力してください→語句:漢字かんじ")}));
    // The empty third row went; the second row became a question.
    EXPECT_EQ(Dumo04->VLE->RowCount(), 3);
    ASSERT_EQ(Dumo04->steps.questions.size(), 2u);
    EXPECT_EQ(Dumo04->steps.questions[1],
              (LineFields{QStringLiteral("漢字"), QStringLiteral("かんじ"), QStringLiteral("漢字をかく。")}));
}

TEST_F(Dumo04Test, RowsWithTheSameKeyTakeTheFirstSentence) {
    WriteIndex({"a"});
    WriteList("a", {"山,やま,山にのぼる。", "山,やま,山がみえる。"});
    Open();
    Run([&] {
        ClickOn(Dumo04->Button1);
        ClickOn(Dumo04->Button6);
        ClickOn(Dumo04->btEnd);
    });
    ASSERT_EQ(Dumo04->steps.questions.size(), 2u);
    EXPECT_EQ(Dumo04->steps.questions[1][2], QStringLiteral("山にのぼる。"));
}

TEST_F(Dumo04Test, ASentenceWithACommaOrABlankComesBackWholeAfterSaveAndReload) {
    WriteIndex({"a"});
    WriteList("a", {"山,やま,山にのぼる。"});
    Open();
    Run([&] {
        ClickOn(Dumo04->Button1);
        ClickOn(Dumo04->Button5);
        SetRow(2, QStringLiteral("雨（あめ）"), QStringLiteral("雨, and rain \"falls\""));
        ClickOn(Dumo04->Button6);
        ClickOn(Dumo04->btUpdtL);
        ClickOn(Dumo04->btEnd);
    });
    const std::vector<std::string> lines = ReadLines(Lesson("a.txt"));
    // A line without such characters is written as before; the other is quoted.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "山,やま,山にのぼる。");
    EXPECT_EQ(lines[1], "雨,あめ,\"雨, and rain \"\"falls\"\"\"");
    ASSERT_EQ(Dumo04->steps.questions.size(), 2u);
    EXPECT_EQ(Dumo04->steps.questions[1][2], QStringLiteral("雨, and rain \"falls\""));
    EXPECT_EQ(Dumo04->VLE->Value(2), QStringLiteral("雨, and rain \"falls\""));
}

}  // namespace
}  // namespace velmora::lessons::testing
