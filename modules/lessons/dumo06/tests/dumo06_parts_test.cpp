// The kanji parts lesson on its real form: the model and its parts scattered with dummies of the
// same grade, dragging parts into the answer box in order, "できた！", the fade, and kanji that
// cannot be drawn.
#include <QImage>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <tuple>

#include "Dumo06_main.h"
#include "platform/core/TextEncoding.h"
#include "modules/shared/ScaleToHeight.h"
#include "testing/LessonFixture.h"
#include "testing/LessonLayout.h"

namespace velmora::lessons::testing {
namespace {

using Ends = std::vector<int>;

class Dumo06Test : public LessonFixture<TDumo06, Dumo06> {
protected:
    std::string LessonFolderName() const override { return "dumo06"; }

    // The part table: kanji, grade, part ends.
    void WriteTable(const std::vector<std::tuple<std::string, int, Ends>>& entries) const {
        std::vector<std::string> lines;
        for (const auto& [kanji, grade, ends] : entries) {
            lines.push_back(kanji);
            lines.push_back(',' + std::to_string(grade));
            std::string endLine;
            for (const int end : ends) endLine.append(1, ',').append(std::to_string(end));
            lines.push_back(endLine);
        }
        WriteLines(Lesson("KJBlock.txt"), lines);
    }

    // A trace of `count` level strokes, stroke j at height 400 + 300 j of the 4000-unit square.
    void WriteTrace(const std::string& kanji, int count) const {
        std::vector<std::string> lines{"\"画数\"", std::to_string(count), "unused"};
        for (int j = 0; j < count; ++j) {
            lines.insert(lines.end(), {"2", "400", std::to_string(400 + 300 * j), "3600", std::to_string(400 + 300 * j)});
        }
        WriteLines(program_ + "traces/" + kanji + ".txt", lines);
    }

    // Grade 1: 林 (two parts), 森 (six), 木 and 休; grade 2: 明 alone.
    void WriteKanji() const {
        WriteTable({{"林", 1, {4, 8}},
                    {"森", 1, {1, 2, 3, 4, 5, 6}},
                    {"木", 1, {4}},
                    {"休", 1, {2, 6}},
                    {"明", 2, {4, 8}}});
        for (const auto& [kanji, strokes] : std::vector<std::pair<std::string, int>>{
                 {"林", 8}, {"森", 6}, {"木", 4}, {"休", 6}, {"明", 8}})
            WriteTrace(kanji, strokes);
    }

    void OpenWith(const std::vector<std::string>& lines) {
        WriteIndex({"a"});
        WriteList("a", lines);
        // A window as wide for its height as a wide screen gives, where the unit follows the
        // client height.
        OpenOn(1800, 900);
    }

    // The layout unit of a form opened by OpenWith.
    static int S(int v) { return modules::ScaleToHeight(v, Dumo06->ClientHeight()); }

    // The row a stroke of the test traces lies on in a box of `size` pixels.
    static int StrokeRow(int j, int size) { return static_cast<int>((400 + 300 * j) * size * 0.00025); }

    static ui::TImage* ImageTagged(int tag, int skip = 0) {
        for (ui::TImage* image : Dumo06->partImages) {
            if (image->Tag == tag && skip-- == 0) return image;
        }
        ADD_FAILURE() << "no image tagged " << tag;
        return nullptr;
    }

    // Drags the image by its middle so that its top-left corner ends at `to` (form coordinates).
    static void DragImageTo(ui::TImage* image, ui::TPoint to) {
        if (image == nullptr) return;
        const ui::TPoint grab{image->Width() / 2, image->Height() / 2};
        const ui::TPoint from{image->Left() + grab.X, image->Top() + grab.Y};
        const ui::TPoint end{to.X + grab.X, to.Y + grab.Y};
        ui::testkit::Drag(Dumo06->Widget(), {from, {(from.X + end.X) / 2, (from.Y + end.Y) / 2}, end});
    }

