// The tracing task screen driven like a child and a teacher would: items presented with their
// model, strokes written with the mouse, checks through the fake engine, feedback, records.
#include <QBuffer>

#include "BolventFixture.h"
#include "platform/ui/Jpeg.h"

namespace velmora::tracing::testing {
using modules::StrokePoint;
namespace {

using ui::TPoint;

const std::vector<std::string> kSwitchesOff{"VelmoraInitialize",    "VelmoraSetAlphabet", "VelmoraSetJis2Kanji",
                                            "VelmoraSetNumeric",    "VelmoraSetSymbol",   "VelmoraSetGreek",
                                            "VelmoraSetPunctuation"};

class TracingItemTest : public BolventTest {
protected:
    void SetUp() override {
        BolventTest::SetUp();
        // One horizontal model stroke high up in the square.
        WriteTrace("あ", {{{400, 800}, {3600, 800}}});
        WriteTrace("い", {{{400, 800}, {3600, 800}}, {{400, 3200}, {3600, 3200}}});
        WriteTrace("う", {{{2000, 400}, {2000, 3600}}});
    }

    int W() const { return Bolvent->PB1->Width(); }
    TPoint Scaled(int x, int y) const { return {x * W() / 4000, y * W() / 4000}; }
    TPoint ModelPoint() const { return Scaled(2000, 800); }
    // A point on the ring's left side, off the cross line.
    TPoint RingPoint() const { return {W() / 2 - W() / 3, W() / 2 + 3}; }
    // Five points of a horizontal stroke in the lower half.
    std::vector<TPoint> InkStroke(int yIn4000 = 2400) const {
        std::vector<TPoint> points;
        for (int x = 1200; x <= 2000; x += 200) points.push_back(Scaled(x, yIn4000));
        return points;
    }
    QImage Area() const { return Bolvent->PB1->Image(); }

    std::vector<EngineCall> CheckCalls() const {
        std::vector<EngineCall> calls = engine.Calls();
        const auto first = std::find_if(calls.begin(), calls.end(),
                                        [](const EngineCall& c) { return c.name == "VelmoraClearBoundingBox"; });
        return {first, calls.end()};
    }
};

TEST_F(TracingItemTest, MatchDrawsTheRingPlaysTheChimeAndSavesTheItem) {
    engine.ScriptResultText(platform::Utf8ToCp932("あ").c_str());
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        EXPECT_EQ(engine.CallNames(), kSwitchesOff);
        Present(form.btStart);
        EXPECT_EQ(form.Caption(), QStringLiteral("ひらがな・漢字のなぞり書き課題 (1/1)"));
        // Presented from timers, never by sleeping: half a second, five fade frames 50 ms apart,
        // then the item takes input.
        EXPECT_TRUE(services.clock.sleeps.empty());
        EXPECT_EQ(services.clock.timers, (std::vector<std::uint32_t>{500, 50, 50, 50, 50, 0}));
        // The one model stroke in the first stroke's colour, faded in to full colour.
        EXPECT_EQ(At(Area(), ModelPoint()), Color(0x96C8FF));

        const std::vector<TPoint> stroke = InkStroke();
        Write(stroke, 1500);
        ASSERT_EQ(form.inkStrokes.size(), 1u);
        EXPECT_EQ(form.inkStrokes[0].size(), 5u);
        EXPECT_EQ(form.inkTimes[0], (std::vector<std::uint32_t>{1500, 1501, 1502, 1503, 1504}));
        EXPECT_EQ(At(Area(), stroke[2]), QColor(Qt::black));

        ClickOn(form.btCompl);
        EXPECT_EQ(At(Area(), RingPoint()), QColor(Qt::red));
        EXPECT_FALSE(form.lbL->Visible());
        EXPECT_EQ(services.sound.played, QStringList{"snd1.wav"});
        EXPECT_FALSE(form.btCompl->Enabled());
        EXPECT_FALSE(form.btDel->Enabled());
        EXPECT_EQ(form.btStart->Caption(), QStringLiteral("つぎのもんだい"));
        // "つぎのもんだい" is in front again: a click there reaches it, not "こたえあわせ".
        Present(form.btStart);
        EXPECT_EQ(services.clock.timers.size(), 12u);
        form.btEnd->Click();
    });

