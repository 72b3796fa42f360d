// The input pad driven headless with the fake engine: strokes written with the mouse, the
// recognition request the button makes, the text it shows, and the writing kept over a repaint.
#include <gtest/gtest.h>

#include "FakeEngineProbe.h"
#include "StandardErrorCapture.h"
#include "modules/pad/Sorvat_main.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::pad {
namespace {

using namespace velmora::ui;
using modules::testing::EngineCall;
using modules::testing::FakeEngineProbe;
namespace kit = velmora::ui::testkit;

// "あい" and "山" in Shift-JIS.
const char* const kSjisAI = "\x82\xa0\x82\xa2";
const char* const kSjisYama = "\x8e\x52";

class PadTest : public ::testing::Test {
protected:
    void SetUp() override { kit::EnsureApplication(); }

    // A pad bound to `engine`, shown modally while `script` runs, then closed with "OK".
    TModalResult Open(const std::string& engine, const std::function<void(TSorvat&)>& script) {
        TSorvat* form = new TSorvat(engine);
        form->DoCreate();
        const TModalResult result = kit::RunModal(*form, [&] {
            script(*form);
            kit::Click(form->btPar);
        });
        form->Free();
        return result;
    }

    static std::vector<std::string> Names(const std::vector<EngineCall>& calls) {
        std::vector<std::string> names;
        for (const EngineCall& call : calls) names.push_back(call.name);
        return names;
    }

    kit::FakeServices services;
    FakeEngineProbe engine{VELMORA_FAKE_ENGINE_PATH};
};

TEST_F(PadTest, OpeningSwitchesOffAllButHiraganaAndLevelOneKanji) {
    Open(VELMORA_FAKE_ENGINE_PATH, [&](TSorvat& pad) {
        EXPECT_TRUE(pad.RecognizerReady);
        const std::vector<EngineCall> calls = engine.Calls();
        EXPECT_EQ(Names(calls),
                  (std::vector<std::string>{"VelmoraInitialize", "VelmoraSetKatakana", "VelmoraSetAlphabet",
                                            "VelmoraSetJis2Kanji", "VelmoraSetNumeric", "VelmoraSetSymbol",
                                            "VelmoraSetGreek", "VelmoraSetPunctuation"}));
        for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].arguments, std::vector<std::int64_t>{0});
        engine.Reset();
    });
    EXPECT_EQ(engine.CallNames(), std::vector<std::string>{"VelmoraClose"});
}

TEST_F(PadTest, WrittenStrokesAreRecognisedWithoutAWritingBoxAndShown) {
    Open(VELMORA_FAKE_ENGINE_PATH, [&](TSorvat& pad) {
        QWidget* pb = pad.PB1;
        kit::Drag(pb, {{20, 20}, {30, 25}, {40, 30}, {50, 35}, {60, 40}});
        kit::Click(pb, {100, 100});  // a press without movement adds no stroke
        kit::Drag(pb, {{120, 50}, {130, 150}});
        ASSERT_EQ(pad.strokes.size(), 2u);
        EXPECT_EQ(pad.strokes[1], (modules::StrokePoints{{120, 50}, {130, 150}}));
        EXPECT_EQ(kit::Shown(pb).pixelColor(40, 30), QColor(Qt::black));

        engine.Reset();
        engine.ScriptResultText(kSjisAI);
        kit::Click(pad.Button1);
        EXPECT_EQ(pad.Button1->Caption(), QStringLiteral("あい"));
        const std::vector<EngineCall> calls = engine.Calls();
        EXPECT_EQ(Names(calls),
                  (std::vector<std::string>{"VelmoraClearBoundingBox", "VelmoraClearAll", "VelmoraAddStroke",
                                            "VelmoraAddStroke", "VelmoraRecognize", "VelmoraGetRecognitionResult"}));
        // Every third point, starting with the first.
        ASSERT_EQ(calls.size(), 6u);
        EXPECT_EQ(calls[2].points, (std::vector<std::pair<std::int32_t, std::int32_t>>{{20, 20}, {50, 35}}));
        EXPECT_EQ(calls[3].points, (std::vector<std::pair<std::int32_t, std::int32_t>>{{120, 50}}));

        // Strokes accumulate: the next press sends all three.
        kit::Drag(pb, {{200, 200}, {210, 220}});
        engine.Reset();
        engine.ScriptResultText(kSjisYama);
        kit::Click(pad.Button1);
        int strokesSent = 0;
        for (const EngineCall& call : engine.Calls()) strokesSent += call.name == "VelmoraAddStroke";
        EXPECT_EQ(strokesSent, 3);
        EXPECT_EQ(pad.Button1->Caption(), QStringLiteral("山"));

        // Text on two lines keeps both.
        engine.ScriptResultText("\x82\xa0\r\n\x8e\x52");
        kit::Click(pad.Button1);
        EXPECT_EQ(pad.Button1->Caption(), QStringLiteral("あ\n山"));
    });
}