    static void DropOnAnswer(ui::TImage* image) {
        DragImageTo(image, {Dumo06->PB2->Left() + 10, Dumo06->PB2->Top() + 10});
    }

    // The image's place in the row.
    static ui::TPoint SlotOf(const ui::TImage* image) {
        for (std::size_t i = 0; i < Dumo06->partImages.size(); ++i) {
            if (Dumo06->partImages[i] == image) return Dumo06->partSlots[i];
        }
        return {-1, -1};
    }
    static bool AtSlot(const ui::TImage* image) {
        const ui::TPoint slot = SlotOf(image);
        return image->Left() == slot.X && image->Top() == slot.Y;
    }

    // The colours of a paint box's row through the middle of the strokes.
    static QRgb AnswerPixel(int stroke) {
        return Dumo06->PB2->Image().pixel(Dumo06->PB2->Width() / 2, StrokeRow(stroke, Dumo06->PB->Height())) & 0xFFFFFF;
    }
    // Every colour other than white in the model paint box.
    static std::set<QRgb> ModelInk() {
        std::set<QRgb> ink;
        const QImage& image = Dumo06->PB->Image();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
                if (pixel != 0xFFFFFF) ink.insert(pixel);
            }
        }
        return ink;
    }

    QString Maru() const { return QString::fromStdString(Hub("sound_maru.wav")); }
};

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kWhite = 0xFFFFFF;

TEST_F(Dumo06Test, PartsDroppedInOrderBuildTheKanjiAndCompleteItWithRedFirstStrokes) {
    WriteKanji();
    OpenWith({"林（はやし）"});
    Run([&] {
        ClickOn(Dumo06->btAdv);
        TDumo06& form = *Dumo06;
        EXPECT_EQ(form.Current().kanji, "林");
        ASSERT_EQ(form.partImages.size(), 2u);
        EXPECT_EQ(ModelInk(), (std::set<QRgb>{kBlack}));
        EXPECT_TRUE(form.Label7->Visible());
        EXPECT_EQ(form.Label7->Caption(), QStringLiteral("はやし"));
        // A short reading stands at S(640), clear of the model panel.
        EXPECT_EQ(form.Label7->Left(), S(640));
        EXPECT_LE(form.Label7->Left() + form.Label7->Width(), form.PN->Left() - S(15));
        EXPECT_LE(form.Label4->Left() + form.Label4->Width(), form.PN->Left() - S(15));
        // One row below the model panel, centred under it.
        const int size = form.PN->Height() / 2;
        for (const ui::TImage* image : form.partImages) {
            EXPECT_EQ(image->Width(), size);
            EXPECT_EQ(image->Top(), form.PN->Top() + form.PN->Height() * 9 / 8);
        }

        ClickOn(form.btComplete);
        DropOnAnswer(ImageTagged(0));
        EXPECT_EQ(form.PB2->Tag, 1);
        EXPECT_FALSE(ImageTagged(0)->Visible());
        // The first part stands in its place within the kanji; the second is not drawn yet.
        EXPECT_EQ(AnswerPixel(0), kBlack);
        EXPECT_EQ(AnswerPixel(3), kBlack);
        EXPECT_EQ(AnswerPixel(4), kWhite);
        EXPECT_FALSE(form.KanjiComplete());
        ClickOn(form.btComplete);

        DropOnAnswer(ImageTagged(1));
        EXPECT_EQ(form.PB2->Tag, 2);
        EXPECT_TRUE(form.KanjiComplete());
        // The first stroke of every part in red, the others black.
        EXPECT_EQ(AnswerPixel(0), kRed);
        EXPECT_EQ(AnswerPixel(1), kBlack);
        EXPECT_EQ(AnswerPixel(4), kRed);
        EXPECT_EQ(AnswerPixel(7), kBlack);
        ClickOn(form.btComplete);
        ClickOn(form.btEnd);
    });
    // Silent until the kanji was complete.
    EXPECT_EQ(services.sound.played, (QStringList{Maru()}));
    EXPECT_TRUE(services.messages.messages.isEmpty());
}