    // The engine: the whole area as the box, every third point of the stroke, recognise, read.
    const std::vector<EngineCall> calls = CheckCalls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[1].name, "VelmoraAddBoundingBox");
    EXPECT_EQ(calls[1].arguments, (std::vector<std::int64_t>{0, 0, W(), Bolvent->PB1->Height()}));
    EXPECT_EQ(calls[2].name, "VelmoraClearAll");
    EXPECT_EQ(calls[3].name, "VelmoraAddStroke");
    const std::vector<TPoint> stroke = InkStroke();
    EXPECT_EQ(calls[3].points, (std::vector<std::pair<std::int32_t, std::int32_t>>{{stroke[0].X, stroke[0].Y},
                                                                                   {stroke[3].X, stroke[3].Y}}));
    EXPECT_EQ(calls[4].name, "VelmoraRecognize");
    EXPECT_EQ(calls[5].name, "VelmoraGetRecognitionResult");

    const std::vector<std::string> texts = RecordFiles(".txt");
    ASSERT_EQ(texts.size(), 1u);
    std::vector<std::string> expected{
        "対象児,ろねみ太郎",  "情報,", "見本刺激の条件,なぞり書き_太線_始終点あり", "見本漢字,あ",
        "位置ﾃﾞｰﾀと時刻ﾃﾞｰﾀ", "NO.0,5"};
    for (int i = 0; i < 5; ++i) {
        expected.push_back(std::to_string(stroke[i].X) + "," + std::to_string(stroke[i].Y) + "," +
                           std::to_string(1500 + i));
    }
    EXPECT_EQ(Cp932Lines(texts[0]), expected);
    // "ﾃﾞｰﾀ" is four one-byte half-width katakana in the file.
    EXPECT_NE(platform::ReadFileBytes(texts[0])->find("\xC3\xDE\xB0\xC0"), std::string::npos);

    // The picture: the ink alone, the writing area's size, no model and no background.
    const std::vector<std::string> pictures = RecordFiles(".jpg");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].substr(0, pictures[0].size() - 4), texts[0].substr(0, texts[0].size() - 4));
    const QImage picture = ui::DecodeJpeg(QByteArray::fromStdString(*platform::ReadFileBytes(pictures[0])));
    ASSERT_EQ(picture.size(), QSize(W(), Bolvent->PB1->Height()));
    EXPECT_LT(qGray(picture.pixel(stroke[2].X, stroke[2].Y)), 60);
    EXPECT_GT(qGray(picture.pixel(ModelPoint().X, ModelPoint().Y)), 230);
    EXPECT_GT(qGray(picture.pixel(5, W() / 2 + 20)), 230);
}

TEST_F(TracingItemTest, OnlyTheFirstRecognisedCharacterDecides) {
    struct Case {
        const char* recognised;
        bool match;
    };
    const Case cases[] = {{"あ", true}, {"あい", true}, {"いあ", false}, {"", false}, {"ア", false}};
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        Present(form.btStart);
        for (const Case& c : cases) {
            engine.ScriptResultText(platform::Utf8ToCp932(c.recognised).c_str());
            Write(InkStroke(), 100);
            ClickOn(form.btCompl);
            const QString first = QString::fromUtf8(c.recognised).left(1);
            EXPECT_EQ(services.sound.played.back(), c.match ? "snd1.wav" : "snd2.wav") << c.recognised;
            EXPECT_EQ(form.lbL->Visible(), !c.match) << c.recognised;
            EXPECT_EQ(form.lbL->Caption(), first) << c.recognised;
            EXPECT_EQ(At(Area(), RingPoint()) == QColor(Qt::red), c.match) << c.recognised;
            // "もういちど": the same item again, ink and label gone, model back.
            Present(form.btRepre);
            EXPECT_TRUE(form.inkStrokes.empty());
            EXPECT_FALSE(form.lbL->Visible());
            EXPECT_NE(At(Area(), RingPoint()), QColor(Qt::red));
            EXPECT_EQ(At(Area(), ModelPoint()), Color(0x96C8FF));
            EXPECT_EQ(form.Caption(), QStringLiteral("ひらがな・漢字のなぞり書き課題 (1/1)"));
        }
        form.btEnd->Click();
    });
    EXPECT_EQ(services.sound.played.size(), std::size(cases));
    EXPECT_EQ(RecordFiles(".txt").size(), std::size(cases));
}

