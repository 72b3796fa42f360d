// Presenting a word, dealing its cards, dragging them into the answer area and checking the
// order, "もういちど", and the number of cards.
#include "Dumo01Fixture.h"

namespace velmora::lessons::testing {
namespace {

// The caption btStart carries once a word has been dealt.
const QString kNext = QStringLiteral("つぎのもんだい");

// Each test opens the form on a list it writes itself, drives it inside Run, and may still read
// the form afterwards, because closing does not free it.
class Dumo01TaskTest : public Dumo01Test {
protected:
    // The index and the list must be on disk before the form opens, since the words reach it
    // through these files.
    void OpenWith(const std::vector<std::string>& lines) {
        WriteIndex({"list"});
        WriteList("list", lines);
        OpenOn(kWideWidth, kWideHeight);
    }
    // The full path played for a word or a letter; the chime and the buzz are compared by bare
    // name instead.
    QString Sound(const QString& text) const {
        return QString::fromStdString(Hub("sound/")) + text + QStringLiteral(".wav");
    }
    static QColor ImAt(int x, int y) { return Dumo01->Im->Picture().DrawingImage().pixelColor(x, y); }
};

TEST_F(Dumo01TaskTest, StartDealsTheWordsCardsWithItsPictureAndSound) {
    OpenWith({"いぬ,い,ぬ,ね,こ,く,ま,さ,る,か,め,と,り,ぞ"});
    WritePicture("いぬ", QColor(200, 0, 0));
    Run([&] {
        ClickOn(Dumo01->btStart);
        ClickOn(Dumo01->btClose);
    });
    TDumo01& form = *Dumo01;
    EXPECT_EQ(form.Caption(), QStringLiteral("ひらがな文字の組み立て課題(1/1)"));
    // Thirteen letters follow the word, and a card is made for each of them, dealt or not.
    ASSERT_EQ(form.cards.size(), 13u);
    // The default of 12 choices: the first twelve cards of the line, the last two stay hidden.
    EXPECT_EQ(DealtLetters(), Sorted(form.steps.questions[0].letters.mid(0, 12)));
    EXPECT_FALSE(form.cards[12]->Visible());
    EXPECT_TRUE(form.cards[12]->Caption().isEmpty());
    // Rows of six, half a card apart, the second row at three fifths of the task panel.
    const int s = S(96);
    EXPECT_EQ(form.cards[0]->Width(), s);
    // One step is a card plus half a card of gap: a card 96 wide puts the next one 144 further
    // right.
    EXPECT_EQ(form.cards[1]->Left() - form.cards[0]->Left(), s * 3 / 2);
    EXPECT_EQ(form.cards[6]->Top(), form.PNT->Height() * 3 / 5);
    EXPECT_EQ(form.cards[0]->Top(), form.cards[6]->Top() - s * 3 / 2);
    EXPECT_EQ(form.cards[6]->Left(), form.cards[0]->Left());
    // The whole list is compared, so dealing the cards must add no sound of its own.
    EXPECT_EQ(services.sound.played, (QStringList{Sound(QStringLiteral("いぬ"))}));
    EXPECT_TRUE(form.btConf->Enabled());
    EXPECT_TRUE(form.btRep->Enabled());
    EXPECT_EQ(form.btStart->Caption(), kNext);
    // The picture was written as 200, 0, 0; asking only for a clear red lets small colour shifts
    // pass.
    const QColor middle = ImAt(form.Im->Width() / 2, form.Im->Height() / 2);
    EXPECT_GT(middle.red(), 150);
    EXPECT_LT(middle.green(), 60);
}

// No picture is written for ねこ, so the form must draw the word itself, without a message or an
// exception.
TEST_F(Dumo01TaskTest, MissingPictureShowsTheWordAndTheLessonGoesOn) {
    OpenWith({"ねこ,ね,こ,い,ぬ"});
    Run([&] {
        ClickOn(Dumo01->btStart);
        ClickOn(Dumo01->btClose);
    });
    TDumo01& form = *Dumo01;
    EXPECT_TRUE(services.messages.messages.isEmpty());
    EXPECT_TRUE(services.messages.exceptions.isEmpty());
    const QImage picture = form.Im->Picture().DrawingImage();
    // Counts dark pixels in the lower half only. An empty image has no rows to scan, so the count
    // stays 0 and the test fails.
    int dark = 0;
    for (int y = picture.height() / 2; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20) << "the word is written in the frame";
    EXPECT_EQ(services.sound.played, (QStringList{Sound(QStringLiteral("ねこ"))}));
    EXPECT_TRUE(form.btConf->Enabled());
    EXPECT_EQ(form.btStart->Caption(), kNext);
}

// The cards are dropped as な, さ, か but lie at 0.7, 0.2 and 0.45 of the area, so reading from the
// left gives さかな: the place decides, not the order of the drags.
TEST_F(Dumo01TaskTest, RightOrderTurnsTheAnswerRedAndPlaysTheChime) {
    OpenWith({"さかな,さ,か,な,い,ぬ,ね"});
    Run([&] {
        ClickOn(Dumo01->btStart);
        // The same letter order in the area, with a distracting card left outside.
        DragCard(CardWith(QStringLiteral("な")), InAnswer(0.7));
        DragCard(CardWith(QStringLiteral("さ")), InAnswer(0.2));
        DragCard(CardWith(QStringLiteral("か")), InAnswer(0.45));
        // Lands 60 above the area but between its sides, so only its height keeps it out of the
        // answer.
        DragCard(CardWith(QStringLiteral("ね")), {Dumo01->AnswerArea().Left + 30, Dumo01->AnswerArea().Top - 60});
        // Drops the word's own sound, so that the list holds only what the check plays.
        services.sound.played.clear();
        ClickOn(Dumo01->btConf);
        ClickOn(Dumo01->btClose);
    });
    EXPECT_EQ(services.sound.played, (QStringList{QStringLiteral("snd1.wav")}));
    EXPECT_FALSE(Dumo01->btConf->Enabled());
    for (const char* letter : {"さ", "か", "な"})
        EXPECT_EQ(CardWith(QString::fromUtf8(letter))->Font().Color(), ui::clRed);
    for (const char* letter : {"ね", "い", "ぬ"})
        EXPECT_EQ(CardWith(QString::fromUtf8(letter))->Font().Color(), ui::clBlack);
}

// The first check reads かさな and plays snd2.wav. The button has to stay enabled after it, or the
// second check, which reads さかな, would play nothing.
TEST_F(Dumo01TaskTest, WrongOrderPlaysTheBuzzAndLeavesTheCards) {
    OpenWith({"さかな,さ,か,な,い,ぬ,ね"});
    // Filled in the order さ, か, な, so index 2 is な, the one card the second try does not move.
    std::vector<ui::TPoint> placed;
    Run([&] {
        ClickOn(Dumo01->btStart);
        DragCard(CardWith(QStringLiteral("か")), InAnswer(0.2));
        DragCard(CardWith(QStringLiteral("さ")), InAnswer(0.45));
        DragCard(CardWith(QStringLiteral("な")), InAnswer(0.7));
        for (const char* letter : {"さ", "か", "な"}) {
            const ui::TPanel* card = CardWith(QString::fromUtf8(letter));
            placed.push_back({card->Left(), card->Top()});
        }
        services.sound.played.clear();
        ClickOn(Dumo01->btConf);
        // The child may try again: the same cards, put right.
        DragCard(CardWith(QStringLiteral("か")), InAnswer(0.55));
        DragCard(CardWith(QStringLiteral("さ")), InAnswer(0.3));
        ClickOn(Dumo01->btConf);
        ClickOn(Dumo01->btClose);
    });
    EXPECT_EQ(services.sound.played, (QStringList{QStringLiteral("snd2.wav"), QStringLiteral("snd1.wav")}));
    EXPECT_FALSE(Dumo01->btConf->Enabled());
    const ui::TPanel* na = CardWith(QStringLiteral("な"));
    EXPECT_EQ(ui::TPoint({na->Left(), na->Top()}), placed[2]) << "a card not moved stays where it was";
}

// A card counts by its centre, which must lie strictly inside the area. Setting the bounds
// directly, without the mouse, hits the border to the pixel.
TEST_F(Dumo01TaskTest, CardsOnTheAreasBorderOrOutsideDoNotCount) {
    OpenWith({"いぬ,い,ぬ,ね"});
    Run([&] {
        ClickOn(Dumo01->btStart);
        const ui::TRect area = Dumo01->AnswerArea();
        ui::TPanel* i = CardWith(QStringLiteral("い"));
        ui::TPanel* nu = CardWith(QStringLiteral("ぬ"));
        // "い" with its centre exactly on the left border, "ぬ" well inside.
        i->SetBounds(area.Left - i->Width() / 2, area.Top + 10, i->Width(), i->Height());
        nu->SetBounds(area.Left + 200, area.Top + 10, nu->Width(), nu->Height());
        ClickOn(Dumo01->btConf);
        // One pixel further right brings the centre inside: for a card 96 wide the left edge goes
        // from 48 to 47 before the border, and the answer reads いぬ.
        i->SetLeft(area.Left - i->Width() / 2 + 1);
        ClickOn(Dumo01->btConf);
        ClickOn(Dumo01->btClose);
    });
    // The first sound is the word's own, from the start button, so the comparison skips it.
    EXPECT_EQ(services.sound.played.mid(1), (QStringList{QStringLiteral("snd2.wav"), QStringLiteral("snd1.wav")}));
}

// The second こ card goes left and the first goes right, and the answer still passes, because
// letters are compared and not the cards that carry them.
TEST_F(Dumo01TaskTest, EqualLeftsReadTheEarlierCardFirstAndSameLettersSwap) {
    OpenWith({"ここ,こ,こ,い"});
    Run([&] {
        ClickOn(Dumo01->btStart);
        const ui::TRect area = Dumo01->AnswerArea();
        // Either "こ" card goes in either place.
        CardWith(QStringLiteral("こ"), 1)->SetBounds(area.Left + 40, area.Top + 10, 96, 96);
        CardWith(QStringLiteral("こ"), 0)->SetBounds(area.Left + 300, area.Top + 10, 96, 96);
        ClickOn(Dumo01->btConf);
        ClickOn(Dumo01->btClose);
    });
    EXPECT_EQ(services.sound.played.mid(1), (QStringList{QStringLiteral("snd1.wav")}));
}

// The card must stop at the panel's edge however far the pointer goes. With a panel 1000 wide and
// a card 96 wide the left edge stops at 903 on the way right, and at 0 on the way back.
TEST_F(Dumo01TaskTest, DraggingStaysInsideTheTaskPanel) {
    OpenWith({"いぬ,い,ぬ,ね"});
    Run([&] {
        ClickOn(Dumo01->btStart);
        ui::TPanel* card = CardWith(QStringLiteral("ね"));
        const ui::TPoint grab{card->Left() + 10, card->Top() + 10};
        ui::testkit::Drag(Dumo01->PNT->Widget(), {grab, {grab.X + 5000, grab.Y + 5000}});
        EXPECT_EQ(card->Left(), Dumo01->PNT->Width() - card->Width() - 1);
        EXPECT_EQ(card->Top(), Dumo01->PNT->Height() - card->Height() - 1);
        // The card has moved, so the grabbing point is taken from its new place.
        const ui::TPoint again{card->Left() + 10, card->Top() + 10};
        ui::testkit::Drag(Dumo01->PNT->Widget(), {again, {-4000, -4000}});
        EXPECT_EQ(card->Left(), 0);
        EXPECT_EQ(card->Top(), 0);
        ClickOn(Dumo01->btClose);
    });
}

// btRep deals the current word again under the same number, while btStart moves on and wraps from
// 2/2 to 1/2.
TEST_F(Dumo01TaskTest, AgainDealsTheSameWordAnewAndNextGoesOn) {
    OpenWith({"いぬ,い,ぬ,ね,こ,く,ま", "ねこ,ね,こ,い,ぬ,く,ま"});
    QStringList captions;
    std::vector<QString> firstDeal, againDeal;
    Run([&] {
        ClickOn(Dumo01->btStart);
        captions << Dumo01->Caption();
        const QString word = Dumo01->steps.questions[0].word;
        firstDeal = DealtLetters();
        // Puts a card in the answer area so that the new deal has something to clear away.
        DragCard(Dumo01->cards[0], InAnswer(0.5));
        ClickOn(Dumo01->btRep);
        captions << Dumo01->Caption();
        againDeal = DealtLetters();
        EXPECT_EQ(Dumo01->steps.questions[static_cast<std::size_t>(Dumo01->steps.questionIndex)].word, word);
        // Every card is back in the rows above the answer area.
        for (const ui::TPanel* card : Dumo01->cards) EXPECT_LT(card->Top(), Dumo01->AnswerArea().Top);
        ClickOn(Dumo01->btStart);
        captions << Dumo01->Caption();
        ClickOn(Dumo01->btStart);
        captions << Dumo01->Caption();
        ClickOn(Dumo01->btClose);
    });
    EXPECT_EQ(firstDeal, againDeal);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("ひらがな文字の組み立て課題(1/2)"),
                                     QStringLiteral("ひらがな文字の組み立て課題(1/2)"),
                                     QStringLiteral("ひらがな文字の組み立て課題(2/2)"),
                                     QStringLiteral("ひらがな文字の組み立て課題(1/2)")}));
    // One sound for each of the four deals: start, again, and next twice. The drag adds none.
    EXPECT_EQ(services.sound.played.size(), 4);
}

