// The word reading lesson: each "next" shows the next word of the question, the display types
// hide one letter, the order may be random, and the editor makes and saves questions.
#include "Dumo02_main.h"
#include "testing/LessonFixture.h"

#include <set>

namespace velmora::lessons::testing {
namespace {

class Dumo02Test : public LessonFixture<TDumo02, Dumo02> {
protected:
    std::string LessonFolderName() const override { return "dumo02"; }

    // The words shown by pressing "next" `presses` times.
    std::vector<QString> Press(int presses) {
        std::vector<QString> shown;
        for (int i = 0; i < presses; ++i) {
            ClickOn(Dumo02->btAdv);
            shown.push_back(Dumo02->ShownWord());
        }
        return shown;
    }
};

using Words = std::vector<QString>;

TEST_F(Dumo02Test, OpensWithEveryListLoadedAndNoWordShown) {
    WriteIndex({"a", "b", "gone"});
    WriteList("a", {"いぬ,ねこ", "", "  ,  ", "やま"});
    WriteList("b", {"\"う み\",そら"});
    TDumo02& form = Open();
    ASSERT_TRUE(form.LessonReady());
    EXPECT_EQ(form.Caption(), QStringLiteral("コンピュータによる個別指導＿(c)ひらがな単語の音読の課題"));
    EXPECT_EQ(form.Label1->Caption(), QStringLiteral("速く読もう！"));
    EXPECT_EQ(form.WindowState(), ui::wsMaximized);
    EXPECT_FALSE(form.btRep->Enabled());
    EXPECT_FALSE(form.GB->Visible());
    // Empty lines and lines without a word are no questions; a quoted field stays one word.
    ASSERT_EQ(form.steps.questions.size(), 3u);
    EXPECT_EQ(form.steps.questions[2].words, (QStringList{QStringLiteral("う み"), QStringLiteral("そら")}));
    EXPECT_EQ(form.steps.questions[2].text, QStringLiteral("\"う み\",そら"));
    EXPECT_EQ(form.LB2->Items().ToStringList(),
              (QStringList{QStringLiteral("いぬねこ"), QStringLiteral("やま"), QStringLiteral("う みそら")}));
    EXPECT_EQ(services.messages.messages,
              (QStringList{QStringLiteral("No file: ") + QString::fromStdString(Lesson("gone.txt"))}));
    // Several lists selected: the one-list buttons stay off.
    EXPECT_FALSE(form.btSaveL->Enabled());
    EXPECT_FALSE(form.btAddQ->Enabled());
    EXPECT_TRUE(form.ShownWord().isEmpty());
}

TEST_F(Dumo02Test, DisplayTypesHideOneLetterOfTwoThreeAndFourLetterWords) {
    struct Case {
        int type;
        Words shown;
    };
    const Case cases[] = {
        {0, {QStringLiteral("いぬ"), QStringLiteral("さかな"), QStringLiteral("ひこうき")}},
        {1, {QStringLiteral("＿ぬ"), QStringLiteral("さ＿な"), QStringLiteral("ひこ＿き")}},
        {2, {QStringLiteral("い＿"), QStringLiteral("さ＿な"), QStringLiteral("ひ＿うき")}},
    };
    WriteIndex({"a"});
    WriteList("a", {"いぬ,さかな,ひこうき"});
    Open();
    Run([&] {
        for (const Case& c : cases) {
            Choose(Dumo02->RG, c.type);
            EXPECT_EQ(Press(3), c.shown) << "type " << c.type;
            EXPECT_TRUE(AnyInk(Dumo02->PB->Image()));
        }
        ClickOn(Dumo02->btEnd);
    });
    // The stored question is unchanged by the display.
    EXPECT_EQ(Dumo02->steps.questions[0].words[0], QStringLiteral("いぬ"));
}

TEST_F(Dumo02Test, OneWordQuestionShowsAnEmptyAreaBeforeTheNextQuestion) {
    WriteIndex({"a"});
    WriteList("a", {"やま", "いぬ,ねこ"});
    Open();
    Run([&] {
        EXPECT_EQ(Press(1), (Words{QStringLiteral("やま")}));
        EXPECT_TRUE(AnyInk(Dumo02->PB->Image()));
        EXPECT_EQ(Press(1), (Words{QString()}));
        EXPECT_FALSE(AnyInk(Dumo02->PB->Image()));
        EXPECT_EQ(Press(2), (Words{QStringLiteral("いぬ"), QStringLiteral("ねこ")}));
        EXPECT_EQ(Dumo02->steps.questionIndex, 1);
        // After the last word the next press starts the next question (a new shuffle here).
        Press(1);
        EXPECT_EQ(Dumo02->steps.questionIndex, 0);
        ClickOn(Dumo02->btEnd);
    });
}

TEST_F(Dumo02Test, RandomOrderShowsEveryWordOnceInAChangingOrder) {
    WriteIndex({"a"});
    WriteList("a", {"あ,い,う,え,お,か,き,く"});
    Open();
    Run([&] {
        Choose(Dumo02->RG2, 1);
        std::set<std::vector<QString>> orders;
        for (int round = 0; round < 4; ++round) {
            Words shown = Press(8);
            Words sorted = shown;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(QStringList(sorted.begin(), sorted.end()).join(QString()), QStringLiteral("あいうえおかきく"));
            orders.insert(shown);
        }
        EXPECT_GT(orders.size(), 1u);
        ClickOn(Dumo02->btEnd);
    });
}

TEST_F(Dumo02Test, EditorMakesQuestionsFromMemoLinesAndSavesThem) {
    WriteIndex({"a", "b"});
    WriteList("a", {"いぬ,ねこ", "やま"});
    WriteList("b", {"そら"});
    Open();
    Run([&] {
        ClickOn(Dumo02->Button1);
        EXPECT_TRUE(Dumo02->GB->Visible());
        EXPECT_FALSE(Dumo02->PN->Visible());
        EXPECT_FALSE(Dumo02->btAdv->Enabled());
        ClickItem(Dumo02->LB1, 0);
        EXPECT_TRUE(Dumo02->btAddQ->Enabled());
        EXPECT_EQ(Dumo02->ED1->Text(), QStringLiteral("a"));
        EXPECT_EQ(Dumo02->Memo1->Lines().ToStringList(), (QStringList{QStringLiteral("いぬ"), QStringLiteral("ねこ")}));
        // A first empty line is passed over.
        Dumo02->Memo1->SetText(QStringLiteral("\r\nかわ\r\n\r\nうみ"));
        ClickOn(Dumo02->btAddQ);
        EXPECT_EQ(Dumo02->LB2->Items().ToStringList(),
                  (QStringList{QStringLiteral("いぬねこ"), QStringLiteral("やま"), QStringLiteral("かわうみ")}));
        // Change the first question, then delete the second.
        Dumo02->Memo1->SetText(QStringLiteral("はな"));
        ClickOn(Dumo02->btChangeQ);
        ClickItem(Dumo02->LB2, 1);
        ClickOn(Dumo02->btDelQ);
        ClickOn(Dumo02->btUpdtL);
        ClickOn(Dumo02->Button2);
        EXPECT_TRUE(Dumo02->btAdv->Enabled());
        EXPECT_TRUE(Dumo02->PN->Visible());
        ClickOn(Dumo02->btEnd);
    });
    EXPECT_EQ(ReadLines(Lesson("a.txt")), (std::vector<std::string>{"はな", "かわ,うみ"}));
    EXPECT_EQ(ReadLines(Lesson("b.txt")), (std::vector<std::string>{"そら"}));
}

TEST_F(Dumo02Test, AQuestionWithoutWordsIsRefusedAndNextStillMovesOn) {
    WriteIndex({"a"});
    WriteList("a", {"いぬ,ねこ", "やま"});
    Open();
    const QString refusal = QStringLiteral("見本刺激の内容に言葉を入力してください");
    std::vector<QString> shown;
    Run([&] {
        ClickOn(Dumo02->Button1);
        ClickItem(Dumo02->LB1, 0);
        // An empty memo, and one of empty and blank lines, are no question for "追加" or "修正".
        for (const QString& memo : {QString(), QStringLiteral("\r\n  \r\n\r\n")}) {
            Dumo02->Memo1->SetText(memo);
            ClickOn(Dumo02->btAddQ);
            ClickOn(Dumo02->btChangeQ);
        }
        EXPECT_EQ(services.messages.messages, (QStringList{refusal, refusal, refusal, refusal}));
        EXPECT_EQ(Dumo02->LB2->Items().ToStringList(), (QStringList{QStringLiteral("いぬねこ"), QStringLiteral("やま")}));
        ASSERT_EQ(Dumo02->steps.questions.size(), 2u);
        EXPECT_EQ(Dumo02->steps.questions[0].words, (QStringList{QStringLiteral("いぬ"), QStringLiteral("ねこ")}));
        ClickOn(Dumo02->Button2);
        // Two passes over both questions: いぬ and ねこ take a press each, やま one and one more for
        // the empty area after a one-word question.
        for (int press = 0; press < 8; ++press) {
            ClickOn(Dumo02->btAdv);
            shown.push_back(Dumo02->ShownWord());
        }
        ClickOn(Dumo02->btEnd);
    });
    const std::multiset<QString> words(shown.begin(), shown.end());
    EXPECT_EQ(words, (std::multiset<QString>{QString(), QString(), QStringLiteral("いぬ"), QStringLiteral("いぬ"),
                                             QStringLiteral("ねこ"), QStringLiteral("ねこ"), QStringLiteral("やま"),
                                             QStringLiteral("やま")}));
}

TEST_F(Dumo02Test, WordsWithACommaABlankOrAQuoteComeBackWholeAfterSaveAndReload) {
    WriteIndex({"a"});
    WriteList("a", {"いぬ"});
    Open();
    const QStringList words{QStringLiteral("いち,に"), QStringLiteral("う み"), QStringLiteral("\"かぎ\""),
                            QStringLiteral("そら")};
    Run([&] {
        ClickOn(Dumo02->Button1);
        ClickItem(Dumo02->LB1, 0);
        Dumo02->Memo1->Lines().Assign(words);
        ClickOn(Dumo02->btAddQ);
        ClickOn(Dumo02->btUpdtL);
        ClickOn(Dumo02->btEnd);
    });
    EXPECT_EQ(ReadLines(Lesson("a.txt")),
              (std::vector<std::string>{"いぬ", "\"いち,に\",\"う み\",\"\"\"かぎ\"\"\",そら"}));
    TDumo02& reopened = Open();
    ASSERT_EQ(reopened.steps.questions.size(), 2u);
    EXPECT_EQ(reopened.steps.questions[1].words, words);
    EXPECT_EQ(reopened.LB2->Items()[1], QStringLiteral("いち,にう み\"かぎ\"そら"));
}

// Lines the teacher did not touch keep their bytes through save, close and reopen (blanks after
// a comma, blanks between words, empty lines); an empty field is no word.
TEST_F(Dumo02Test, UntouchedLinesKeepTheirBytesAndEmptyFieldsAreNoWords) {
    const std::vector<std::string> made{"いぬ, ねこ", "うし うま", "", "さる,,きじ", "やま"};
    WriteIndex({"a"});
    WriteList("a", made);
    const std::optional<std::string> before = platform::ReadFileBytes(Lesson("a.txt"));
    TDumo02& form = Open();
    ASSERT_EQ(form.steps.questions.size(), 4u);
    EXPECT_EQ(form.steps.questions[1].words, (QStringList{QStringLiteral("うし"), QStringLiteral("うま")}));
    EXPECT_EQ(form.steps.questions[2].words, (QStringList{QStringLiteral("さる"), QStringLiteral("きじ")}));
    // Saved unchanged, closed and reopened twice: the same bytes.
    for (int round = 0; round < 2; ++round) {
        Run([&] {
            ClickOn(Dumo02->Button1);
            ClickOn(Dumo02->btUpdtL);
            ClickOn(Dumo02->btEnd);
        });
        EXPECT_EQ(platform::ReadFileBytes(Lesson("a.txt")), before) << round;
        Discard();
        Open();
    }
    // One question changed: only its line is written anew.
    Run([&] {
        ClickOn(Dumo02->Button1);
        ClickItem(Dumo02->LB2, 3);
        Dumo02->Memo1->SetText(QStringLiteral("かわ\r\nうみ"));
        ClickOn(Dumo02->btChangeQ);
        ClickOn(Dumo02->btUpdtL);
        ClickOn(Dumo02->btEnd);
    });
    EXPECT_EQ(ReadLines(Lesson("a.txt")),
              (std::vector<std::string>{"いぬ, ねこ", "うし うま", "", "さる,,きじ", "かわ,うみ"}));
    EXPECT_TRUE(services.messages.messages.isEmpty());
}

// A word the list file cannot hold would come back as "?": refused on "追加" and "修正", naming it.
TEST_F(Dumo02Test, WordsTheListFileCannotHoldAreRefusedNamingTheCharacter) {
    WriteIndex({"a"});
    WriteList("a", {"いぬ,ねこ"});
    const std::optional<std::string> before = platform::ReadFileBytes(Lesson("a.txt"));
    Open();
    Run([&] {
        ClickOn(Dumo02->Button1);
        Dumo02->Memo1->SetText(QStringLiteral("🍎りんご\r\nみかん"));
        ClickOn(Dumo02->btAddQ);
        ClickOn(Dumo02->btChangeQ);
        EXPECT_EQ(Dumo02->LB2->Items().ToStringList(), QStringList{QStringLiteral("いぬねこ")});
        ClickOn(Dumo02->btUpdtL);
        ClickOn(Dumo02->btEnd);
    });
    const QString refusal = QStringLiteral("保存できない文字があります: 「🍎」\n→ 「🍎りんご」");
    EXPECT_EQ(services.messages.messages, (QStringList{refusal, refusal}));
    EXPECT_EQ(platform::ReadFileBytes(Lesson("a.txt")), before);
}

TEST_F(Dumo02Test, TheLastQuestionOfAListCannotBeDeleted) {
    WriteIndex({"a"});
    WriteList("a", {"いぬ,ねこ"});
    Open();
    Run([&] {
        ClickOn(Dumo02->Button1);
        ClickOn(Dumo02->btDelQ);
        EXPECT_EQ(Dumo02->LB2->Items().Count(), 1);
        EXPECT_EQ(Dumo02->steps.questions.size(), 1u);
        ClickOn(Dumo02->btEnd);
    });
}

}  // namespace
}  // namespace velmora::lessons::testing