// A recognition that fails (the engine's record holds no text) is no answer: the child is told
// neither right nor wrong, and the last item's reading is not shown again; the item is still saved.
TEST_F(TracingItemTest, AFailedRecognitionGivesNoVerdict) {
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        Present(form.btStart);
        engine.ScriptResultText(platform::Utf8ToCp932("い").c_str());
        Write(InkStroke(), 100);
        ClickOn(form.btCompl);
        ASSERT_EQ(services.sound.played, QStringList{"snd2.wav"});
        ASSERT_TRUE(form.lbL->Visible());

        Present(form.btRepre);
        engine.ScriptResultText(nullptr);
        Write(InkStroke(), 200);
        ClickOn(form.btCompl);
        EXPECT_EQ(services.sound.played, QStringList{"snd2.wav"}) << "no sound for the failed check";
        EXPECT_FALSE(form.lbL->Visible());
        EXPECT_NE(At(Area(), RingPoint()), QColor(Qt::red));
        EXPECT_FALSE(form.btCompl->Enabled());
        form.btEnd->Click();
    });
    EXPECT_EQ(RecordFiles(".txt").size(), 2u);
}

// A stroke begun inside and run past the right and bottom edges stays part of the character: the
// box sent covers it, so the engine does not read it as a character of its own.
TEST_F(TracingItemTest, InkRunPastTheEdgeStaysInTheOneBox) {
    TBolvent& form = Open(QStringLiteral("う"));
    Run([&] {
        Present(form.btStart);
        Write(InkStroke(), 100);
        Write({Scaled(3600, 3000), Scaled(3900, 3600), Scaled(4200, 4100), Scaled(4400, 4300)}, 300);
        ASSERT_EQ(form.inkStrokes.size(), 2u);
        ClickOn(form.btCompl);
        form.btEnd->Click();
    });
    const std::vector<EngineCall> calls = CheckCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[1].name, "VelmoraAddBoundingBox");
    const TPoint farthest = Scaled(4400, 4300);
    ASSERT_GT(farthest.X, W());
    EXPECT_EQ(calls[1].arguments, (std::vector<std::int64_t>{0, 0, farthest.X, farthest.Y}));
}

TEST_F(TracingItemTest, RepaintsAndDeletionKeepTheModelUnderTheInk) {
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        Present(form.btStart);
        const std::vector<TPoint> low = InkStroke(2400);
        const std::vector<TPoint> lower = InkStroke(3200);
        Write(low, 100);
        Write(lower, 900);
        ASSERT_EQ(form.inkStrokes.size(), 2u);
        // The window is uncovered: everything is painted afresh.
        const QImage repainted = ui::testkit::Grab(form.PB1->Widget());
        EXPECT_EQ(At(repainted, ModelPoint()), Color(0x96C8FF));
        EXPECT_EQ(At(repainted, lower[2]), QColor(Qt::black));

        ClickOn(form.btDel);
        ASSERT_EQ(form.inkStrokes.size(), 1u);
        ASSERT_EQ(form.inkTimes.size(), 1u);
        EXPECT_EQ(form.inkTimes[0].front(), 100u);
        EXPECT_EQ(At(Area(), ModelPoint()), Color(0x96C8FF));
        EXPECT_EQ(At(Area(), low[2]), QColor(Qt::black));
        EXPECT_NE(At(Area(), lower[2]), QColor(Qt::black));
        EXPECT_EQ(At(form.inkBitmap.Image(), lower[2]), QColor(Qt::white));

        ClickOn(form.btDel);
        ClickOn(form.btDel);  // nothing left: nothing happens
        EXPECT_TRUE(form.inkStrokes.empty());
        EXPECT_EQ(At(Area(), ModelPoint()), Color(0x96C8FF));
        form.btEnd->Click();
    });
}