TEST_F(Dumo06Test, TheReadingLabelShowsWhatTheBracketsHoldAndNothingElse) {
    WriteKanji();
    // A teacher writes a verb with its okurigana, as the editor's example "祭り（まつり）" shows.
    OpenWith({"休む（やすむ）"});
    Run([&] {
        TDumo06& form = *Dumo06;
        ClickOn(form.btAdv);
        EXPECT_EQ(form.Current().kanji, "休");
        EXPECT_EQ(form.partImages.size(), 2u);
        EXPECT_TRUE(form.Label7->Visible());
        EXPECT_EQ(form.Label7->Caption(), QStringLiteral("やすむ"));
        ClickOn(form.btEnd);
    });
}

TEST_F(Dumo06Test, AReadingThatWouldReachIntoTheModelStandsLeftOfIt) {
    WriteKanji();
    OpenWith({"林（はやしのなかのほそいみち）"});
    Run([&] {
        TDumo06& form = *Dumo06;
        ClickOn(form.btAdv);
        EXPECT_EQ(form.Label7->Caption(), QStringLiteral("はやしのなかのほそいみち"));
        ASSERT_GT(S(640) + form.Label7->Width(), form.PN->Left() - S(15)) << "long enough to reach the model";
        EXPECT_EQ(form.Label7->Left() + form.Label7->Width(), form.PN->Left() - S(30));
        ClickOn(form.btEnd);
    });
}

TEST_F(Dumo06Test, PartsOutOfOrderAndDummiesGoBackToTheirPlaces) {
    WriteKanji();
    OpenWith({"林（はやし）"});
    Run([&] {
        TDumo06& form = *Dumo06;
        form.rgDamy->SetItemIndex(3);
        ClickOn(form.btAdv);
        ASSERT_EQ(form.partImages.size(), 5u);
        EXPECT_EQ(form.partImages[0]->Tag, 0);
        EXPECT_EQ(form.partImages[1]->Tag, 1);
        for (std::size_t i = 2; i < 5; ++i) {
            EXPECT_EQ(form.partImages[i]->Tag, TDumo06::kDummyTag);
            EXPECT_TRUE(AnyInk(form.partImages[i]->Picture().Image()));
        }
        // Five places side by side, in some order.
        std::set<int> lefts;
        for (const ui::TPoint& slot : form.partSlots) lefts.insert(slot.X);
        EXPECT_EQ(lefts.size(), 5u);

        DropOnAnswer(ImageTagged(1));
        EXPECT_EQ(form.PB2->Tag, 0);
        EXPECT_TRUE(ImageTagged(1)->Visible());
        EXPECT_TRUE(AtSlot(ImageTagged(1)));
        for (int k = 0; k < 3; ++k) {
            ui::TImage* dummy = ImageTagged(TDumo06::kDummyTag, k);
            DropOnAnswer(dummy);
            EXPECT_TRUE(AtSlot(dummy));
        }
        EXPECT_EQ(form.PB2->Tag, 0);
        EXPECT_EQ(AnswerPixel(0), kWhite);
        // A part dropped beside the box goes back as well.
        DragImageTo(ImageTagged(0), {form.PB2->Left() - form.partImages[0]->Width(), form.PB2->Top()});
        EXPECT_TRUE(AtSlot(ImageTagged(0)));
        DropOnAnswer(ImageTagged(0));
        DropOnAnswer(ImageTagged(1));
        EXPECT_EQ(form.PB2->Tag, 2);
        // Dummies never complete anything.
        DropOnAnswer(ImageTagged(TDumo06::kDummyTag));
        EXPECT_EQ(form.PB2->Tag, 2);
        ClickOn(form.btEnd);
    });
}