TEST_F(PadTest, ARepaintDrawsTheWritingAgain) {
    Open(VELMORA_FAKE_ENGINE_PATH, [&](TSorvat& pad) {
        kit::Drag(pad.PB1, {{30, 60}, {150, 60}});
        pad.PB1->repaint();
        const QImage shown = kit::Shown(pad.PB1);
        EXPECT_EQ(shown.pixelColor(90, 60), QColor(Qt::black));
        EXPECT_EQ(shown.pixelColor(90, 150), QColor(Qt::white));
        // The background itself stays clean.
        EXPECT_EQ(pad.padBitmap.Canvas().Pixel(90, 60), clWhite);
    });
}

TEST_F(PadTest, WithoutTheEngineTheButtonDoesNothing) {
    engine.Reset();
    Open("/nonexistent/Recog/libVelmoraRecognizer.so", [&](TSorvat& pad) {
        EXPECT_FALSE(pad.RecognizerReady);
        kit::Drag(pad.PB1, {{30, 60}, {150, 60}});
        kit::Click(pad.Button1);
        EXPECT_EQ(pad.Button1->Caption(), QStringLiteral("Button1"));
    });
    EXPECT_TRUE(engine.CallNames().empty());
}

TEST_F(PadTest, AFailedInitialisationIsNotClosed) {
    engine.ScriptInitialize(0);
    Open(VELMORA_FAKE_ENGINE_PATH, [&](TSorvat& pad) {
        EXPECT_FALSE(pad.RecognizerReady);
        kit::Click(pad.Button1);
    });
    EXPECT_EQ(engine.CallNames(), std::vector<std::string>{"VelmoraInitialize"});
}

TEST_F(PadTest, AModelThatDoesNotLoadIsNamedOnTheStandardError) {
    const std::string failure = "cannot be opened: /opt/dist/Recog/\u30E2\u30C7\u30EB.mmf";
    engine.ScriptInitialize(0);
    engine.ScriptLoadFailure(failure.c_str());
    modules::testing::StandardErrorCapture standardError;
    Open(VELMORA_FAKE_ENGINE_PATH, [&](TSorvat& pad) { EXPECT_FALSE(pad.RecognizerReady); });
    EXPECT_EQ(standardError.Text(), "認識エンジンのモデルを読み込めませんでした: " + failure + "\n");
}

// The layout worked out by hand for the designed client area of 740 × 420:
// S(v) = v × 420 / 1024 truncated, so S(720) = 295, S(20) = 8, S(5) = 2, S(250) = 102,
// S(120) = 49 and S(-40) = -16 (toward zero, not -17).
TEST_F(PadTest, ThePadIsASquareCentredInTheClientArea) {
    const TModalResult result = Open(VELMORA_FAKE_ENGINE_PATH, [&](TSorvat& pad) {
        EXPECT_EQ(pad.ClientWidth(), 740);
        EXPECT_EQ(pad.ClientHeight(), 420);
        EXPECT_EQ(pad.PN1->BoundsRect(), Rect(222, 62, 222 + 295, 62 + 295));
        // Inside the panel's bevel of 3.
        EXPECT_EQ(pad.PB1->Width(), 289);
        EXPECT_EQ(pad.PB1->Height(), 289);
        EXPECT_EQ(pad.padBitmap.Width(), 289);
        EXPECT_EQ(pad.padBitmap.Height(), 289);
        EXPECT_EQ(pad.PB1->Canvas().Pen.Width, 8);
        EXPECT_EQ(pad.btPar->BoundsRect(), Rect(2, 2, 2 + 102, 2 + 49));
        EXPECT_EQ(pad.btPar->Font().Height(), -16);
        // The recognition button keeps its designed place.
        EXPECT_EQ(pad.Button1->BoundsRect(), Rect(521, 272, 521 + 184, 272 + 135));
    });
    EXPECT_EQ(result, mrOk);
}

// The entry as a launcher calls it: the pad is the exported form while it is open, at the
// screen's top-left corner, and is destroyed when it closes.
TEST_F(PadTest, TheEntryShowsThePadAndDestroysItAfterwards) {
    bool seen = false;
    kit::When([] { return Sorvat != nullptr && Sorvat->InModalLoop(); },
              [&] {
                  seen = true;
                  EXPECT_EQ(Sorvat->Left(), 0);
                  EXPECT_EQ(Sorvat->Top(), 0);
                  EXPECT_EQ(Sorvat->Caption(), QStringLiteral("Sorvat"));
                  kit::Click(Sorvat->btPar);
              });
    EvokeSorvat();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Sorvat, nullptr);
}

}  // namespace
}  // namespace velmora::pad
