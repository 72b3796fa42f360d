#include <gtest/gtest.h>

#include "FakeEngineProbe.h"
#include "RecognizerSession.h"

namespace velmora::modules {
namespace {

using testing::FakeEngineProbe;

const std::string kFakeEngine = VELMORA_FAKE_ENGINE_PATH;

const std::vector<std::string> kTracingSwitches{"VelmoraSetAlphabet", "VelmoraSetJis2Kanji", "VelmoraSetNumeric",
                                                "VelmoraSetSymbol",   "VelmoraSetGreek",     "VelmoraSetPunctuation"};

std::vector<std::string> Concat(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(RecognizerSession, FormLifetimeOfTheTracingTask) {
    FakeEngineProbe probe{kFakeEngine};
    {
        RecognizerSession session;
        ASSERT_TRUE(session.Open(CategoryProfile::TracingTask));
        EXPECT_TRUE(session.RecognizerReady());
        EXPECT_EQ(probe.CallNames(), Concat({"VelmoraInitialize"}, kTracingSwitches));
        probe.Reset();
        probe.ScriptResultText("\x82\xa0\r\n\x82\xa2");
        EXPECT_EQ(session.Recognize({{{1, 1}}}, WritingArea{50, 60}), std::optional<std::string>("あ\r\nい"));
        probe.Reset();
    }
    // Destroying the form's session closes the engine once.
    EXPECT_EQ(probe.CallNames(), std::vector<std::string>{"VelmoraClose"});
}

TEST(RecognizerSession, InputPadAlsoSwitchesKatakanaOff) {
    FakeEngineProbe probe{kFakeEngine};
    RecognizerSession session;
    ASSERT_TRUE(session.Open(CategoryProfile::InputPad));
    EXPECT_EQ(probe.CallNames(), Concat({"VelmoraInitialize", "VelmoraSetKatakana"}, kTracingSwitches));
}

TEST(RecognizerSession, WithoutAnEngineNothingIsCalledAndChecksGiveNothing) {
    FakeEngineProbe probe{kFakeEngine};
    probe.ScriptInitialize(0);
    {
        RecognizerSession session;
        EXPECT_FALSE(session.Open(CategoryProfile::TracingTask));
        EXPECT_FALSE(session.RecognizerReady());
        EXPECT_FALSE(session.Recognize({{{1, 1}}}, WritingArea{50, 60}).has_value());
        session.Close();
    }
    // No switches, no check and no VelmoraClose after a failed initialisation.
    EXPECT_EQ(probe.CallNames(), std::vector<std::string>{"VelmoraInitialize"});

    RecognizerSession missing;
    EXPECT_FALSE(missing.Open(CategoryProfile::InputPad, "/nonexistent/Recog/libVelmoraRecognizer.so"));
    EXPECT_FALSE(missing.Recognize({{{1, 1}}}, std::nullopt).has_value());
}

TEST(RecognizerSession, ReopeningClosesTheFirstBinding) {
    FakeEngineProbe probe{kFakeEngine};
    RecognizerSession session;
    ASSERT_TRUE(session.Open(CategoryProfile::TracingTask));
    probe.Reset();
    ASSERT_TRUE(session.Open(CategoryProfile::TracingTask));
    EXPECT_EQ(probe.CallNames(), Concat({"VelmoraClose", "VelmoraInitialize"}, kTracingSwitches));
    session.Close();
    session.Close();
    probe.Release();
    EXPECT_FALSE(FakeEngineProbe::IsLoaded(kFakeEngine));
}

}  // namespace
}  // namespace velmora::modules
