/*
 * Follows a recognizer session from Open through Recognize to Close, watching the engine calls it
 * makes and what it prints to standard error. Open starts the engine and then switches off the
 * categories of the given profile; if it fails, later calls on the session must leave the engine
 * alone. The call sequences are read from a fake engine through its probe, and the failure text is
 * also checked against the real engine. Closing happens explicitly, on reopening, or when the
 * session is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeEngineProbe.h"
#include "RecognizerSession.h"
#include "StandardErrorCapture.h"
#include "TempFolder.h"

namespace velmora::modules {
namespace {

using testing::FakeEngineProbe;
using testing::StandardErrorCapture;

const std::string kFakeEngine = VELMORA_FAKE_ENGINE_PATH;

// The order matters, since whole call records are compared with this list.
const std::vector<std::string> kTracingSwitches{"VelmoraSetAlphabet", "VelmoraSetJis2Kanji", "VelmoraSetNumeric",
                                                "VelmoraSetSymbol",   "VelmoraSetGreek",     "VelmoraSetPunctuation"};

// Takes the head by value, so the shared list passed as tail stays unchanged.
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
        // The engine hands over two-byte characters, and the session must return them as UTF-8
        // with the CR LF between them kept.
        probe.ScriptResultText("\x82\xa0\r\n\x82\xa2");
        EXPECT_EQ(session.Recognize({{{1, 1}}}, WritingArea{50, 60}), std::optional<std::string>("あ\r\nい"));
        // Clears the record inside the block, so that only what the session's destructor calls is
        // left for the check after it.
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

// Recognize gives nullopt and not an empty string, so a caller can tell "no engine" from "nothing
// recognized". The explicit Close, followed by the destructor, must add no call either.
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

// The old engine is closed before the new one starts, and the switches are sent again, since the
// new binding begins without them. The second Close runs on an already closed session and must do
// no harm.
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

const std::string kRecognitionOff = "認識エンジンのモデルを読み込めませんでした";

// A failed start prints one line: the fixed message, then ": " and the engine's text if there is
// any. A successful start or a library that cannot be loaded prints nothing and keeps nullopt. An
// engine without the load failure entry keeps "" and prints the fixed message alone.
TEST(RecognizerSession, AFailedInitializationIsPrintedWithTheEnginesText) {
    struct Case {
        const char* engine;
        int initializeResult;
        const char* failureText;
        std::optional<std::string> failure;  // what the session keeps
        std::string printed;
    };
    const std::string missingFile = "model file is missing: /opt/dist/Recog/context.mmf";
    const Case cases[] = {
        {VELMORA_FAKE_ENGINE_PATH, 0, missingFile.c_str(), missingFile, kRecognitionOff + ": " + missingFile + "\n"},
        {VELMORA_FAKE_ENGINE_PATH, 0, "", "", kRecognitionOff + "\n"},
        {VELMORA_FAKE_ENGINE_WITHOUT_LOAD_FAILURE_PATH, 0, missingFile.c_str(), "", kRecognitionOff + "\n"},
        {VELMORA_FAKE_ENGINE_PATH, 1, missingFile.c_str(), std::nullopt, ""},
        {"/nonexistent/Recog/libVelmoraRecognizer.so", 0, missingFile.c_str(), std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.engine) + " initialising to " + std::to_string(c.initializeResult));
        // A path that does not exist cannot be probed, so that case puts the probe on the ordinary
        // fake engine, and its scripting has no bearing on the result.
        FakeEngineProbe probe{std::filesystem::exists(c.engine) ? c.engine : VELMORA_FAKE_ENGINE_PATH};
        probe.ScriptInitialize(c.initializeResult);
        probe.ScriptLoadFailure(c.failureText);
        // Must exist before Open, which is where the message is printed.
        StandardErrorCapture standardError;
        RecognizerSession session;
        EXPECT_EQ(session.Open(CategoryProfile::TracingTask, c.engine), c.initializeResult != 0);
        EXPECT_EQ(session.InitializeFailure(), c.failure);
        EXPECT_EQ(standardError.Text(), c.printed);
    }
}

// The real engine copied into a folder without its models: it takes its own folder as the model
// folder, so VelmoraInitialize fails with error 3 and the text names a file in that folder.
TEST(RecognizerSession, TheRealEngineWithoutModelsNamesTheFileThatFailed) {
    const velmora::testing::TempFolder folder;
    const std::filesystem::path recog = std::filesystem::path(folder.Path()) / "Recog";
    std::filesystem::create_directory(recog);
    const std::filesystem::path engine = recog / "libVelmoraRecognizer.so";
    std::filesystem::copy_file(VELMORA_ENGINE_LIBRARY_PATH, engine);

    StandardErrorCapture standardError;
    RecognizerSession session;
    EXPECT_FALSE(session.Open(CategoryProfile::InputPad, engine.string()));
    ASSERT_TRUE(session.InitializeFailure().has_value());
    const std::string& text = *session.InitializeFailure();
    const std::string folderPrefix = recog.string() + "/";
    const std::size_t at = text.find(folderPrefix);
    ASSERT_NE(at, std::string::npos) << text;
    // Cuts the file name out of the text, from the folder up to the next space or colon:
    // "/tmp/t/Recog/a.mmf: reason" gives "/tmp/t/Recog/a.mmf". With no such character left, it
    // takes the rest of the text. The temporary folder's path must therefore contain neither.
    const std::filesystem::path named = text.substr(at, text.find_first_of(" :", at) - at);
    EXPECT_EQ(named.parent_path(), recog) << text;
    EXPECT_FALSE(named.filename().empty()) << text;
    EXPECT_FALSE(std::filesystem::exists(named)) << text;
    EXPECT_EQ(standardError.Text(), kRecognitionOff + ": " + text + "\n");
}

}  // namespace
}  // namespace velmora::modules