TEST_F(TracingItemTest, CaptureTakesLeftDragsOnlyWhileAnItemIsOpen) {
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        ui::testkit::Drag(form.PB1->Widget(), InkStroke());  // before the first item
        EXPECT_TRUE(form.inkStrokes.empty());
        Present(form.btStart);
        ui::testkit::Click(form.PB1->Widget(), InkStroke()[0]);  // press and release, no movement
        ui::testkit::Drag(form.PB1->Widget(), InkStroke(), Qt::RightButton);
        EXPECT_TRUE(form.inkStrokes.empty());
        Write(InkStroke(), 1500);
        ASSERT_EQ(form.inkStrokes.size(), 1u);
        EXPECT_EQ(form.inkStrokes[0].front(), (StrokePoint{InkStroke()[0].X, InkStroke()[0].Y}));
        ClickOn(form.btCompl);
        ui::testkit::Drag(form.PB1->Widget(), InkStroke(3000));  // checked: no more ink
        EXPECT_EQ(form.inkStrokes.size(), 1u);
        form.btEnd->Click();
    });
}

TEST_F(TracingItemTest, ItemsFollowTheListThenAShuffledOrder) {
    TBolvent& form = Open(QStringLiteral("あいう"));
    ASSERT_EQ(form.tasks.size(), 3u);
    Run([&] {
        EXPECT_TRUE(form.btStart->Enabled());
        EXPECT_FALSE(form.btRepre->Enabled());
        EXPECT_FALSE(form.btCompl->Enabled());
        const QString base = QStringLiteral("ひらがな・漢字のなぞり書き課題 (%1/3)");
        std::vector<std::string> firstPass;
        for (int item = 1; item <= 3; ++item) {
            Present(form.btStart);
            EXPECT_EQ(form.Caption(), base.arg(item));
            EXPECT_TRUE(form.btRepre->Enabled());
            firstPass.push_back(form.tasks[static_cast<std::size_t>(form.taskIndex)].character);
            ClickOn(form.btCompl);
        }
        EXPECT_EQ(firstPass, (std::vector<std::string>{"あ", "い", "う"}));
        Present(form.btStart);
        EXPECT_EQ(form.Caption(), base.arg(1));
        EXPECT_EQ(form.taskIndex, 0);
        std::vector<std::string> secondPass;
        for (const TASK& task : form.tasks) secondPass.push_back(task.character);
        std::sort(secondPass.begin(), secondPass.end());
        EXPECT_EQ(secondPass, (std::vector<std::string>{"あ", "い", "う"}));
        form.btEnd->Click();
    });
}