// Four cards only suit words of fewer than four letters, so らいおん and にんじん are skipped and いぬ and
// さかな remain.
TEST_F(Dumo01TaskTest, FourCardsPassOverWordsOfFourLettersOrMore) {
    OpenWith({"らいおん,ら,い,お,ん,あ,か", "いぬ,い,ぬ,ね,こ,く,ま", "にんじん,に,ん,じ,ん,あ",
              "さかな,さ,か,な,い,ぬ,ね"});
    std::vector<QString> shown;
    Run([&] {
        ClickOn(Dumo01->btPar);
        Dumo01->RG->Button(0)->click();
        ClickOn(Dumo01->btSettings);
        for (int i = 0; i < 8; ++i) {
            ClickOn(Dumo01->btStart);
            shown.push_back(Dumo01->steps.questions[static_cast<std::size_t>(Dumo01->steps.questionIndex)].word);
            EXPECT_EQ(DealtLetters().size(), 4u);
        }
        ClickOn(Dumo01->btClose);
    });
    EXPECT_EQ(Dumo01->Choices(), 4);
    for (const QString& word : shown) EXPECT_LT(LetterCount(word), 4) << word.toStdString();
    // Eight steps over two fitting words show each of them four times.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), QStringLiteral("いぬ")), 4);
    EXPECT_TRUE(services.messages.messages.isEmpty());
}