TEST_F(Dumo06Test, EveryOneOfNineOfferedImagesCanBeDragged) {
    WriteKanji();
    OpenWith({"森（もり）"});
    Run([&] {
        TDumo06& form = *Dumo06;
        form.rgDamy->SetItemIndex(3);
        ClickOn(form.btAdv);
        ASSERT_EQ(form.partImages.size(), 9u);
        for (std::size_t i = 0; i < form.partImages.size(); ++i) {
            ui::TImage* image = form.partImages[i];
            // The row closes up to stay within the window.
            EXPECT_GE(image->Left(), 0) << "image " << i;
            EXPECT_LE(image->Left() + image->Width(), form.ClientWidth()) << "image " << i;
            const ui::TPoint to{image->Left() + 7, image->Top() - 40};
            // Held over the row, not dropped, to see it follow the mouse.
            const ui::TPoint grab{image->Left() + image->Width() / 2, image->Top() + image->Height() / 2};
            ui::testkit::Press(form.Widget(), grab);
            ui::testkit::MoveTo(form.Widget(), {grab.X + 7, grab.Y - 40});
            EXPECT_EQ(image->Left(), to.X) << "image " << i;
            EXPECT_EQ(image->Top(), to.Y) << "image " << i;
            ui::testkit::Release(form.Widget(), {grab.X + 7, grab.Y - 40});
            EXPECT_TRUE(AtSlot(image)) << "image " << i;
        }
        // The six parts in order, the last of them from beyond the eighth image.
        for (int k = 0; k < 6; ++k) DropOnAnswer(ImageTagged(k));
        EXPECT_TRUE(form.KanjiComplete());
        ClickOn(form.btEnd);
    });
}

TEST_F(Dumo06Test, TheFadeGreysTheModelInTenStepsWithoutInputAndLeavesItHidden) {
    WriteKanji();
    OpenWith({"林（はやし）", "休（やすむ）"});
    Run([&] {
        TDumo06& form = *Dumo06;
        // The settings of the editor, as the teacher leaves them.
        form.cbDisap->SetChecked(true);
        EXPECT_TRUE(form.SBar->Enabled());
        form.SBar->SetPosition(3);
        EXPECT_EQ(form.Label9->Caption(), QStringLiteral("消えるまでの時間： 3秒"));
        ClickOn(form.btAdv);
        EXPECT_TRUE(form.Timer1->Enabled());
        EXPECT_EQ(form.Timer1->Interval(), 3000);
        EXPECT_EQ(ModelInk(), (std::set<QRgb>{kBlack}));

        // The delay has passed.
        form.Timer1Timer(form.Timer1);
        EXPECT_FALSE(form.Timer1->Enabled());
        EXPECT_TRUE(form.Fading());
        const int index = form.steps.questionIndex;
        for (int i = 1; i <= 9; ++i) {
            services.clock.RunTimersFor(i == 1 ? 0 : 50);
            const QRgb grey = qRgb(i * 255 / 10, i * 255 / 10, i * 255 / 10) & 0xFFFFFF;
            EXPECT_EQ(ModelInk(), (std::set<QRgb>{grey})) << "step " << i;
            // Clicks and drags while it fades are dropped.
            ClickOn(form.btAdv);
            EXPECT_EQ(form.steps.questionIndex, index);
            ui::TImage* part = form.partImages[0];
            const ui::TPoint from{part->Left() + 5, part->Top() + 5};
            ui::testkit::Drag(form.Widget(), {from, {from.X + 30, from.Y - 30}});
            EXPECT_TRUE(AtSlot(part));
        }
        services.clock.RunTimers();
        EXPECT_FALSE(form.Fading());
        EXPECT_TRUE(form.ModelHidden());
        EXPECT_TRUE(ModelInk().empty());
        form.PB->Repaint();
        EXPECT_TRUE(ModelInk().empty());
        // The lesson takes input again; the next question shows its model.
        ClickOn(form.btAdv);
        EXPECT_EQ(form.steps.questionIndex, index + 1);
        EXPECT_FALSE(form.ModelHidden());
        EXPECT_EQ(ModelInk(), (std::set<QRgb>{kBlack}));
        ClickOn(form.btEnd);
    });
    // Timer1 as created (1000 ms, disabled at once), its 3 s delay, the fade's ten steps and the
    // fade ending, and the delay again for the next question.
    EXPECT_EQ(services.clock.timers,
              (std::vector<std::uint32_t>{1000, 3000, 0, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 3000}));
}