TEST_F(TracingItemTest, StrokeColoursAndDottedLines) {
    WriteTrace("え", {{{400, 400}, {3600, 400}}, {{400, 2000}, {3600, 2000}}, {{400, 3600}, {3600, 3600}}});
    // Thirteen points 240 units apart: the dotted line draws the segments to points 1-3 and 12.
    Stroke4000 dotted;
    for (int j = 0; j < 13; ++j) dotted.push_back({400 + 240 * j, 2000});
    WriteTrace("お", {dotted});
    TBolvent& form = Open(QStringLiteral("えお"));
    Run([&] {
        ChangeSettings([](TBolventPar& settings) { settings.cbSEP->SetChecked(false); });
        Present(form.btStart);
        const QImage model = form.modelBitmap.Image();
        EXPECT_EQ(At(model, Scaled(2000, 400)), Color(0x96C8FF));
        EXPECT_EQ(At(model, Scaled(2000, 2000)), Color(0xFFBBBB));
        EXPECT_EQ(At(model, Scaled(2000, 3600)), Color(0xC0C0C0));

        ClickOn(form.btCompl);
        ChangeSettings([](TBolventPar& settings) { settings.sbS2->SetDown(true); });
        // "設定完了" starts the list again: え, then お.
        Present(form.btStart);
        ClickOn(form.btCompl);
        Present(form.btStart);
        ASSERT_EQ(form.tasks[static_cast<std::size_t>(form.taskIndex)].character, "お");
        const QImage dots = form.modelBitmap.Image();
        for (int j = 1; j < 13; ++j) {
            const TPoint middle = Scaled(400 + 240 * j - 120, 2000);
            const bool drawn = j <= 3 || j == 12;
            EXPECT_EQ(At(dots, middle) == Color(0x96C8FF), drawn) << "segment to point " << j;
        }
        form.btEnd->Click();
    });
}

TEST_F(TracingItemTest, LookAndWriteHidesTheModelAfterEveryDuration) {
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        for (int k = 0; k <= 4; ++k) {
            ChangeSettings([k](TBolventPar& settings) {
                settings.sbC2->SetDown(true);
                settings.cmB1->SetItemIndex(k);
            });
            services.clock.timers.clear();
            Present(form.btStart);
            const std::uint32_t shown = 1000u + 1000u * static_cast<std::uint32_t>(k);
            EXPECT_EQ(services.clock.timers,
                      (std::vector<std::uint32_t>{500, 50, 50, 50, 50, shown, 50, 50, 50, 50, 0}))
                << k;
            EXPECT_TRUE(services.clock.sleeps.empty());
            const QColor background = At(form.backgroundBitmap.Image(), ModelPoint());
            EXPECT_EQ(At(Area(), ModelPoint()), background) << k;
            EXPECT_EQ(At(ui::testkit::Grab(form.PB1->Widget()), ModelPoint()), background) << k;
            EXPECT_TRUE(form.btCompl->Enabled());
            ClickOn(form.btCompl);
        }
        form.btEnd->Click();
    });
    EXPECT_EQ(Cp932Lines(RecordFiles(".txt").front())[2], "見本刺激の条件,見て覚えて書く_太線_始終点あり");
}

TEST_F(TracingItemTest, TheModelFadesInFromTimersWhileTheScreenTakesNoInput) {
    services.clock.AutoAdvance = 0;
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        const TPoint onModel = Scaled(1200, 800);  // off the cross lines
        ClickOn(form.btStart);
        const QColor background = At(form.backgroundBitmap.Image(), onModel);
        // Half a second of nothing: no model yet, and neither the writing area nor a button
        // takes the child's input.
        EXPECT_EQ(At(Area(), onModel), background);
        ui::testkit::Drag(form.PB1->Widget(), InkStroke());
        ClickOn(form.btCor);
        ClickOn(form.btRepre);
        EXPECT_TRUE(form.inkStrokes.empty());
        EXPECT_TRUE(services.sound.played.empty());
        services.clock.RunTimersFor(499);
        EXPECT_EQ(At(Area(), onModel), background);

        // Each frame blends the first stroke's colour (255, 200, 150) i/5 of the way from white:
        // frame 1 gives (255, 244, 234), frame 3 (255, 222, 192).
        services.clock.RunTimersFor(1);
        EXPECT_EQ(At(Area(), onModel), QColor(255, 244, 234));
        services.clock.RunTimersFor(100);
        EXPECT_EQ(At(Area(), onModel), QColor(255, 222, 192));
        EXPECT_FALSE(form.btCompl->Enabled());
        EXPECT_FALSE(form.btRepre->Enabled());

        // Frame 5 at 700 ms is the full colour, and then the item takes input.
        services.clock.RunTimersFor(99);
        EXPECT_FALSE(form.btCompl->Enabled());
        services.clock.RunTimersFor(1);
        EXPECT_EQ(At(Area(), onModel), Color(0x96C8FF));
        EXPECT_TRUE(form.btCompl->Enabled());
        EXPECT_EQ(form.itemStartTime, 700u);
        EXPECT_EQ(services.clock.RunTimers(), 0);
        Write(InkStroke(), 200);
        EXPECT_EQ(form.inkStrokes.size(), 1u);
        form.btEnd->Click();
    });
}