// Both words have four letters, so neither fits four cards. The search must end with a single
// message naming the number, and deal nothing.
TEST_F(Dumo01TaskTest, NoWordFittingTheCardsEndsWithAMessage) {
    OpenWith({"らいおん,ら,い,お,ん,あ,か", "にんじん,に,ん,じ,ん,あ"});
    Run([&] {
        Dumo01->RG->SetItemIndex(0);
        ClickOn(Dumo01->btStart);
        ClickOn(Dumo01->btClose);
    });
    ASSERT_EQ(services.messages.messages.size(), 1);
    EXPECT_TRUE(services.messages.messages[0].contains(QStringLiteral("4")));
    EXPECT_TRUE(Dumo01->cards.empty());
    EXPECT_TRUE(services.sound.played.isEmpty());
}

// Twelve cards are the default but the line has three; they are dealt with no repeats to fill the
// rows.
TEST_F(Dumo01TaskTest, ALineWithFewerCardsThanChosenDealsTheCardsItHas) {
    OpenWith({"いぬ,い,ぬ,ね"});
    Run([&] {
        ClickOn(Dumo01->btStart);
        ClickOn(Dumo01->btClose);
    });
    EXPECT_EQ(DealtLetters(), (std::vector<QString>{QStringLiteral("い"), QStringLiteral("ぬ"), QStringLiteral("ね")}));
}