TEST_F(Dumo06Test, AKanjiWhoseTraceIsMissingOrTooShortIsSkippedWithOneMessage) {
    WriteKanji();
    // 男's trace holds fewer strokes than its parts end at; 字 has no trace at all.
    WriteTable({{"林", 1, {4, 8}}, {"男", 1, {5, 7}}, {"字", 1, {3, 6}}});
    WriteTrace("男", 5);
    OpenWith({"男（おとこ）", "林（はやし）"});
    Run([&] {
        TDumo06& form = *Dumo06;
        for (int click = 0; click < 4; ++click) {
            ClickOn(form.btAdv);
            EXPECT_EQ(form.Current().kanji, "林");
            EXPECT_EQ(form.partImages.size(), 2u);
        }
        ClickOn(form.btEnd);
    });
    // Four clicks pass through both questions at least twice.
    ASSERT_GE(services.messages.messages.size(), 1);
    for (const QString& message : services.messages.messages)
        EXPECT_EQ(message, QStringLiteral("Stroke trace too short\n男: 5 strokes, its parts need 7"));

    services.messages.messages.clear();
    Dumo06->Free();
    WriteList("a", {"字（じ）"});
    Open();
    Run([&] {
        ClickOn(Dumo06->btAdv);
        EXPECT_TRUE(Dumo06->model.empty());
        EXPECT_TRUE(Dumo06->Current().kanji.empty());
        EXPECT_TRUE(Dumo06->partImages.empty());
        EXPECT_TRUE(ModelInk().empty());
        ClickOn(Dumo06->btEnd);
    });
    EXPECT_EQ(services.messages.messages,
              (QStringList{QStringLiteral("File Not Found\n") + QString::fromStdString(program_ + "traces/Kana/字.txt")}));
}

TEST_F(Dumo06Test, TheDummySearchEndsWithFewerDummiesWhenTheGradeHasNoneToGive) {
    WriteKanji();
    // Grade 2 holds only 明 and 岩, whose trace is missing; grade 1 kanji are never dummies of 明.
    WriteTable({{"林", 1, {4, 8}}, {"明", 2, {4, 8}}, {"岩", 2, {3, 8}}, {"木", 1, {4}}});
    OpenWith({"明（あかるい）"});
    Run([&] {
        TDumo06& form = *Dumo06;
        form.rgDamy->SetItemIndex(3);
        ClickOn(form.btAdv);
        EXPECT_EQ(form.partImages.size(), 2u);
        ClickOn(form.btRep);
        EXPECT_EQ(form.partImages.size(), 2u);
        // The row is centred on what is offered.
        const int step = form.partImages[0]->Width() * 11 / 10;
        std::set<int> lefts{form.partSlots[0].X, form.partSlots[1].X};
        EXPECT_EQ(*lefts.begin(), (S(300) + form.Width()) / 2 - step);
        ClickOn(form.btEnd);
    });
    // The dummy without a trace is reported once, not on every draw or presentation.
    EXPECT_EQ(services.messages.messages,
              (QStringList{QStringLiteral("File Not Found\n") + QString::fromStdString(program_ + "traces/Kana/岩.txt")}));
}