// Every frame of a fade is shown once and whole: the coloured left half and the model's blend,
// never the model layer's white over the background. Look-and-write with "1秒" fades the model
// in and, a second later, out again.
TEST_F(TracingItemTest, EachFadeFrameIsShownOnceOverTheBackground) {
    services.clock.AutoAdvance = 0;
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        ChangeSettings([](TBolventPar& settings) {
            settings.sbC2->SetDown(true);
            settings.cmB1->SetItemIndex(0);
        });
        ASSERT_TRUE(form.setting.leftArea);
        ASSERT_EQ(form.areaColor, 0xE0E0E0u);
        std::vector<QImage> shown;
        const ui::TNotifyEvent compose = form.PB1->OnPaint;
        form.PB1->OnPaint = [&](ui::TObject* sender) {
            compose(sender);
            shown.push_back(form.PB1->Image().copy());
        };
        ClickOn(form.btStart);
        shown.clear();

        const TPoint onModel = Scaled(1200, 800);      // the first stroke, over the coloured half
        const TPoint background = Scaled(1000, 3000);  // the coloured half, off the model and the cross
        const QColor areaColour(224, 224, 224);
        // The first stroke's colour (255, 200, 150) blended i/5 of the way from white and back.
        struct Step {
            std::uint32_t afterMs;
            QColor model;
        };
        const Step steps[] = {
            {500, QColor(255, 244, 234)}, {50, QColor(255, 233, 213)},
            {50, QColor(255, 222, 192)},  {50, QColor(255, 211, 171)},
            {50, QColor(255, 200, 150)},  {1000, QColor(255, 211, 171)},
            {50, QColor(255, 222, 192)},  {50, QColor(255, 233, 213)},
            {50, QColor(255, 244, 234)},  {50, areaColour},
        };
        int frame = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(++frame);
            shown.clear();
            services.clock.RunTimersFor(step.afterMs - 1);
            EXPECT_TRUE(shown.empty());
            services.clock.RunTimersFor(1);
            EXPECT_EQ(shown.size(), 1u);
            for (const QImage& image : shown) EXPECT_EQ(At(image, background).name(), areaColour.name());
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(At(shown.back(), onModel).name(), step.model.name());
        }
        EXPECT_TRUE(form.btCompl->Enabled());
        form.btEnd->Click();
    });
}

TEST_F(TracingItemTest, ClosingTheScreenDuringThePresentationEndsIt) {
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        ClickOn(form.btStart);
        services.clock.RunTimersFor(550);
        form.btEnd->Click();
    });
    FreeForms();
    // The frames still due belonged to the screen and go with it.
    EXPECT_EQ(services.clock.RunTimers(), 0);
}

TEST_F(TracingItemTest, TeacherButtonsOnlyPlayTheirSound) {
    TBolvent& form = Open(QStringLiteral("あ"));
    Run([&] {
        Present(form.btStart);
        Write(InkStroke(), 10);
        ClickOn(form.btCor);
        ClickOn(form.btInc);
        EXPECT_EQ(services.sound.played, (QStringList{"snd1.wav", "snd2.wav"}));
        EXPECT_EQ(form.inkStrokes.size(), 1u);
        EXPECT_TRUE(form.btCompl->Enabled());
        form.btEnd->Click();
    });
    EXPECT_TRUE(RecordFiles(".txt").empty());
}

}  // namespace
}  // namespace velmora::tracing::testing