// Pointing at a card says its letter while rb1 is checked, and checking rb2 silences it.
TEST_F(Dumo01TaskTest, CardsSayTheirLetterOnlyWhenChosen) {
    OpenWith({"いぬ,い,ぬ,ね"});
    Run([&] {
        ClickOn(Dumo01->btStart);
        services.sound.played.clear();
        ui::TPanel* card = CardWith(QStringLiteral("ね"));
        ui::testkit::MoveTo(Dumo01->PNT->Widget(), {card->Left() + 5, card->Top() + 5});
        // Leaving the card plays nothing, and makes the later move a fresh entry.
        ui::testkit::MoveTo(Dumo01->PNT->Widget(), {2, 2});
        EXPECT_EQ(services.sound.played.size(), 1);
        Dumo01->rb2->SetChecked(true);
        EXPECT_FALSE(Dumo01->rb1->Checked());
        ui::testkit::MoveTo(Dumo01->PNT->Widget(), {card->Left() + 5, card->Top() + 5});
        ClickOn(Dumo01->btClose);
    });
    EXPECT_EQ(services.sound.played, (QStringList{Sound(QStringLiteral("ね"))}));
}

TEST_F(Dumo01TaskTest, ClicksQueuedWhileAWordIsPresentedAreDropped) {
    OpenWith({"いぬ,い,ぬ,ね"});
    Run([&] {
        ClickOn(Dumo01->btStart);
        services.sound.played.clear();
        // A click on "こたえあわせ" waiting in the queue when the next word is presented.
        QWidget* conf = Dumo01->btConf->Widget();
        const ui::TPoint middle{conf->width() / 2, conf->height() / 2};
        // Both events wait in the queue while Click() below runs the handler. If they survived,
        // btConf, enabled since the first deal, would check an empty answer and add a sound.
        ui::testkit::PostMouseEvent(conf, QEvent::MouseButtonPress, middle);
        ui::testkit::PostMouseEvent(conf, QEvent::MouseButtonRelease, middle);
        Dumo01->btStart->Click();
        // Delivers whatever is still queued, so a click that was not dropped would show up in the
        // sounds.
        ui::testkit::ProcessEvents();
        ClickOn(Dumo01->btClose);
    });
    EXPECT_EQ(services.sound.played, (QStringList{Sound(QStringLiteral("いぬ"))})) << "no answer check ran";
}

// The cursor stays crArrow after a drag while the form lives; freeing the form must put crDefault
// back.
TEST_F(Dumo01TaskTest, DraggingCursorIsGivenBackWithTheForm) {
    OpenWith({"いぬ,い,ぬ,ね"});
    Run([&] {
        ClickOn(Dumo01->btStart);
        DragCard(CardWith(QStringLiteral("ね")), InAnswer(0.5));
        EXPECT_EQ(ui::Screen().Cursor(), ui::crArrow);
        ClickOn(Dumo01->btClose);
    });
    Dumo01->Free();
    // The global would otherwise still point at the freed form.
    Dumo01 = nullptr;
    EXPECT_EQ(ui::Screen().Cursor(), ui::crDefault);
}

}  // namespace
}  // namespace velmora::lessons::testing