TEST_F(Dumo06Test, TheEditorShowsEveryLineAsItStandsAndSavesThemAsAList) {
    WriteKanji();
    OpenWith({"林（はやし）", "no kanji", "森もり", "休む（やすむ）"});
    Run([&] {
        TDumo06& form = *Dumo06;
        EXPECT_EQ(form.steps.questions.size(), 2u);
        // The okurigana line keeps its "む" in the memo, and so in the saved list; the lines the
        // lesson cannot use stay too, marked under the memo.
        EXPECT_EQ(form.Memo1->Lines().ToStringList(),
                  (QStringList{QStringLiteral("林（はやし）"), QStringLiteral("no kanji"), QStringLiteral("森もり"),
                               QStringLiteral("休む（やすむ）")}));
        EXPECT_EQ(form.Label8->Caption(), QStringLiteral("出題に使えない行: 2、3行目"));
        ClickOn(form.btAdv);
        ClickOn(form.Button1);
        EXPECT_TRUE(form.GB->Visible());
        EXPECT_FALSE(form.PN->Visible());
        EXPECT_FALSE(form.PB2->Visible());
        EXPECT_FALSE(form.btComplete->Visible());
        EXPECT_FALSE(form.btAdv->Enabled());
        EXPECT_FALSE(form.btRep->Enabled());
        for (const ui::TImage* image : form.partImages) EXPECT_FALSE(image->Visible());

        Choose(form.rgGrade, 1);
        EXPECT_EQ(form.Memo2->Text(), QStringLiteral("明"));
        Choose(form.rgGrade, 0);
        EXPECT_EQ(form.Memo2->Text(), QStringLiteral("林森木休"));

        form.Memo1->Lines().Add(QStringLiteral("木（き）"));
        form.ED1->SetText(QStringLiteral("b"));
        ClickOn(form.btSaveL);
        EXPECT_EQ(form.LB1->Items().ToStringList(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_EQ(form.steps.questions.size(), 3u);

        ClickOn(form.Button2);
        EXPECT_TRUE(form.PN->Visible());
        EXPECT_TRUE(form.PB2->Visible());
        EXPECT_FALSE(form.GB->Visible());
        EXPECT_EQ(form.steps.questionIndex, -1);
        ClickOn(form.btEnd);
    });
    EXPECT_EQ(ReadLines(Lesson("b.txt")),
              (std::vector<std::string>{"林（はやし）", "no kanji", "森もり", "休む（やすむ）", "木（き）"}));
    EXPECT_EQ(ReadLines(Lesson("qlist.txt")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(services.messages.messages,
              QStringList{QStringLiteral("保存しました。次の行は出題に使えません。漢字１文字と読みを"
                                         "「祭り（まつり）」のように全角の（）で書いてください。"
                                         "\n2行目 「no kanji」\n3行目 「森もり」")});
}

// A line the lesson cannot use ("空(そら)" in half-width brackets) is the teacher's to mend: it
// stays in the memo and the list through every save, close and reopen; every line the teacher
// did not change keeps its bytes.
TEST_F(Dumo06Test, LinesTheLessonCannotUseSurviveSaveCloseAndReopen) {
    WriteKanji();
    const std::vector<std::string> made{"林（はやし）", "", "木(き)", "  休む（やすむ）", "休む（やすむ）"};
    OpenWith(made);
    const std::optional<std::string> before = platform::ReadFileBytes(Lesson("a.txt"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Run([&] {
            TDumo06& form = *Dumo06;
            EXPECT_EQ(form.Memo1->Lines().Count(), 5);
            EXPECT_EQ(form.Label8->Caption(), QStringLiteral("出題に使えない行: 3、4行目"));
            ClickOn(form.Button1);
            ClickOn(form.btUpdtL);
            ClickOn(form.btEnd);
        });
        EXPECT_EQ(platform::ReadFileBytes(Lesson("a.txt")), before);
        Discard();
        if (round == 0) Open();
    }
    // Mending the line clears the mark as it is typed.
    OpenOn(1800, 900);
    Run([&] {
        TDumo06& form = *Dumo06;
        ClickOn(form.Button1);
        QStringList lines = form.Memo1->Lines().ToStringList();
        lines[2] = QStringLiteral("木（き）");
        form.Memo1->Lines().Assign(lines);
        EXPECT_EQ(form.Label8->Caption(), QStringLiteral("出題に使えない行: 4行目"));
        // Many: the first three and a count, under the memo and no wider.
        form.Memo1->SetText(QStringLiteral("a\r\nb\r\nc\r\n林（はやし）\r\nd\r\ne\r\nf"));
        EXPECT_EQ(form.Label8->Caption(), QStringLiteral("出題に使えない行: 1、2、3行目ほか3行"));
        EXPECT_EQ(form.Label8->Left(), form.Memo1->Left());
        EXPECT_EQ(form.Label8->Width(), form.Memo1->Width());
        EXPECT_GE(form.Label8->Top(), form.Memo1->Top() + form.Memo1->Height());
        ClickOn(form.btEnd);
    });
}

// A list without a question to present, and text a list file cannot hold, are refused on save:
// nothing is written and the memo stays as typed.
TEST_F(Dumo06Test, SavingAListWithoutQuestionsOrWithUnsavableTextIsRefused) {
    WriteKanji();
    OpenWith({"林（はやし）"});
    const std::optional<std::string> before = platform::ReadFileBytes(Lesson("a.txt"));
    struct Case {
        const char* name;
        QString memo;
        QString message;
    };
    const QString none =
        QStringLiteral("出題できる漢字がありません。漢字１文字と読みを入力して下さい。\n例） 祭り（まつり）");
    const Case cases[] = {
        {"empty", QString(), none},
        {"blank lines", QStringLiteral("\r\n  \r\n"), none},
        {"only lines the lesson cannot use", QStringLiteral("林(はやし)\r\nはやし"), none},
        {"a radical Shift-JIS lacks", QStringLiteral("林（はやし）\r\n休（亻と木）"),
         QStringLiteral(
             "保存できない文字があります: 「亻」\n→ 「休（亻と木）」\n「亻」は「にんべん」と書いてください。")},
    };
    Run([&] {
        TDumo06& form = *Dumo06;
        ClickOn(form.Button1);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            services.messages.messages.clear();
            form.Memo1->SetText(c.memo);
            ClickOn(form.btUpdtL);
            EXPECT_EQ(services.messages.messages, QStringList{c.message});
            EXPECT_EQ(form.Memo1->Text(), c.memo);
            EXPECT_EQ(platform::ReadFileBytes(Lesson("a.txt")), before);
            form.ED1->SetText(QStringLiteral("new"));
            ClickOn(form.btSaveL);
            EXPECT_FALSE(platform::FileExists(Lesson("new.txt")));
            form.ED1->SetText(QStringLiteral("a"));
        }
        ClickOn(form.btEnd);
    });
    EXPECT_EQ(ReadLines(Lesson("qlist.txt")), (std::vector<std::string>{"a"}));
}

TEST_F(Dumo06Test, WithoutItsPartTableTheLessonEndsWithAMessage) {
    WriteIndex({"a"});
    WriteList("a", {"林（はやし）"});
    Open();
    EXPECT_FALSE(Dumo06->LessonReady());
    EXPECT_EQ(services.messages.messages,
              (QStringList{QStringLiteral("No file: ") + QString::fromStdString(Lesson("KJBlock.txt"))}));
}

// The part table as a teacher's folder may hold it. What is no readable file ends the lesson as a
// missing table does; damaged contents cost the groups they touch, never the lesson.
TEST_F(Dumo06Test, ADamagedPartTableEndsTheLessonOrCostsOnlyItsBrokenGroups) {
    const std::string table = Lesson("KJBlock.txt");
    // The table is Shift-JIS on disk.
    const auto sjis = [](const std::string& utf8) { return platform::Utf8ToCp932(utf8); };
    const std::string good = sjis("林\r\n,1\r\n,4,8\r\n");
    std::mt19937 random(6);
    std::string noise;
    for (int k = 0; k < 4000; ++k) noise += static_cast<char>(random() & 0xFF);
    std::string manyParts = sjis("森\r\n,1\r\n");
    for (int k = 1; k <= 200000; ++k) manyParts.append(1, ',').append(std::to_string(k));
    manyParts += "\r\n";
    const auto bytes = [&](std::string text) {
        return [&table, text] { ASSERT_TRUE(platform::WriteFileReplacing(table, text)); };
    };
    const struct {
        const char* name;
        std::function<void()> make;
        bool opens;
        std::vector<std::string> kanji;  // the table's kanji the lesson keeps
    } cases[] = {
        {"a sound table", bytes(good), true, {"林"}},
        {"cut inside a group", bytes(good + sjis("森\r\n,1")), true, {"林"}},
        {"invalid Shift-JIS for a grade", bytes(sjis("森\r\n,") + "\x81\xFF\r\n,4,8\r\n" + good), true, {"林"}},
        {"random bytes", bytes(noise), true, {}},
        {"huge counts",
         bytes(sjis("林\r\n,99999999999\r\n,4,8\r\n") + manyParts + sjis("木\r\n,1\r\n,2147483647\r\n") + good), true,
         {"森", "木", "林"}},
        {"a folder", [&] { std::filesystem::create_directories(table); }, false, {}},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0); }, false, {}},
        {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/urandom", table); }, false, {}},
        {"a file whose reads fail", [&] { std::filesystem::create_symlink("/proc/self/mem", table); }, false, {}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(Lesson(""));
        std::filesystem::create_directories(Lesson(""));
        c.make();
        WriteIndex({"a"});
        WriteList("a", {"林（はやし）"});
        services.messages.messages.clear();
        Open();
        EXPECT_EQ(Dumo06->LessonReady(), c.opens) << c.name;
        if (!c.opens) {
            EXPECT_EQ(services.messages.messages,
                      (QStringList{QStringLiteral("No file: ") + QString::fromStdString(table)}))
                << c.name;
        } else if (std::string(c.name) != "random bytes") {
            std::vector<std::string> kept;
            for (const BLK& block : Dumo06->blocks) kept.push_back(block.kanji);
            EXPECT_EQ(kept, c.kanji) << c.name;
        }
        Discard();
    }
}

// The lesson with the six parts of 森 and three dummies on screen, and the editor, on every
// classroom screen.
TEST_F(Dumo06Test, WholeOnEveryClassroomScreenWithNineImagesAndInTheEditor) {
    WriteKanji();
    WriteIndex({"a"});
    WriteList("a", {"森（もり）"});
    for (const ui::testkit::ScreenSize screen : ui::testkit::kClassroomScreens) {
        SCOPED_TRACE(ScreenName(screen));
        TDumo06& form = Open();
        EXPECT_TRUE(ui::testkit::ShowOnScreen(form, screen).isEmpty());
        Choose(form.rgDamy, 3);
        ClickOn(form.btAdv);
        ASSERT_EQ(form.partImages.size(), 9u);
        ASSERT_TRUE(form.Label7->Visible());
        ExpectWhole(form, "lesson", StackedEditButtons());
        ClickOn(form.Button1);
        ExpectWhole(form, "editor", StackedEditButtons());
        EXPECT_FALSE(form.Label4->Visible());
        EXPECT_FALSE(form.Label7->Visible());
        ClickOn(form.Button2);
        EXPECT_TRUE(form.Label4->Visible());
        EXPECT_TRUE(form.Label7->Visible()) << "the question is still on screen";
        Discard();
    }
}

}  // namespace
}  // namespace velmora::lessons::testing
