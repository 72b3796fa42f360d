// The lesson opens on its word lists: the index fills the list box, the first list is selected
// and loaded, lists without their file are reported, and without an index the lesson ends.
#include <chrono>

#include "Dumo01Fixture.h"

namespace velmora::lessons::testing {
namespace {

TEST_F(Dumo01Test, OpensOnTheTaskScreenWithTheFirstListLoaded) {
    WriteIndex({"どうぶつ", "たべもの"});
    WriteList("どうぶつ", {"いぬ,い,ぬ,ね,こ", "ねこ,ね,こ,い,ぬ"});
    WriteList("たべもの", {"ぱん,ぱ,ん,い,ぬ"});
    TDumo01& form = Open();
    EXPECT_TRUE(form.LessonReady());
    EXPECT_EQ(form.LB->Items().ToStringList(), (QStringList{QStringLiteral("どうぶつ"), QStringLiteral("たべもの")}));
    EXPECT_TRUE(form.LB->Selected(0));
    EXPECT_FALSE(form.LB->Selected(1));
    ASSERT_EQ(form.steps.questions.size(), 2u);
    EXPECT_EQ(form.steps.questions[1].word, QStringLiteral("ねこ"));
    EXPECT_EQ(form.steps.questions[1].letters.size(), 4);
    EXPECT_EQ(form.steps.questionIndex, -1);
    EXPECT_EQ(form.WindowState(), ui::wsMaximized);
    EXPECT_EQ(form.Caption(), QStringLiteral("コンピュータによる個別指導＿(b)ひらがな書字の課題"));
    EXPECT_EQ(form.Label1->Caption(), QStringLiteral("ひらがな文字で組み立てよう！"));
    EXPECT_FALSE(form.PNSettings->Visible());
    EXPECT_TRUE(form.PNT->Visible());
    EXPECT_TRUE(form.btStart->Enabled());
    EXPECT_FALSE(form.btConf->Enabled());
    EXPECT_FALSE(form.btRep->Enabled());
    EXPECT_TRUE(services.messages.messages.isEmpty());
}

TEST_F(Dumo01Test, SelectingListsInTheSettingsLoadsThemInListOrder) {
    WriteIndex({"a", "b", "c"});
    WriteList("a", {"いぬ,い,ぬ,ね"});
    WriteList("c", {"", "ねこ,ね,こ,い", "くま", "  ", "さる,,", "くま,く,ま,い"});
    Open();
    const ui::TModalResult result = Run([&] {
        ClickOn(Dumo01->btPar);
        EXPECT_TRUE(Dumo01->PNSettings->Visible());
        EXPECT_FALSE(Dumo01->btStart->Enabled());
        // Ctrl-click adds lists to the selection, as the teacher does.
        const QRect third = Dumo01->LB->visualItemRect(Dumo01->LB->item(2));
        QTest::mouseClick(Dumo01->LB->viewport(), Qt::LeftButton, Qt::ControlModifier, third.center());
        const QRect second = Dumo01->LB->visualItemRect(Dumo01->LB->item(1));
        QTest::mouseClick(Dumo01->LB->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
        ClickOn(Dumo01->btSettings);
        ClickOn(Dumo01->btClose);
    });
    EXPECT_EQ(result, ui::mrClose);
    // "b" has no file: reported on each list click that selects it, and the others still load.
    const QString noFile = QStringLiteral("No file: ") + QString::fromStdString(Lesson("b.txt"));
    EXPECT_EQ(services.messages.messages, (QStringList{noFile}));
    std::vector<QString> words;
    for (const Dumo01Question& q : Dumo01->steps.questions) words.push_back(q.word);
    // Empty lines, lines without cards and a line whose fields are empty are skipped.
    EXPECT_EQ(words, (std::vector<QString>{QStringLiteral("いぬ"), QStringLiteral("ねこ"), QStringLiteral("くま")}));
}

TEST_F(Dumo01Test, WithoutAnIndexTheEntryShowsNoWindowAndReturnsOne) {
    // The entry's lesson folder is the test program's, which has no "_Dumohub/".
    bool shown = false;
    ui::testkit::When([] { return Dumo01 != nullptr && Dumo01->InModalLoop(); },
                      [&] {
                          shown = true;
                          Dumo01->Close();
                      });
    EXPECT_EQ(EvokeDumo01(), 1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Dumo01, nullptr);
    ASSERT_EQ(services.messages.messages.size(), 1);
    EXPECT_TRUE(services.messages.messages[0].startsWith(QStringLiteral("No file: ")));
    EXPECT_TRUE(services.messages.messages[0].endsWith(QStringLiteral("/_Dumohub/dumo01/qlist.txt")));
    // Titled as the lesson, not as the program that started it.
    EXPECT_EQ(services.messages.shownCaptions, (QStringList{Dumo01Policy().caption}));
    EXPECT_NE(ui::MessageCaption(), Dumo01Policy().caption) << "only while the lesson runs";
}

TEST_F(Dumo01Test, StartWithoutAWordSaysWhyNamingTheFile) {
    WriteIndex({"なし", "b"});
    WriteList("b", {"いぬ,い,ぬ"});
    TDumo01& form = Open();
    ASSERT_TRUE(form.LessonReady());
    const QString missing = QString::fromStdString(Lesson("なし.txt"));
    EXPECT_EQ(services.messages.messages, (QStringList{QStringLiteral("No file: ") + missing}));
    services.messages.messages.clear();
    Run([&] {
        ClickOn(form.btStart);
        EXPECT_TRUE(form.cards.empty());
        ClickOn(form.btClose);
    });
    EXPECT_EQ(services.messages.messages, (QStringList{QStringLiteral("単語リストのファイルがありません: ") + missing}));

    // A list whose lines hold no word: named too.
    Discard();
    WriteIndex({"b"});
    WriteList("b", {"", "いぬ"});
    services.messages.messages.clear();
    Open();
    Run([&] {
        ClickOn(Dumo01->btStart);
        ClickOn(Dumo01->btClose);
    });
    EXPECT_EQ(services.messages.messages, (QStringList{QStringLiteral("単語リストに使える単語がありません: ") +
                                                       QString::fromStdString(Lesson("b.txt"))}));
}

// A line of a hundred thousand cards: left out with one message naming it, and the lesson goes
// on with the other words at once.
TEST_F(Dumo01Test, ALineOfTooManyFieldsIsLeftOutWithOneMessage) {
    std::string huge = "いぬ";
    for (int i = 0; i < 100000; ++i) huge += ",あ";
    WriteIndex({"a"});
    WriteList("a", {huge, "ねこ,ね,こ"});
    const auto start = std::chrono::steady_clock::now();
    TDumo01& form = Open();
    Run([&] {
        ClickOn(form.btStart);
        EXPECT_EQ(DealtLetters(), (std::vector<QString>{QStringLiteral("こ"), QStringLiteral("ね")}));
        ClickOn(form.btStart);
        EXPECT_EQ(form.cards.size(), 2u);
        ClickOn(form.btClose);
    });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(services.messages.messages, (QStringList{QStringLiteral("長すぎる行は使いません: a.txt の 1 行目")}));
}

TEST_F(Dumo01Test, TheLessonSeedsTheRandomGeneratorOnceAtItsStart) {
    WriteIndex({"a"});
    WriteList("a", {"いぬ,い,ぬ", "ねこ,ね,こ"});
    TDumo01& form = Open();
    EXPECT_EQ(seeds, 1);
    Run([&] {
        ClickOn(form.btStart);
        ClickOn(form.btStart);
        ClickOn(form.btStart);
        ClickOn(form.btClose);
    });
    EXPECT_EQ(seeds, 1);
}

TEST_F(Dumo01Test, MissingIndexEndsTheLessonAtCreation) {
    TDumo01& form = Open();
    EXPECT_FALSE(form.LessonReady());
    EXPECT_EQ(services.messages.messages,
              (QStringList{QStringLiteral("No file: ") + QString::fromStdString(Lesson("qlist.txt"))}));
}

TEST_F(Dumo01Test, WordListDocumentOpensOnlyWhenItExists) {
    WriteIndex({"a"});
    WriteList("a", {"いぬ,い,ぬ"});
    Open();
    Run([&] {
        ClickOn(Dumo01->btPar);
        ClickOn(Dumo01->btPrint);
        WriteLines(Lesson("list.pdf"), {"%PDF-1.4"});
        ClickOn(Dumo01->btPrint);
        ClickOn(Dumo01->btClose);
    });
    EXPECT_EQ(services.shell.opened, (QStringList{QString::fromStdString(Lesson("list.pdf"))}));
}

}  // namespace
}  // namespace velmora::lessons::testing
